// The popup in which a camera is typed in by address and port, against nvrsim over TCP: its
// checks, and its G button, which asks the NVR to connect to the camera (86).
#include "CDlgAddCamWithIP.h"
#include "CfgErrorText.h"
#include "GroupWrites.h"
#include "LangText.h"
#include "PageFixture.h"
#include "SimCameraSettings.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <algorithm>
#include <memory>

namespace {

using pagetest::Language;

// Each test starts with an open popup that the fixture owns, and runs once in each language. A
// test may close the popup or let go of it itself, which is why TearDown looks before it destroys.
class AddCamWithIP : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        UseLanguage(GetParam());
        popup = std::make_unique<CDlgAddCamWithIP>(0, nullptr);
        ASSERT_TRUE(popup->Create(CDlgAddCamWithIP::IDD, nullptr));
        popup->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The pointer is empty after a test that has reset it, and the window may be gone while
        // the object lives, so both are asked. The popup has to go before the base fixture is torn
        // down under it.
        if (popup && IsValidWindow(popup.get())) popup->DestroyWindow();
        popup.reset();
        PageFixture::TearDown();
    }
    static void Enter(CTsEditBase& edit, const std::wstring& text) {
        // Without the clearing, the text would be typed into what the field already holds: the
        // port field opens with 3478, and several tests fill the same fields more than once.
        edit.SetWindowText(L"");
        uidrive::Type(edit.GetSafeHwnd(), text);
    }
    // The found camera's address, port and the password typed.
    void Aim(const std::wstring& password, uint16_t cameraPort = 80) {
        Enter(popup->IPEdit(), L"127.0.2.1");
        Enter(popup->PortEdit(), std::to_wstring(cameraPort));
        Enter(popup->PasswordEdit(), password);
    }
    // Presses G and lets the reply arrive; the balloon it left, or empty.
    std::wstring Get() {
        // Counting first keeps a balloon from an earlier press from being taken for the answer to
        // this one. An empty result therefore means that this press showed nothing.
        const size_t before = balloons.shown.size();
        uidrive::Click(popup->GetButton().GetSafeHwnd());
        // The reply to 86 comes in only while messages are drained, so a balloon for it can't be
        // looked for straight after the click.
        Drain();
        return balloons.shown.size() > before ? balloons.Last() : std::wstring();
    }
    size_t Sent86() const { return static_cast<size_t>(std::count(nvr.requests.begin(), nvr.requests.end(), 86)); }

    std::unique_ptr<CDlgAddCamWithIP> popup;
};

TEST_P(AddCamWithIP, OpensWithTheDefaultPortAndItsTitle) {
    EXPECT_EQ(popup->PortEdit().GetWindowText(), L"3478");
    EXPECT_EQ(popup->GetTitle(), GetLangText(IDS_ADDCAM_IPPORT));
    EXPECT_TRUE(popup->PasswordEdit().GetStyle() & ES_PASSWORD);
}

TEST_P(AddCamWithIP, TheRightPasswordFillsNameAndSerial) {
    Aim(L"pa55");
    EXPECT_EQ(Get(), L"");
    EXPECT_EQ(popup->NameEdit().GetWindowText(), L"found-a");
    EXPECT_EQ(popup->SerialEdit().GetWindowText(), L"FOUNDCAM000000000001");
    // What went out: address, port and the Base64 of the password, zero-filled.
    const std::vector<uint8_t>& sent = nvr.lastPayloads[86];
    // Six bytes of address and port, then 60 for the password text. The four bytes of pa55 make
    // eight Base64 characters, which fill bytes 6 to 13, so byte 14 is the first of the zero fill.
    ASSERT_EQ(sent.size(), 66u);
    EXPECT_EQ(std::string(sent.begin() + 6, sent.begin() + 14), "cGE1NQ==");
    EXPECT_EQ(sent[14], 0);
    Shoot(*popup, CDlgAddCamWithIP::IDD, "after-get");
}

TEST_P(AddCamWithIP, CameraFailuresAndHostileRepliesAreReported) {
    // The wrong password comes back as error 34 and the wrong port as 33. Each must reach the user
    // as its own text inside the general failure message.
    Aim(L"wrong");
    EXPECT_EQ(Get(), FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(34)));
    Aim(L"pa55", 81);
    EXPECT_EQ(Get(), FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(33)));

    Aim(L"pa55");
    nvr.knobs[86].payloadBytes = 6;  // the name cut short
    EXPECT_EQ(Get(), GetLangText(IDS_RESPOND_FORMAT_ERROR));
    // The knob stays set until it is erased. Left in place, it would cut the next reply short too,
    // and the long name would never be what is refused.
    nvr.knobs.erase(86);
    state.settings.found[0].name = std::string(61, 'n');  // longer than a name may be
    EXPECT_EQ(Get(), GetLangText(IDS_RESPOND_FORMAT_ERROR));
    // The good name goes back so that the reply code is the one thing wrong in the last case.
    state.settings.found[0].name = "found-a";
    nvr.knobs[86].replyCode = 89;
    EXPECT_EQ(Get(), GetLangText(IDS_NO_RESPOND));
    // A refused reply must leave nothing behind: after five failed presses both fields are still
    // empty, even though some of those replies carried a name.
    EXPECT_EQ(popup->NameEdit().GetWindowText(), L"");
    EXPECT_EQ(popup->SerialEdit().GetWindowText(), L"");
}

