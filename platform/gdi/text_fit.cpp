#include "gdi/text_fit.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

// What a watch has noted while it is on; windows paint on the toolkit's thread, tests read on
// theirs.
template <typename Item>
class Watch {
public:
    bool On() const { return on_; }
    void Set(bool on)
    {
        on_ = on;
        if (!on)
            Take();
    }
    std::vector<Item> Take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(items_, {});
    }
    void Note(Item item)
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }

private:
    std::atomic<bool> on_{false};
    std::mutex mutex_;
    std::vector<Item> items_;
};

// Never destroyed: a window may paint as another object ends at the process's exit.
Watch<platform::CutText>& CutWatch()
{
    static auto* watch = new Watch<platform::CutText>();
    return *watch;
}
Watch<std::wstring>& DrawnWatch()
{
    static auto* watch = new Watch<std::wstring>();
    return *watch;
}
// Windows paint on the thread of the toolkit's windows alone.
thread_local HWND t_painter = nullptr;

}  // namespace

namespace platform {

void WatchCutTexts(bool on) { CutWatch().Set(on); }

std::vector<CutText> TakeCutTexts() { return CutWatch().Take(); }

void WatchDrawnTexts(bool on) { DrawnWatch().Set(on); }

std::vector<std::wstring> TakeDrawnTexts() { return DrawnWatch().Take(); }

TextPainterScope::TextPainterScope(HWND window) : previous_(std::exchange(t_painter, window)) {}

TextPainterScope::~TextPainterScope() { t_painter = previous_; }

namespace detail {

bool WatchingCutTexts() { return CutWatch().On(); }

void NoteCutText(std::wstring text, const RECT& rect, const RECT& ink, bool elided)
{
    CutWatch().Note(CutText{t_painter, std::move(text), rect, ink, elided});
}

bool WatchingDrawnTexts() { return DrawnWatch().On(); }

void NoteDrawnText(std::wstring text) { DrawnWatch().Note(std::move(text)); }

}  // namespace detail

}  // namespace platform
