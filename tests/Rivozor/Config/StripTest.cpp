// The NVR strip against the hub: what it shows of the active NVR and when it notices changes.
#include "CDlgNVRInfo.h"
#include "CNVRCommand.h"
#include "DrawnTexts.h"
#include "OutsideNames.h"
#include "PageTestTools.h"
#include "TextLine.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using pagetest::PageFixture;

class Strip : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        strip = std::make_unique<CDlgNVRInfo>();
        ASSERT_TRUE(strip->Create(CDlgNVRInfo::IDD, nullptr));
    }
    void TearDown() override
    {
        if (strip && IsValidWindow(strip.get()))
            strip->DestroyWindow();
        strip.reset();
        PageFixture::TearDown();
    }
    void ChangeRecord(const std::function<void(NVRRecord&)>& change)
    {
        NVRRecord record = *active->GetRecord();
        change(record);
        active->SetRecord(record);
    }

    std::unique_ptr<CDlgNVRInfo> strip;
};

TEST_F(Strip, ShowsTheActiveNvr)
{
    EXPECT_EQ(strip->SerialText(), L"SIMSERIAL00000000001");
    EXPECT_EQ(strip->VersionText(), L"DC123456");
    const std::string port = ":" + std::to_string(state.system.mediaPort);
    EXPECT_NE(strip->AddressText().find(std::wstring(port.begin(), port.end())), std::wstring::npos);
    // The serial the NVR reported is now the record's.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(active->GetRecord()->Serial), 20), state.system.serial);
}

TEST_F(Strip, AnAddressChangeIsShownWithinASecond)
{
    const std::wstring before = strip->AddressText();
    ChangeRecord([](NVRRecord& r) { r.IP = 0x7F000063; });
    Advance(999);
    EXPECT_EQ(strip->AddressText(), before);
    Advance(1);
    EXPECT_EQ(strip->AddressText(), L"127.0.0.99:" + std::to_wstring(state.system.mediaPort));
}

// The strip's row draws the NVR's name as the NVR gives it: an "&" alone, two together or one at
// the end is a letter.
TEST_F(Strip, NamesAreDrawnAsWritten)
{
    for (const std::string name : {"R&D", "A&&B", "nvr&"}) {
        SCOPED_TRACE(name);
        ChangeRecord([&](NVRRecord& r) {
            std::memset(r.Name, 0, sizeof r.Name);
            std::memcpy(r.Name, name.data(), name.size());
        });
        Advance(1000);
        const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(strip->GetSafeHwnd());
        EXPECT_TRUE(uidrive::HoldsLine(drawn, std::wstring(name.begin(), name.end()))) << uidrive::Listed(drawn);
    }
}

// The strip draws a name that would pass for another's apart from it, by the one rule for
// outside names.
TEST_F(Strip, NamesThatPassForOthersAreDrawnApart)
{
    for (const pagetest::OutsideName& row : pagetest::kOutsideNames) {
        SCOPED_TRACE(row.name);
        ChangeRecord([&](NVRRecord& r) {
            std::memset(r.Name, 0, sizeof r.Name);
            std::memcpy(r.Name, row.name.data(), row.name.size());
        });
        Advance(1000);
        const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(strip->GetSafeHwnd());
        EXPECT_TRUE(uidrive::HoldsLine(drawn, row.drawn)) << uidrive::Listed(drawn);
    }
}

TEST_F(Strip, NamesOfSixtyBytesAndShorterOnes)
{
    ChangeRecord([](NVRRecord& r) { std::memset(r.Name, 'N', sizeof r.Name); });
    Advance(1000);
    EXPECT_EQ(strip->NameText(), std::wstring(60, L'N'));
    // Twenty CJK characters fill the 60 bytes as UTF-8.
    const std::string cjk = [] {
        std::string text;
        for (int i = 0; i < 20; ++i)
            text += "\xE5\xBD\x95";
        return text;
    }();
    ChangeRecord([&](NVRRecord& r) { std::memcpy(r.Name, cjk.data(), 60); });
    Advance(1000);
    EXPECT_EQ(strip->NameText(), std::wstring(20, L'\u5F55'));
    ChangeRecord([](NVRRecord& r) {
        std::memset(r.Name, 0, sizeof r.Name);
        std::memcpy(r.Name, "short\0tail", 10);
    });
    Advance(1000);
    EXPECT_EQ(strip->NameText(), L"short");
}

// Each label is in a larger face than its value and reads on the value's line: in English every
// pair, in Chinese the address, whose label begins in Latin (ideographs reach below the line).
TEST_F(Strip, EachLabelStandsOnTheLineOfItsValue)
{
    struct Pair {
        pagetest::Language language;
        int label;
        int value;
    };
    const Pair pairs[] = {{pagetest::Language::English, 1101, 1107}, {pagetest::Language::English, 1102, 1109},
                          {pagetest::Language::English, 1104, 1111}, {pagetest::Language::English, 1106, 1112},
                          {pagetest::Language::Chinese, 1104, 1111}};
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        strip->DestroyWindow();
        UseLanguage(language);
        ASSERT_TRUE(strip->Create(CDlgNVRInfo::IDD, nullptr));
        ChangeRecord([](NVRRecord& r) {
            std::memset(r.Name, 0, sizeof r.Name);
            std::memcpy(r.Name, "Hall", 4);
        });
        Advance(1000);
        for (const Pair& pair : pairs) {
            if (pair.language != language)
                continue;
            const int label = uidrive::FirstWordBaseline(::GetDlgItem(strip->GetSafeHwnd(), pair.label));
            ASSERT_GT(label, 0) << pair.label;
            EXPECT_EQ(uidrive::FirstWordBaseline(::GetDlgItem(strip->GetSafeHwnd(), pair.value)), label)
                << pair.label << " and " << pair.value << (language == pagetest::Language::Chinese ? " in Chinese" : "");
        }
    }
}

TEST_F(Strip, ASecondNvrNeverGetsTheFirstOnesSerial)
{
    nvrsim::SimNvrState otherState = nvrsim::SimNvrState::Sample();
    otherState.system.serial = "OTHERSERIAL000000002";
    nvrsim::SimNvr other{otherState};
    other.deviceId = nvr.deviceId + 1;
    nvrsim::SimNvrServer otherServer{other};
    const uint16_t otherPort = otherServer.StartTcp(0);
    ASSERT_EQ(otherServer.StartUdp(otherPort), otherPort);
    CNVRCmdIntra* second = AddAndLogIn(address, otherPort, otherState.adminPassword);
    ASSERT_NE(second, nullptr);

    // Chosen, its system information not asked for yet: the block still describes the first.
    hub.SetActiveNVR(second, 1, true);
    Advance(1000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second->GetRecord()->Serial), 20), std::string(20, '\0'));
    EXPECT_NE(strip->SerialText(), L"SIMSERIAL00000000001");
    // Its own reply arrives.
    ASSERT_TRUE(Activate(second));
    Advance(1000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second->GetRecord()->Serial), 20), otherState.system.serial);
    EXPECT_EQ(strip->SerialText(), L"OTHERSERIAL000000002");
    hub.Stop();
}

}  // namespace