TEST_P(AddCamWithIP, GChecksItsFieldsBeforeSending) {
    const struct {
        const wchar_t *ip, *port;
        std::wstring password, key;
    } cases[] = {
        {L"127.0.2", L"80", L"pa55", IDS_IP_INVALID},
        {L"127.0.2.1", L"0", L"pa55", IDS_PORT_INVALID},
        {L"127.0.2.1", L"65536", L"pa55", IDS_PORT_INVALID},
        {L"127.0.2.1", L"80", std::wstring(41, L'p'), IDS_PASSWORD_TOO_LONG},
    };
    // Each case spoils one field and leaves the others good, so the balloon can only come from
    // that field. The cases don't show which check runs first.
    for (const auto& c : cases) {
        Enter(popup->IPEdit(), c.ip);
        Enter(popup->PortEdit(), c.port);
        Enter(popup->PasswordEdit(), c.password);
        EXPECT_EQ(Get(), GetLangText(c.key)) << c.ip << L" " << c.port;
    }
    // Counted once after all the cases, so a single request slipping out in any of them fails
    // here.
    EXPECT_EQ(Sent86(), 0u);
}

TEST_P(AddCamWithIP, AReplyAfterThePopupClosedReachesNothing) {
    Aim(L"pa55");
    // Clicked directly and not through Get(), which would drain and let the reply arrive while the
    // popup is still open.
    uidrive::Click(popup->GetButton().GetSafeHwnd());
    popup->DestroyWindow();
    popup.reset();
    const size_t before = balloons.shown.size();
    Drain();
    // Shows that the request did go out before the popup closed. Without this the test would also
    // pass if G had sent nothing.
    EXPECT_EQ(Sent86(), 1u);
    EXPECT_EQ(balloons.shown.size(), before);
}

TEST_P(AddCamWithIP, AddChecksInOrderAndKeepsTheEntry) {
    Enter(popup->IPEdit(), L"127.0.2.1");
    Enter(popup->PortEdit(), L"65535");
    // One character over the limit of 20 that the balloon names. The port beside it, 65535, is the
    // highest one allowed.
    Enter(popup->NameEdit(), std::wstring(21, L'n'));
    Enter(popup->SerialEdit(), L"FOUNDCAM000000000001");
    // Works as Get() does, but on the OK button: an empty result means no balloon, not that the
    // entry was accepted.
    auto press = [&] {
        const size_t before = balloons.shown.size();
        uidrive::Click(popup->OkButton().GetSafeHwnd());
        Drain();
        return balloons.shown.size() > before ? balloons.Last() : std::wstring();
    };
    EXPECT_EQ(press(), FormatLangNum(IDS_NAMELEN_INVALID, 20));
    Enter(popup->NameEdit(), L"前门");
    Enter(popup->SerialEdit(), L"FOUNDCAM00000000001");  // 19 characters: refused without a word
    EXPECT_EQ(press(), L"");
    // No balloon is shown for a short serial, just as for a good entry, so only the window still
    // being visible tells the refusal from success.
    EXPECT_TRUE(popup->IsWindowVisible());
    Enter(popup->SerialEdit(), L"FOUNDCAM000000000001");
    Enter(popup->PasswordEdit(), L"pa55");
    EXPECT_EQ(press(), L"");
    EXPECT_FALSE(popup->IsWindowVisible());
    // The entry is read after the popup has closed, so it has to outlive the window being shown.
    // The password in it is the typed text, not the Base64 form that G sends.
    const IPCameraEntry entry = popup->GetEntry();
    EXPECT_EQ(entry.ipText, L"127.0.2.1");
    EXPECT_EQ(entry.port, 65535);
    EXPECT_EQ(entry.name, L"前门");
    EXPECT_EQ(entry.password, L"pa55");
    EXPECT_EQ(entry.serial, L"FOUNDCAM000000000001");
}

INSTANTIATE_TEST_SUITE_P(Languages, AddCamWithIP, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
