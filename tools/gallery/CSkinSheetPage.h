#pragma once

#include "ui/CDialog.h"

#include "gdi/picture_frames.h"

#include <memory>
#include <string>
#include <vector>

// The gallery's sheet of every skin picture: each file of a skin folder whole, so every cell
// (state, checked row, icon) shows, with its name above it; an animation frame by frame.
// Sheets of states and small pictures are doubled, a pixel of them four pixels of the sheet;
// backgrounds are shrunk. The window takes the size its pictures need.
class CSkinSheetPage : public CDialog {
public:
    static constexpr UINT IDD = 9002;

    struct Tile {
        std::wstring name;
        std::unique_ptr<platform::PictureFrames> picture;
        RECT caption;
        RECT place;  // of the first frame; further frames follow to its right
    };

    explicit CSkinSheetPage(const std::wstring& folder, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    const std::vector<Tile>& Tiles() const { return m_tiles; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void LoadPictures();
    SIZE PlaceTiles();

    std::wstring m_folder;
    std::vector<Tile> m_tiles;
};
