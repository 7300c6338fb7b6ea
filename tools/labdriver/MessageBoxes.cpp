#include "MessageBoxes.h"

#include "CDlgMessageBox.h"
#include "CodePages.h"
#include "UserInput.h"
#include "platform/time/clock.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <utility>

namespace labdriver {

namespace {

// How often the boxes are looked for, how long one is given to paint before its picture, and
// how long it may stay after its OK was pressed.
constexpr unsigned kLookEvery = 50;
constexpr unsigned kPaint = 350;
constexpr auto kCloseBound = std::chrono::seconds(5);

struct Watch {
    MessageShot shoot;
    MessageStuck stuck;
    platform::TimerId timer = 0;
    bool on = false;
    std::map<std::string, int> boxes_at;  // boxes answered at each place
    std::vector<std::string> answered;
    // The box whose OK was pressed last (a window's handle is never given to another).
    HWND pressed = nullptr;
    std::chrono::steady_clock::time_point pressed_at;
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

void Answer(CDlgMessageBox& box)
{
    Watch& watch = TheWatch();
    const std::string place = PlaceNow();
    const std::string name = NameAt(place);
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
    watch.answered.push_back(name);
    watch.pressed = box.GetSafeHwnd();
    watch.pressed_at = std::chrono::steady_clock::now();
}

void Look()
{
    Watch& watch = TheWatch();
    watch.timer = 0;
    if (!watch.on)
        return;
    if (CDlgMessageBox* box = TopBox()) {
        if (box->GetSafeHwnd() != watch.pressed) {
            uidrive::WaitUntil([] { return false; }, kPaint);
            // Another box may have opened over it meanwhile: the one on top is answered first.
            if ((box = TopBox()) != nullptr && box->GetSafeHwnd() != watch.pressed)
                Answer(*box);
        } else if (std::chrono::steady_clock::now() - watch.pressed_at > kCloseBound) {
            Stuck("the message box " + watch.answered.back() + " stayed open after its OK");
        }
    }
    if (watch.on)
        watch.timer = platform::ScheduleTimerAfter(kLookEvery, &Look);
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
