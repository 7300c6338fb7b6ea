// The common popups worked by keys alone, as a user does: each opens with the focus where its
// work begins, Tab goes round in the order it shows its controls and reaches every one that takes
// input, Enter presses the default button, Escape cancels, and Space or Enter on a focused
// button presses it.
#include "FocusRound.h"
#include "PopupFixture.h"
#include "TabOrder.h"
#include "UserInput.h"

#include "CDlgAbout.h"
#include "CDlgMessageBox.h"
#include "CDlgModifyText.h"
#include "CDlgModifyTextEx.h"
#include "CDlgSelLang.h"
#include "CDlgWaiting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace popup_test;

namespace {

// Whether a key reached the popup's answer: OK, Cancel and the close button all end in OnOK or
// OnCancel, and a run that no key answered is ended by the close button, whose answer may be the
// key's too.
class AnswerWatch {
public:
    virtual ~AnswerWatch() = default;
    bool answered = false;
};

template <class Popup>
class Watched : public Popup, public AnswerWatch {
public:
    using Popup::Popup;

protected:
    void OnOK() override
    {
        answered = true;
        Popup::OnOK();
    }
    void OnCancel() override
    {
        answered = true;
        Popup::OnCancel();
    }
};

template <class Popup, class... Args>
std::function<std::unique_ptr<CDialogPopup>()> Maker(Args... args)
{
    return [=] { return std::make_unique<Watched<Popup>>(args...); };
}

struct PopupKeysRow {
    const char* popup;
    std::function<std::unique_ptr<CDialogPopup>()> make;
    int opened_on;         // the control with the focus when it opens
    const wchar_t* typed;  // typed there before Enter, so that OK has something to take
    int enter_result;      // DoModal after Enter on the opened popup
    int close;             // the caption's close button, the first stop as the popup shows them
    // Each button and what DoModal gives when it is pressed.
    std::vector<std::pair<int, int>> buttons;
};

std::vector<PopupKeysRow> PopupKeysRows()
{
    CWnd* const none = nullptr;
    const auto message = [none](int buttons) {
        return Maker<CDlgMessageBox>(std::wstring(L"The address is used by another NVR."), std::wstring(L"Rivozor"),
                                     buttons, none);
    };
    return {
        {"language", Maker<CDlgSelLang>(none), CDlgSelLang::kCombo, L"", IDOK,
         CDlgSelLang::kClose, {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {CDlgSelLang::kClose, IDCANCEL}}},
        {"message, OK", message(0), IDOK, L"", IDOK, CDlgMessageBox::kClose,
         {{IDOK, IDOK}, {CDlgMessageBox::kClose, IDCANCEL}}},
        {"message, OK and Cancel", message(1), IDOK, L"", IDOK, CDlgMessageBox::kClose,
         {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {CDlgMessageBox::kClose, IDCANCEL}}},
        {"rename",
         Maker<CDlgModifyText>(std::wstring(L"Stream name"), std::wstring(L"Old name"), std::wstring(L"New name"),
                               std::string("Camera 1"), none),
         CDlgModifyText::kNewEdit, L"Gate", IDOK, CDlgModifyText::kClose,
         {{IDOK, IDCANCEL}, {IDCANCEL, IDCANCEL}, {CDlgModifyText::kClose, IDCANCEL}}},
        {"rename, two values",
         Maker<CDlgModifyTextEx>(std::wstring(L"Forwarding 1-1"), std::wstring(L"Address"), std::wstring(L"Server"),
                                 std::wstring(L"Stream"), std::string("rtmp://127.0.0.1/live/stream1"),
                                 std::wstring(L"rtmp://127.0.0.1/live"), std::wstring(L"stream1"), none),
         CDlgModifyTextEx::kEdit2, L"stream2", IDOK, CDlgModifyTextEx::kClose,
         {{IDOK, IDCANCEL}, {IDCANCEL, IDCANCEL}, {CDlgModifyTextEx::kClose, IDCANCEL}}},
        {"about", Maker<CDlgAbout>(none), IDOK, L"", IDOK, CDlgAbout::kClose,
         {{IDOK, IDOK}, {CDlgAbout::kClose, IDCANCEL}}},
    };
}

// Tab pressed until the focus reaches the popup's control, a round at most.
bool TabToPopupItem(CDialogPopup& popup, int id)
{
    const HWND target = ::GetDlgItem(popup.GetSafeHwnd(), id);
    for (int press = 0; press < 8 && ::GetFocus() != target; ++press)
        uidrive::PressKey(uidrive::Key::tab);
    return target != nullptr && ::GetFocus() == target;
}

struct KeysRun {
    INT_PTR result;
    bool answered_by_keys;
};

// The popup made anew and run, `keys` pressed inside it; what DoModal gave.
KeysRun RunWithKeys(const PopupKeysRow& row, const std::function<void(CDialogPopup&)>& keys)
{
    const std::unique_ptr<CDialogPopup> popup = row.make();
    bool ran = false;
    bool answered = false;
    WhileModal([&](CDialogPopup& shown) {
        ran = true;
        keys(shown);
        answered = dynamic_cast<const AnswerWatch&>(shown).answered;
        if (!answered)
            Press(shown, row.close);
    });
    const INT_PTR result = popup->DoModal();
    EXPECT_TRUE(ran);
    return {result, answered};
}

class PopupKeys : public testing::TestWithParam<int> {};

} // namespace

