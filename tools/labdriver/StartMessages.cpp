#include "StartMessages.h"

#include "CDlgMessageBox.h"
#include "CodePages.h"
#include "UserInput.h"
#include "platform/time/clock.h"

#include <cstdio>
#include <utility>

namespace labdriver {

namespace {

// How often the boxes are looked for, and how long one is given to paint before its picture.
constexpr unsigned kLookEvery = 50;
constexpr unsigned kPaint = 350;

struct Watch {
    MessageShot shoot;
    platform::TimerId timer = 0;
    bool on = false;
    int answered = 0;
    bool stuck = false;
};

Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

// The box on top, when one is shown: one posted after it opens over it.
CDlgMessageBox* TopBox()
{
    for (std::size_t i = CDialogPopup::GetModalCount(); i-- > 0;)
        if (auto* box = dynamic_cast<CDlgMessageBox*>(CDialogPopup::GetModalAt(static_cast<uint32_t>(i))))
            return box->IsWindowVisible() ? box : nullptr;
    return nullptr;
}

void Answer(CDlgMessageBox& box)
{
    Watch& watch = TheWatch();
    const std::string name = watch.answered == 0 ? "start-message" : "start-message-" + std::to_string(watch.answered + 1);
    std::string text = WideToUtf8(box.GetMessageText());
    for (char& c : text)
        c = c == '\n' ? ' ' : c;
    std::printf("labdriver: a message at start (%s): \"%s\"\n", name.c_str(), text.c_str());
    std::fflush(stdout);
    watch.shoot(box, "popup-" + name);
    CWnd* ok = box.GetDlgItem(IDOK);
    if (ok == nullptr || uidrive::Click(ok->GetSafeHwnd()) != ok->GetSafeHwnd()) {
        std::fprintf(stderr, "labdriver: the OK button of the message at start could not be pressed\n");
        watch.stuck = true;
        return;
    }
    ++watch.answered;
}

void Look()
{
    Watch& watch = TheWatch();
    watch.timer = 0;
    if (!watch.on || watch.stuck)
        return;
    if (TopBox() != nullptr) {
        uidrive::WaitUntil([] { return false; }, kPaint);
        // Another box may have opened over it meanwhile: the one on top is answered first.
        if (CDlgMessageBox* box = TopBox())
            Answer(*box);
    }
    if (watch.on && !watch.stuck)
        watch.timer = platform::ScheduleTimerAfter(kLookEvery, &Look);
}

}  // namespace

void WatchStartMessages(MessageShot shoot)
{
    Watch& watch = TheWatch();
    watch = Watch{std::move(shoot)};
    watch.on = true;
    watch.timer = platform::ScheduleTimerAfter(kLookEvery, &Look);
}

int EndStartMessages()
{
    Watch& watch = TheWatch();
    watch.on = false;
    if (watch.timer != 0)
        platform::CancelTimer(std::exchange(watch.timer, 0));
    return watch.stuck ? -1 : watch.answered;
}

}  // namespace labdriver
