/*
 * Runs the checks on the texts typed into the address popup and the ONVIF popup, with no window
 * involved. Each test walks a table whose rows hold a set of texts and the fault expected for
 * them, where no value means that the texts pass. The address texts go through two checks, one for
 * adding the camera and one for connecting to it, and the same texts can pass one and fail the
 * other. Rows on either side of a limit pin its exact place, and rows with several faults pin the
 * order of the checks.
 */
#include "Rivozor/CameraAdd/CamEntryChecks.h"

#include <gtest/gtest.h>

#include "textkeys/LangKeys.h"

namespace {

const std::wstring kSerial = L"SIMSERIAL00000000001";
const std::wstring kZeroSerial = L"ZEROXXF26WXBQ0000000";  // 20 characters, device number 0
const std::wstring kHan = L"\u6444";                      // three bytes in UTF-8

// The limit is the number that goes with the message, such as 20 for a long name. It stays 0 for
// faults that carry no number.
std::optional<CamEntryFault> Key(const std::wstring& key, uint32_t limit = 0) { return CamEntryFault{key, limit}; }
const std::optional<CamEntryFault> kPass = std::nullopt;

// A set that passes both checks. The cases start from it, so a fault can only come from what they
// change.
IPCameraTexts Ip() { return {L"127.0.0.9", L"3478", L"cam", L"pw", kSerial}; }

struct IpCase {
    const char* what;
    IPCameraTexts texts;
    // A default CamEntryFault here is still a fault, one without a message key, and is not the
    // same as kPass. It is what a bad serial gives when adding.
    std::optional<CamEntryFault> add, connect;
};

TEST(CamEntryChecks, AddressPopupLimits) {
    // Changes a fresh copy of the good texts, so no case carries over into the next.
    auto with = [](auto change) {
        IPCameraTexts t = Ip();
        change(t);
        return t;
    };
    // Adding looks at the name before the port and at the serial before the password; connecting
    // ignores name and serial. The two also differ in wording: 41 password characters give a
    // message with the limit 40 when adding, and another key without a number when connecting.
    const IpCase cases[] = {
        {"all good", Ip(), kPass, kPass},
        {"bad address", with([](auto& t) { t.ip = L"127.0.0"; }), Key(IDS_IP_INVALID), Key(IDS_IP_INVALID)},
        {"port 0", with([](auto& t) { t.port = L"0"; }), Key(IDS_PORT_INVALID), Key(IDS_PORT_INVALID)},
        {"port 65536", with([](auto& t) { t.port = L"65536"; }), Key(IDS_PORT_INVALID), Key(IDS_PORT_INVALID)},
        {"port empty", with([](auto& t) { t.port = L""; }), Key(IDS_PORT_INVALID), Key(IDS_PORT_INVALID)},
        {"port 65535", with([](auto& t) { t.port = L"65535"; }), kPass, kPass},
        {"name 20", with([](auto& t) { t.name = std::wstring(20, L'n'); }), kPass, kPass},
        {"name 21", with([](auto& t) { t.name = std::wstring(21, L'n'); }), Key(IDS_NAMELEN_INVALID, 20), kPass},
        {"password 40", with([](auto& t) { t.password = std::wstring(40, L'p'); }), kPass, kPass},
        {"password 41", with([](auto& t) { t.password = std::wstring(41, L'p'); }), Key(IDS_PWDLEN_INVALID, 40),
         Key(IDS_PASSWORD_TOO_LONG)},
        {"serial 19", with([](auto& t) { t.serial.pop_back(); }), CamEntryFault{}, kPass},
        {"serial number 0", with([](auto& t) { t.serial = kZeroSerial; }), CamEntryFault{}, kPass},
        // Several faults: the popup's order decides which one is shown.
        {"name and port", with([](auto& t) { t.name = std::wstring(21, L'n'), t.port = L"0"; }),
         Key(IDS_NAMELEN_INVALID, 20), Key(IDS_PORT_INVALID)},
        {"serial and password", with([](auto& t) { t.serial = L"", t.password = std::wstring(41, L'p'); }),
         CamEntryFault{}, Key(IDS_PASSWORD_TOO_LONG)},
    };
    for (const IpCase& c : cases) {
        EXPECT_EQ(CheckIPCameraEntry(c.texts), c.add) << c.what;
        EXPECT_EQ(CheckIPCameraConnect(c.texts), c.connect) << c.what;
    }
}

struct OnvifCase {
    const char* what;
    OnvifCameraTexts texts;
    std::optional<CamEntryFault> fault;
};

TEST(CamEntryChecks, OnvifPopupLimits) {
    const std::wstring url = L"http://127.0.0.9:8080/onvif/device_service";
    // The fixed start of the address is 17 bytes long, so urlOf(100) adds 83 letters. A length
    // below 17 would wrap round to a huge count.
    auto urlOf = [](size_t bytes) { return L"http://127.0.0.9/" + std::wstring(bytes - 17, L'u'); };
    // 47 characters, 107 bytes: the path is CJK.
    const std::wstring cjkUrl = L"http://127.0.0.9/" + [&] {
        std::wstring s;
        for (int i = 0; i < 30; ++i) s += kHan;
        return s;
    }();
    // Makes sure that the address is well under 100 characters, so that its refusal below can only
    // come from counting bytes.
    ASSERT_EQ(cjkUrl.size(), 47u);
    // The account is limited in bytes and the name in characters: seven CJK characters are 21
    // bytes and too long for an account, while twenty of them pass as a name. An address with
    // neither host nor port filled in counts as empty.
    const OnvifCase cases[] = {
        {"all good", {L"admin", L"pw", url, L"cam"}, kPass},
        {"empty account and password", {L"", L"", url, L"cam"}, kPass},
        {"account 20 bytes", {std::wstring(20, L'a'), L"", url, L"cam"}, kPass},
        {"account 21 bytes", {std::wstring(7, kHan[0]), L"", url, L"cam"}, Key(IDS_ACCLEN_INVALID, 20)},
        {"password 41", {L"", std::wstring(41, L'p'), url, L"cam"}, Key(IDS_PWDLEN_INVALID, 40)},
        {"name empty", {L"", L"", url, L""}, Key(IDS_NAME_EMPTY)},
        {"name 20", {L"", L"", url, std::wstring(20, kHan[0])}, kPass},
        {"name 21", {L"", L"", url, std::wstring(21, L'n')}, Key(IDS_NAMELEN_INVALID, 20)},
        {"url empty", {L"", L"", L"", L"cam"}, Key(IDS_URL_EMPTY)},
        {"url template", {L"", L"", L"http://:/onvif/device_service", L"cam"}, Key(IDS_URL_EMPTY)},
        {"url 100 bytes", {L"", L"", urlOf(100), L"cam"}, kPass},
        {"url 101 bytes", {L"", L"", urlOf(101), L"cam"}, Key(IDS_URL_TOO_LONG)},
        {"url 47 characters, 107 bytes", {L"", L"", cjkUrl, L"cam"}, Key(IDS_URL_TOO_LONG)},
        {"account and url", {std::wstring(21, L'a'), L"", L"", L"cam"}, Key(IDS_ACCLEN_INVALID, 20)},
    };
    for (const OnvifCase& c : cases) EXPECT_EQ(CheckOnvifCameraEntry(c.texts), c.fault) << c.what;
}

}  // namespace
