#pragma once
// What a window shows, as pixels: tests sample the colours the skinned controls drew.

#include "platform/core/win32_types.h"

#include <string>
#include <vector>

class WindowShot {
public:
    // The window with its children as the screen would show it (window coordinates); every
    // pending paint is done first.
    explicit WindowShot(HWND window);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0xFFFFFFFF outside the picture.
    COLORREF At(int x, int y) const;
    bool SavePng(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};
