// The camera-by-account popup: the order and limits of its checks, the server picked by name
// from the directory-server list or typed as an address.
#include "CDServer.h"
#include "CDlgAddCamWithAccount.h"
#include "ComboKeys.h"
#include "LangText.h"
#include "PageFixture.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"

#include <memory>

namespace {

using pagetest::Language;

class AccountPopup : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        logInAtSetUp = false;
        PageFixture::SetUp();
        UseLanguage(GetParam());
    }
    std::unique_ptr<CDlgAddCamWithAccount> Open() {
        auto popup = std::make_unique<CDlgAddCamWithAccount>(nullptr);
        EXPECT_TRUE(popup->Create(CDlgAddCamWithAccount::IDD, nullptr));
        popup->ShowWindow(SW_SHOW);
        return popup;
    }
    // The balloon OK gave, empty when the popup closed.
    std::wstring Press(CDlgAddCamWithAccount& popup, const std::wstring& account, const std::wstring& password,
                       const std::wstring& server) {
        popup.AccountEdit().SetWindowText(account.c_str());
        popup.PasswordEdit().SetWindowText(password.c_str());
        popup.ServerBox().SetWindowText(server.c_str());
        const size_t before = balloons.shown.size();
        popup.OnOK();
        return balloons.shown.size() > before ? balloons.Last() : std::wstring();
    }
};

TEST_P(AccountPopup, ChecksComeInOrderAndCountTheBytesSent) {
    const std::wstring cjk7(7, L'\x8D26');  // 21 bytes in UTF-8
    const std::wstring cjk13(13, L'\x5BC6');  // 39 bytes in UTF-8, 26 in the GB code page
    struct Case {
        std::wstring account, password, server, key;
    } cases[] = {
        {L"", L"", L"nonsense", IDS_NAME_EMPTY},
        {std::wstring(21, L'a'), L"pw", L"127.0.0.9", IDS_NAME_TOO_LONG},
        {cjk7, L"pw", L"127.0.0.9", IDS_NAME_TOO_LONG},
        {L"acct", L"", L"0.0.0.0", IDS_IP_INVALID},
        {L"acct", L"pw", L"255.255.255.255", IDS_IP_INVALID},
        {L"acct", L"pw", L"not listed", IDS_IP_INVALID},
        {L"acct", L"", L"127.0.0.9", IDS_PWD_EMPTY_DENY},
        {L"acct", std::wstring(41, L'p'), L"127.0.0.9", IDS_PASSWORD_TOO_LONG},
        // The NVR gets the UTF-8 bytes Base64-encoded: 42 of them are too many.
        {L"acct", cjk13 + L"pwd", L"127.0.0.9", IDS_PASSWORD_TOO_LONG},
    };
    for (const Case& c : cases) {
        auto popup = Open();
        EXPECT_EQ(Press(*popup, c.account, c.password, c.server), GetLangText(c.key)) << WideToUtf8(c.key);
        popup->DestroyWindow();
    }
}

// A server typed by address can be mended: the caret keys move in the box's field, and only the
// list's keys choose a server by name.
TEST_P(AccountPopup, TheServerFieldKeepsTheCaretKeys) {
    auto popup = Open();
    pagetest::ExpectFieldKeysMoveTheCaret(popup->ServerBox(), [this] { Drain(); });
    popup->DestroyWindow();
}

// A server can be typed with the box's list open.
TEST_P(AccountPopup, TheServerFieldTakesTypingWithTheListOpen) {
    auto popup = Open();
    pagetest::ExpectTypingReachesTheOpenField(popup->ServerBox(), GetParam(), [this] { Drain(); });
    popup->DestroyWindow();
}

TEST_P(AccountPopup, LimitsPassAndTheServerIsTakenByNameOrAddress) {
    auto popup = Open();
    std::vector<std::wstring> names;
    CDServer::Instance().GetNames(names);
    ASSERT_FALSE(names.empty()) << "the fixture directory-server list beside the test program";
    EXPECT_EQ(popup->ServerBox().GetWindowText(), names[0]) << "the first name is chosen";
    Shoot(*popup, CDlgAddCamWithAccount::IDD, "open");
    EXPECT_EQ(Press(*popup, std::wstring(20, L'a'), std::wstring(40, L'p'), names[0]), L"");
    EXPECT_EQ(popup->GetEntry().account, std::wstring(20, L'a'));
    EXPECT_EQ(popup->GetEntry().password, std::wstring(40, L'p'));
    EXPECT_EQ(popup->GetEntry().serverAddress, TextToIP(CDServer::Instance().GetUrlByName(names[0])));
    popup->DestroyWindow();

    popup = Open();
    EXPECT_EQ(Press(*popup, L"\x8D26\x53F7", L"pw", L"192.168.1.10"), L"");
    EXPECT_EQ(popup->GetEntry().serverAddress, 0xC0A8010Au);
    popup->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Languages, AccountPopup, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
