// The camera password check and ONVIF account popups, worked as a user works them.
#include "CDlgCheckCamPwd.h"
#include "CDlgInputCamAccount.h"
#include "LangText.h"
#include "PageFixture.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <memory>

namespace {

using pagetest::Language;

std::string Hex(const std::string& hex) {
    std::string out;
    // Each pair of digits becomes one byte, so "00b1" gives a zero byte and then 0xb1. The string
    // keeps its zero bytes because it is built by push_back and not from a C string. An odd last
    // digit would be dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

class CamPopups : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp runs, or it would come too late to have a say there.
        logInAtSetUp = false;
        PageFixture::SetUp();
        UseLanguage(GetParam());
    }
    template <class Popup>
    void Open(Popup& popup) {
        // A failed assertion leaves only Open, not the test that called it, so the test would go
        // on with a popup that was never created.
        ASSERT_TRUE(popup.Create(Popup::IDD, nullptr));
        popup.ShowWindow(SW_SHOW);
    }
    static void Enter(CTsEditBase& edit, const std::wstring& text) {
        // The password test types several passwords into one popup, so the last one has to be
        // removed first.
        edit.SetWindowText(L"");
        uidrive::Type(edit.GetSafeHwnd(), text);
    }
    // Presses OK; true when the popup closed.
    template <class Popup>
    bool Confirm(Popup& popup) {
        uidrive::Click(popup.OkButton().GetSafeHwnd());
        Drain();
        // Judged by visibility, so the popup object can still be asked for its result after OK has
        // closed it.
        return !popup.IsWindowVisible();
    }
};

TEST_P(CamPopups, PasswordCheckKeepsTheTypedPasswordOnlyWhenItMatches) {
    // The value begins with a zero byte: read as text it would have asked for no password.
    CDlgCheckCamPwd popup("前门 found-a", Hex("00b13f3b2247554f2d8cdf70a4f034b0"), "K3y-0116", nullptr);
    Open(popup);
    EXPECT_TRUE(popup.PasswordEdit().GetStyle() & ES_PASSWORD);
    Shoot(popup, CDlgCheckCamPwd::IDD, "ask");
    // An empty password, one wrong in its last character, and one of 17 characters, four times
    // pa55 and an x. All three get the same message and leave the popup open.
    for (const wchar_t* wrong : {L"", L"pa56", L"pa55pa55pa55pa55x"}) {
        const size_t before = balloons.shown.size();
        Enter(popup.PasswordEdit(), wrong);
        EXPECT_FALSE(Confirm(popup)) << wrong;
        // Stops here if this press showed no balloon, since Last() would then give the one from
        // the round before.
        ASSERT_GT(balloons.shown.size(), before);
        EXPECT_EQ(balloons.Last(), GetLangText(IDS_CAMPWD_CHECK_FAILED));
    }
    Shoot(popup, CDlgCheckCamPwd::IDD, "refused");
    // Typed into the same popup after three refusals, so a failed try must not block a later good
    // one.
    Enter(popup.PasswordEdit(), L"pa55");
    EXPECT_TRUE(Confirm(popup));
    EXPECT_EQ(popup.GetPassword(), "pa55");
}

TEST_P(CamPopups, AccountLimitsAndTheBase64Password) {
    struct Case {
        std::wstring account, password;
        bool closes;
        std::wstring balloonKey;  // empty: accepted
    };
    const std::wstring twentyBytes = L"摄像机账号号ab";  // 6 × 3 + 2 bytes of UTF-8
    // The first account is only nine characters but 21 bytes, so it is refused by its bytes. An
    // empty account with an empty password is accepted.
    const Case cases[] = {
        {twentyBytes + L"c", L"x", false, IDS_ACCOUNT_TOO_LONG},
        {L"admin", std::wstring(41, L'p'), false, IDS_PASSWORD_TOO_LONG},
        {twentyBytes, std::wstring(40, L'p'), true, L""},
        {L"", L"", true, L""},
        {L"onvif", L"onvif-pw", true, L""},
    };
    for (const Case& c : cases) {
        // A new popup for each case, because an accepted one has closed.
        CDlgInputCamAccount popup("onvif-b", nullptr);
        Open(popup);
        if (c.password.empty()) Shoot(popup, CDlgInputCamAccount::IDD, "ask");
        Enter(popup.AccountEdit(), c.account);
        Enter(popup.PasswordEdit(), c.password);
        const size_t before = balloons.shown.size();
        EXPECT_EQ(Confirm(popup), c.closes) << c.account.size();
        if (!c.balloonKey.empty()) {
            ASSERT_GT(balloons.shown.size(), before);
            EXPECT_EQ(balloons.Last(), GetLangText(c.balloonKey));
            // A refused popup has no result to read, so the rest of the loop is for accepted cases
            // only.
            continue;
        }
        std::string account, password;
        popup.GetResult(account, password);
        // Only the password is encoded: the eight bytes of onvif-pw become twelve Base64
        // characters ending in one equals sign, while the account stays as typed.
        if (c.account == L"onvif") {
            EXPECT_EQ(account, "onvif");
            EXPECT_EQ(password, "b252aWYtcHc=");
        } else if (c.account.empty()) {
            EXPECT_EQ(password, "");
        } else {
            // The result is in UTF-8, so its size is 20 although only eight characters were typed.
            EXPECT_EQ(account.size(), 20u);
        }
    }
}

TEST_P(CamPopups, CancelAndCloseEndWithCancel) {
    // Nothing is typed, so both buttons have to close the popup with its fields still empty.
    for (int button : {IDCANCEL, 1105}) {
        CDlgInputCamAccount popup("onvif-b", nullptr);
        Open(popup);
        uidrive::Click(popup.GetDlgItem(button)->GetSafeHwnd());
        Drain();
        EXPECT_FALSE(popup.IsWindowVisible()) << button;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CamPopups, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
