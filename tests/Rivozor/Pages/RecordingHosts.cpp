/*
 * Stands in for the framework's message box and balloon: each one shown is stored in `shown`, and
 * a message box takes its return value from the queued answers or, with none left, from its flags.
 */
#include "RecordingHosts.h"

#include "ui/messages.h"

namespace pagetest {

int RecordingMessageBox::ShowTextMessage(HWND owner, const std::wstring& text, int flags)
{
    return Answer({owner, text, L"", flags});
}

int RecordingMessageBox::ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, int flags)
{
    return Answer({owner, text, title, flags});
}

int RecordingMessageBox::Answer(const MessageRecord& record)
{
    // Stored before onShow runs, so the callback finds the box in `shown` and can still queue its
    // answer.
    shown.push_back(record);
    if (onShow)
        onShow(record);
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return record.flags == 0 ? IDOK : IDCANCEL;
}

std::vector<std::wstring> RecordingBalloon::Texts() const
{
    std::vector<std::wstring> texts;
    for (const vudo::BalloonContent& content : shown)
        texts.push_back(content.text.empty() ? content.title : content.title + L"\n" + content.text);
    return texts;
}

std::wstring RecordingBalloon::Last() const
{
    const std::vector<std::wstring> texts = Texts();
    return texts.empty() ? std::wstring() : texts.back();
}

}  // namespace pagetest
