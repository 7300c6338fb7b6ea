/*
 * Lays out the pictures of a folder as captioned tiles on one sheet and paints them. OnInitDialog
 * fixes the order: LoadPictures fills m_tiles, PlaceTiles sorts them and gives each its
 * rectangles, and the window is then sized to the result. OnPaint only reads those rectangles, so
 * tiles changed later would have to be placed again before painting.
 */
#include "CSkinSheetPage.h"

#include "ui/CPaintDC.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr int kSheetWidth = 1300;
constexpr int kMargin = 10;
constexpr int kCaptionHeight = 16;
constexpr COLORREF kBackground = RGB(214, 219, 226);

// The height of 200 is provisional; OnInitDialog replaces it with the height that the tiles need.
const DialogTemplateRegistration kRegistration{{CSkinSheetPage::IDD, WS_POPUP, 0, {kSheetWidth, 200}, L"Skin", {}}};

// How large a picture of w x h pixels is shown.
double Zoom(const std::wstring& name, int w, int h)
{
    // The tests run from special to general, so a low picture is settled here whatever its name.
    // It is doubled up to a width of 325, as 2 * 325 still fits in half the sheet, 650.
    if (h <= 66)
        return w * 2 <= kSheetWidth / 2 ? 2 : 1;  // sheets of states: buttons, glyphs, labels
    if (w <= 250 && h <= 250)
        return 2;                                  // the small image lists, the animation's frames
    if (name.starts_with(L"res"))
        return 1;                                  // the large image list, cell for cell
    // The smallest factor wins, which keeps the proportions and never enlarges: 960 x 720 gives
    // 0.25 both ways and is shown as 240 x 180.
    return std::min({1.0, 240.0 / w, 180.0 / h});  // backgrounds
}

} // namespace

BEGIN_MESSAGE_MAP(CSkinSheetPage, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinSheetPage::CSkinSheetPage(const std::wstring& folder, CWnd* parent)
    : CDialog(IDD, parent),
      m_folder(folder)
{
}

void CSkinSheetPage::LoadPictures()
{
    std::error_code error;
    // With the error argument a folder that can't be opened gives an empty range instead of an
    // exception, and the sheet stays without tiles.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        const std::wstring extension = entry.path().extension().wstring();
        if (extension != L".bmp" && extension != L".gif")
            continue;
        auto picture = platform::PictureFrames::FromFile(entry.path().wstring());
        // Files that don't load are left out, so each tile has a picture and the code below uses
        // it without a test.
        if (picture != nullptr)
            m_tiles.push_back({entry.path().filename().wstring(), std::move(picture), {}, {}});
    }
}

SIZE CSkinSheetPage::PlaceTiles()
{
    // Lowest first, names in order within a height, so that rows fill evenly.
    auto shown = [](const Tile& tile) {
        const double zoom = Zoom(tile.name, tile.picture->Width(), tile.picture->Height());
        return SIZE{static_cast<LONG>(tile.picture->Width() * zoom), static_cast<LONG>(tile.picture->Height() * zoom)};
    };
    std::sort(m_tiles.begin(), m_tiles.end(), [&](const Tile& a, const Tile& b) {
        const LONG ha = shown(a).cy;
        const LONG hb = shown(b).cy;
        return ha != hb ? ha < hb : a.name < b.name;
    });
    int x = kMargin;
    int y = kMargin;
    int row_height = 0;
    for (Tile& tile : m_tiles) {
        const SIZE size = shown(tile);
        const int frames = static_cast<int>(tile.picture->FrameCount());
        // Frames stand side by side with gaps of 4: three frames of 40 need 3 * 40 + 2 * 4 = 128,
        // raised to 150 to leave the caption room.
        const int width = std::max<int>(size.cx * frames + (frames - 1) * 4, 150);
        // The first test keeps a tile wider than the sheet from starting a new row when it is
        // already at the left edge, which would leave an empty one.
        if (x > kMargin && x + width > kSheetWidth - kMargin) {
            x = kMargin;
            y += row_height + kMargin;
            row_height = 0;
        }
        tile.caption = {x, y, x + width, y + kCaptionHeight};
        tile.place = {x, y + kCaptionHeight, x + size.cx, y + kCaptionHeight + size.cy};
        row_height = std::max<int>(row_height, kCaptionHeight + size.cy);
        x += width + kMargin;
    }
    return {kSheetWidth, y + row_height + kMargin};
}

BOOL CSkinSheetPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadPictures();
    const SIZE size = PlaceTiles();
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

void CSkinSheetPage::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBackground);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(40, 48, 60));
    for (const Tile& tile : m_tiles) {
        RECT caption = tile.caption;
        dc.DrawText(tile.name, &caption, DT_LEFT | DT_TOP | DT_SINGLELINE);
        const int w = tile.place.right - tile.place.left;
        const int h = tile.place.bottom - tile.place.top;
        for (unsigned frame = 0; frame < tile.picture->FrameCount(); ++frame) {
            // The gap of 4 must match the one in PlaceTiles, or the frames would outgrow the width
            // reserved for them.
            const int x = tile.place.left + static_cast<int>(frame) * (w + 4);
            tile.picture->DrawFrame(dc.GetSafeHdc(), frame, x, tile.place.top, w, h);
        }
    }
}
