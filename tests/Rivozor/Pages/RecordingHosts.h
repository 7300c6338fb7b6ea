#pragma once

// The framework's message box and balloon window, recorded and answered by the test instead of
// shown, so a page's questions and reports can be read and steered.
#include "IBalloonHost.h"
#include "IMessageBoxHost.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pagetest {

struct MessageRecord {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring title;  // empty for the product-titled box
    int flags = 0;       // 0: OK; 1: OK and Cancel
};

class RecordingMessageBox : public vudo::IMessageBoxHost {
public:
    int ShowTextMessage(HWND owner, const std::wstring& text, int flags) override;
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, int flags) override;

    std::vector<MessageRecord> shown;
    // The answers of the next boxes in turn; when none is queued, an OK box answers IDOK and an
    // OK/Cancel box IDCANCEL, so an unexpected question never confirms anything.
    std::deque<int> answers;
    // Runs while the box would be open (before it answers): a test may act then, as a user
    // could not but a network event could.
    std::function<void(const MessageRecord&)> onShow;

private:
    int Answer(const MessageRecord& record);
};

class RecordingBalloon : public vudo::IBalloonHost {
public:
    void ShowGlobalBalloon(const vudo::BalloonContent& content) override { shown.push_back(content); }
    void HideGlobalBalloon() override { ++hidden; }

    // What each balloon said: its title, and its text after a newline when it has one.
    std::vector<std::wstring> Texts() const;
    std::wstring Last() const;

    std::vector<vudo::BalloonContent> shown;
    int hidden = 0;
};

}  // namespace pagetest
