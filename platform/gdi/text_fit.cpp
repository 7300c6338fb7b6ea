#include "gdi/text_fit.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

std::atomic<bool> g_cut_watching{false};
std::mutex g_cut_mutex;
// Never destroyed: a window may paint as another object ends at the process's exit.
std::vector<platform::CutText>& Noted()
{
    static auto* noted = new std::vector<platform::CutText>();
    return *noted;
}
// Windows paint on the thread of the toolkit's windows alone.
thread_local HWND t_painter = nullptr;

}  // namespace

namespace platform {

void WatchCutTexts(bool on)
{
    g_cut_watching = on;
    if (!on)
        TakeCutTexts();
}

std::vector<CutText> TakeCutTexts()
{
    std::lock_guard lock(g_cut_mutex);
    return std::exchange(Noted(), {});
}

TextPainterScope::TextPainterScope(HWND window) : previous_(std::exchange(t_painter, window)) {}

TextPainterScope::~TextPainterScope() { t_painter = previous_; }

namespace detail {

bool WatchingCutTexts() { return g_cut_watching; }

void NoteCutText(std::wstring text, const RECT& rect, const RECT& ink, bool elided)
{
    std::lock_guard lock(g_cut_mutex);
    Noted().push_back(CutText{t_painter, std::move(text), rect, ink, elided});
}

}  // namespace detail

}  // namespace platform
