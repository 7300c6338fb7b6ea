// Cost of DrawText a line, on the cells of a log page: a call draws one cell, taking the five
// cells of a row (date, time, type, event, source) in turn, on a bitmap as a window's paint
// does. By font: the English page's face and the Chinese page's at the list's size, each with its
// language's texts (families named as installed, so that every build draws with the same ones),
// and the English one larger. By case:
//   cell    - the log list's format in a row as high as the list makes it
//   elided  - the same in a column narrower than each text, shortened by its ellipsis
//   tight   - a row 2 pixels lower than the face's line, where the line is placed by its glyphs
//   noclip  - DT_NOCLIP, placed by the face's ascent alone
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/fonts.h"
#include "gdi/text.h"
#include "platform/windows/application.h"

#include <array>
#include <cwchar>
#include <string>

namespace {

using Row = std::array<const wchar_t*, 5>;

const Row kEnglish = {L"2026-12-14", L"10:31:07", L"Alarm", L"Camera Reception connected to the NVR", L"Camera"};
const Row kChinese = {L"2026-12-14", L"10:31:07", L"报警", L"摄像机 Reception 已连接", L"摄像机"};

struct Face {
    const char* name;
    const wchar_t* family;
    LONG pixels;  // 14: the list's font, 10.5 points
    const Row* row;
};
const Face kFaces[] = {{"Carlito 14 px", L"Carlito", 14, &kEnglish},
                       {"Liberation Serif 14 px", L"Liberation Serif", 14, &kChinese},
                       {"Carlito 16 px", L"Carlito", 16, &kEnglish}};
constexpr UINT kCell = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

enum Case : int { kFits, kElided, kTight, kNoClip };
const char* const kCaseNames[] = {"cell", "elided", "tight", "noclip"};

class Surface {
public:
    explicit Surface(const Face& face)
    {
        LOGFONTW description{};
        description.lfHeight = -face.pixels;
        std::wcsncpy(description.lfFaceName, face.family, LF_FACESIZE - 1);
        font_ = CreateFontIndirectW(&description);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(nullptr, 880, 40);
        old_bitmap_ = SelectObject(dc_, bitmap_);
        old_font_ = SelectObject(dc_, font_);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(0, 0, 0));
        SIZE size{};
        GetTextExtentPoint32W(dc_, L"Hg", 2, &size);
        line_ = size.cy;
    }
    ~Surface()
    {
        SelectObject(dc_, old_font_);
        SelectObject(dc_, old_bitmap_);
        DeleteObject(bitmap_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC dc() const { return dc_; }
    int line() const { return line_; }

private:
    HFONT font_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    HGDIOBJ old_font_ = nullptr;
    int line_ = 0;
};

void BM_DrawTextLogCell(benchmark::State& state)
{
    const Face& face = kFaces[state.range(0)];
    const auto which = static_cast<Case>(state.range(1));
    Surface surface(face);
    // The list's rows are a line and 4 pixels high.
    const int height = which == kTight ? surface.line() - 2 : surface.line() + 4;
    const int width = which == kElided ? 40 : 300;
    const UINT format = which == kNoClip ? kCell | DT_NOCLIP : kCell;
    size_t cell = 0;
    for (auto _ : state) {
        RECT rect{10, 10, 10 + width, 10 + height};
        benchmark::DoNotOptimize(DrawTextW(surface.dc(), (*face.row)[cell], -1, &rect, format));
        cell = (cell + 1) % face.row->size();
    }
    state.SetLabel(std::string(face.name) + " " + kCaseNames[which]);
}
BENCHMARK(BM_DrawTextLogCell)
    ->ArgsProduct({{0, 1, 2}, {kFits, kElided, kTight, kNoClip}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    platform::Application application(argc, argv, platform::Application::Kind::Windows);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
