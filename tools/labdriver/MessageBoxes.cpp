#include "MessageBoxes.h"

#include "CDlgMessageBox.h"
#include "CodePages.h"
#include "UserInput.h"
#include "platform/time/clock.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

namespace labdriver {

namespace {

// How often the boxes are looked for, how long one is shown on top before its picture (to
// paint), and how long it may stay after its OK was pressed.
constexpr unsigned kLookEvery = 50;
constexpr auto kPaint = std::chrono::milliseconds(350);
constexpr auto kCloseBound = std::chrono::seconds(5);

using Clock = std::chrono::steady_clock;

struct Watch {
    MessageShot shoot;
    MessageStuck stuck;
    platform::TimerId timer = 0;
    bool on = false;
    std::map<std::string, int> boxes_at;  // boxes answered at each place
    std::vector<std::string> answered;
    // The box on top and since when (a window's handle is never given to another).
    HWND seen = nullptr;
    Clock::time_point seen_at;
    // The boxes taken in hand, with their names and when their OK was pressed (none: not yet).
    struct Handled {
        std::string name;
        std::optional<Clock::time_point> pressed;
    };
    std::map<HWND, Handled> handled;
};

Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

// Where the walk is, the innermost place last.
std::vector<std::string>& Places()
{
    static std::vector<std::string> places;
    return places;
}

std::string PlaceNow() { return Places().empty() ? "walk" : Places().back(); }

// The box on top, when one is shown: one posted after it opens over it.
CDlgMessageBox* TopBox()
{
    for (std::size_t i = CDialogPopup::GetModalCount(); i-- > 0;)
        if (auto* box = dynamic_cast<CDlgMessageBox*>(CDialogPopup::GetModalAt(static_cast<uint32_t>(i))))
            return box->IsWindowVisible() ? box : nullptr;
    return nullptr;
}

std::string NameAt(const std::string& place)
{
    const int count = ++TheWatch().boxes_at[place];
    return "popup-message-" + place + (count == 1 ? "" : "-" + std::to_string(count));
}

void Stuck(const std::string& what)
{
    Watch& watch = TheWatch();
    watch.on = false;
    if (watch.stuck)
        watch.stuck(what);
}

// Taking the picture or pressing OK runs the loop, where another box may open over this one:
// the box is marked as in hand first, and the next look is already due.
void Answer(CDlgMessageBox& box)
{
    Watch& watch = TheWatch();
    const std::string place = PlaceNow();
    const std::string name = NameAt(place);
    const HWND window = box.GetSafeHwnd();
    watch.handled[window].name = name;
    watch.answered.push_back(name);
    std::string text = WideToUtf8(box.GetMessageText());
    for (char& c : text)
        c = c == '\n' ? ' ' : c;
    std::printf("labdriver: a message at %s (%s): \"%s\"\n", place.c_str(), name.c_str(), text.c_str());
    std::fflush(stdout);
    watch.shoot(box, name);
    CWnd* ok = box.GetDlgItem(IDOK);
    if (ok == nullptr || uidrive::Click(ok->GetSafeHwnd()) != ok->GetSafeHwnd()) {
        Stuck("the OK button of the message box " + name + " could not be pressed");
        return;
    }
    watch.handled[window].pressed = Clock::now();
}

void Look()
{
    Watch& watch = TheWatch();
    if (!watch.on)
        return;
    watch.timer = platform::ScheduleTimerAfter(kLookEvery, &Look);
    CDlgMessageBox* box = TopBox();
    const HWND window = box != nullptr ? box->GetSafeHwnd() : nullptr;
    const auto now = Clock::now();
    if (window != watch.seen) {
        watch.seen = window;
        watch.seen_at = now;
        return;
    }
    if (window == nullptr)
        return;
    if (const auto in_hand = watch.handled.find(window); in_hand != watch.handled.end()) {
        const auto& pressed = in_hand->second.pressed;
        if (pressed && now - *pressed > kCloseBound)
            Stuck("the message box " + in_hand->second.name + " stayed open after its OK");
        return;
    }
    if (now - watch.seen_at >= kPaint)
        Answer(*box);
}

}  // namespace

void WatchMessages(MessageShot shoot, MessageStuck stuck)
{
    Watch& watch = TheWatch();
    watch = Watch();
    watch.shoot = std::move(shoot);
    watch.stuck = std::move(stuck);
    watch.on = true;
    watch.timer = platform::ScheduleTimerAfter(kLookEvery, &Look);
}

std::vector<std::string> EndMessages()
{
    Watch& watch = TheWatch();
    watch.on = false;
    if (watch.timer != 0)
        platform::CancelTimer(std::exchange(watch.timer, 0));
    return watch.answered;
}

Place::Place(std::string name) { Places().push_back(std::move(name)); }

Place::~Place() { Places().pop_back(); }

}  // namespace labdriver
