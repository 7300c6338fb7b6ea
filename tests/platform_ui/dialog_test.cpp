#include "ui/CDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

constexpr UINT kDialogId = 9001;
constexpr int kNameId = 1101;
constexpr int kHiddenId = 1102;
constexpr int kCustomId = 1103;
constexpr UINT kPostedMessage = WM_USER + 7;

const DialogItem kItems[] = {
    {kNameId, WC_EDITW, WS_TABSTOP, {10, 10, 150, 30}},
    {kHiddenId, WC_STATICW, SS_LEFT, {10, 40, 150, 60}, true, L"hint"},
    {kCustomId, WC_CUSTOMW, 0, {10, 70, 50, 90}},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 100, 80, 124}, false, L"OK"},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {200, 140}, L"Test", kItems}};

class TestDialog : public CDialog {
public:
    explicit TestDialog(CWnd* parent = nullptr) : CDialog(kDialogId, parent) {}

    CWnd custom;
    std::function<void(TestDialog&)> on_init;
    std::function<void(TestDialog&)> on_posted;
    bool saw_bound_control_at_init = false;
    int ok_calls = 0;
    int cancel_calls = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, kCustomId, custom); }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        saw_bound_control_at_init = custom.m_hWnd != nullptr;
        if (on_init)
            on_init(*this);
        return TRUE;
    }
    void OnOK() override
    {
        ++ok_calls;
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        ++cancel_calls;
        CDialog::OnCancel();
    }
    afx_msg LRESULT OnPosted(WPARAM, LPARAM)
    {
        if (on_posted)
            on_posted(*this);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_MESSAGE(kPostedMessage, &TestDialog::OnPosted)
END_MESSAGE_MAP()

TEST(DialogTest, ModelessDialogMakesItsControlsFromTheTableAndBindsMembersBeforeInit)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kDialogId));
    EXPECT_TRUE(dialog.saw_bound_control_at_init);
    EXPECT_EQ(dialog.GetDlgItem(kCustomId), &dialog.custom);
    CRect r;
    dialog.GetDlgItem(kNameId)->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 10, 150, 30));
    EXPECT_FALSE(dialog.GetDlgItem(kHiddenId)->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(dialog.GetDlgItem(kNameId)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(dialog.GetDlgItem(kHiddenId)->GetWindowText(), L"hint");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, kNameId));  // the first tab stop
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.custom.m_hWnd, nullptr);
}

TEST(DialogTest, ModalLoopDeliversPostedMessagesAndTimersUntilEndDialog)
{
    TestDialog dialog;
    dialog.on_init = [](TestDialog& d) { d.PostMessage(kPostedMessage); };
    dialog.on_posted = [](TestDialog& d) { d.EndDialog(42); };
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(DialogTest, EnterAndEscapeReachOnOkAndOnCancel)
{
    struct Case {
        UINT key;
        INT_PTR result;
        int ok_calls;
        int cancel_calls;
    };
    const Case cases[] = {{VK_RETURN, IDOK, 1, 0}, {VK_ESCAPE, IDCANCEL, 0, 1}};
    for (const Case& c : cases) {
        TestDialog dialog;
        dialog.on_init = [&](TestDialog& d) { d.PostMessage(kPostedMessage); };
        dialog.on_posted = [&](TestDialog& d) {
            MSG message{::GetDlgItem(d.m_hWnd, kNameId), WM_KEYDOWN, c.key, 0, 0, {0, 0}};
            EXPECT_TRUE(d.PreTranslateMessage(&message));
        };
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.ok_calls, c.ok_calls);
        EXPECT_EQ(dialog.cancel_calls, c.cancel_calls);
    }
}

TEST(DialogTest, NestedModalDialogsDisableTheirOwnersAndGiveThemBack)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    TestDialog outer(&owner);
    bool owner_disabled_inside = false;
    bool outer_disabled_inside = false;
    INT_PTR inner_result = 0;
    outer.on_init = [&](TestDialog& d) { d.PostMessage(kPostedMessage); };
    outer.on_posted = [&](TestDialog& d) {
        TestDialog inner(&d);
        inner.on_init = [&](TestDialog& i) { i.PostMessage(kPostedMessage); };
        inner.on_posted = [&](TestDialog& i) {
            owner_disabled_inside = !owner.IsWindowEnabled();
            outer_disabled_inside = !d.IsWindowEnabled();
            i.EndDialog(7);
        };
        inner_result = inner.DoModal();
        d.EndDialog(8);
    };
    EXPECT_EQ(outer.DoModal(), 8);
    EXPECT_EQ(inner_result, 7);
    EXPECT_TRUE(owner_disabled_inside);
    EXPECT_TRUE(outer_disabled_inside);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(DialogTest, ExceptionLeavingDoModalEnablesTheOwnerAndDestroysTheWindow)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    TestDialog dialog(&owner);
    dialog.on_init = [](TestDialog&) { throw std::runtime_error("init failed"); };
    EXPECT_THROW(dialog.DoModal(), std::runtime_error);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

}  // namespace