TEST_P(PopupKeys, EveryPopupOpensOnItsWorkAndTabsInTheOrderItShows)
{
    ProgramFolder program(GetParam());
    for (const PopupKeysRow& row : PopupKeysRows()) {
        SCOPED_TRACE(row.popup);
        const KeysRun run = RunWithKeys(row, [&](CDialogPopup& popup) {
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), row.opened_on);
            pagetest::ExpectClickedRoundFollowsLayout(popup.GetSafeHwnd(), row.close);
        });
        EXPECT_FALSE(run.answered_by_keys);
    }
}

TEST_P(PopupKeys, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    ProgramFolder program(GetParam());
    for (const PopupKeysRow& row : PopupKeysRows()) {
        SCOPED_TRACE(row.popup);
        const KeysRun entered = RunWithKeys(row, [&](CDialogPopup&) {
            if (*row.typed != L'\0')
                uidrive::Type(::GetFocus(), row.typed);
            uidrive::PressKey(uidrive::Key::enter);
        });
        EXPECT_TRUE(entered.answered_by_keys);
        EXPECT_EQ(entered.result, row.enter_result);
        const KeysRun escaped = RunWithKeys(row, [](CDialogPopup&) { uidrive::PressKey(uidrive::Key::escape); });
        EXPECT_TRUE(escaped.answered_by_keys);
        EXPECT_EQ(escaped.result, IDCANCEL);
        for (const auto& [button, result] : row.buttons) {
            for (const uidrive::Key key : {uidrive::Key::space, uidrive::Key::enter}) {
                SCOPED_TRACE("button " + std::to_string(button) + (key == uidrive::Key::space ? ", Space" : ", Enter"));
                const int id = button;
                const KeysRun pressed = RunWithKeys(row, [&](CDialogPopup& popup) {
                    ASSERT_TRUE(TabToPopupItem(popup, id));
                    uidrive::PressKey(key);
                });
                EXPECT_TRUE(pressed.answered_by_keys);
                EXPECT_EQ(pressed.result, result);
            }
        }
    }
}

// The wait box has one control, its Cancel, which opens with the focus: Space or Enter on it asks
// the polling code to stop, while Escape leaves the box as it is.
TEST_P(PopupKeys, WaitBoxCancelIsReachedByKeys)
{
    ProgramFolder program(GetParam());
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr, nullptr));
    for (const uidrive::Key key : {uidrive::Key::space, uidrive::Key::enter}) {
        ShowWaitingBox(L"Account", L"Logging in to 127.0.0.1", &owner);
        CDlgWaiting* box = GetWaitingBox();
        ASSERT_NE(box, nullptr);
        const HWND cancel = ::GetDlgItem(box->GetSafeHwnd(), CDlgWaiting::kCancel);
        EXPECT_EQ(::GetFocus(), cancel);
        const std::vector<HWND> round = uidrive::TabRound();
        EXPECT_EQ(round, std::vector<HWND>{cancel});
        EXPECT_EQ(pagetest::MissedControls(box->GetSafeHwnd(), round), std::vector<int>{});
        uidrive::PressKey(uidrive::Key::escape);
        EXPECT_EQ(GetWaitingState(), 1);
        EXPECT_EQ(GetWaitingBox(), box);
        uidrive::PressKey(key);
        EXPECT_EQ(GetWaitingState(), 3);
        EXPECT_EQ(GetWaitingBox(), box);
        CloseWaitingBox();
    }
    owner.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupKeys, testing::Values(kEnglish, kChinese),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == kChinese ? "zh" : "en");
                         });
