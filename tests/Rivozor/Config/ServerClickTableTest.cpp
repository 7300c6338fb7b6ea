// The server settings page and its basic settings child worked by pointer presses at each
// control's place: the switches and their tips, the RTMP refresh, the directory-server mode
// and choice, and Apply of both pages with the bytes each request carries.
#include "CDlgNVRBasicSet.h"
#include "CDlgNVRServerSet.h"
#include "ConfigClickTools.h"
#include "ConfigPageFixture.h"
#include "CNVRCmdIntra.h"
#include "LangText.h"
#include "textkeys/LangKeys.h"
#include "ui/CComboBox.h"

#include <chrono>
#include <cstring>

namespace {

using pagetest::Bytes;
using pagetest::IsChecked;
using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Retyping;
using pagetest::Wire;

class ServerClickTable : public pagetest::ConfigPage {
protected:
    void SetUp() override
    {
        // The directory-server account and password the page must send back as they are.
        state.system.dsvrAccount = "acct";
        state.system.dsvrPassword = "c2VjcmV0";
        ConfigPage::SetUp();
        // The name an NVR found by the search carries in its record.
        NVRRecord record = *active->GetRecord();
        std::memcpy(record.Name, "sim-nvr", 7);
        active->SetRecord(record);
    }
    // The rows that choose the directory-server mode, which shows the directory-server row.
    static std::vector<PressRow> DServerModeRows(CDlgNVRServerSet& page)
    {
        return pagetest::ChooseRows(page, 1132, 1, [&page] { return Shown(page, 1127); });
    }
};

TEST_F(ServerClickTable, ServerAndBasicSettings)
{
    const auto started = std::chrono::steady_clock::now();
    auto& page = Show<CDlgNVRServerSet>(12);
    CDlgNVRBasicSet& basic = *page.GetBasicPage();
    auto& dserver = *dynamic_cast<CComboBox*>(page.GetDlgItem(1127));
    auto checked = [&page](int id) { return [&page, id] { return IsChecked(page, id); }; };
    // The directory server chosen by name (the second of the shipped list, 127.0.0.2), the
    // account and the stored password text as the NVR reported them.
    const Bytes dserverInfo = Wire().U32(0x7F000002).U8(4).Text("acct").U8(8).Text("c2VjcmV0").Get();
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    auto field60 = [](const std::string& text) { return [text] { return Wire().Text(text).Zeros(60 - text.size()).Get(); }; };
    std::vector<PressRow> table = {
        {.control = "use HTTP off", .window = ItemOf(page, 1160), .after = [&page] { return !IsChecked(page, 1160); }},
        {.control = "local view on", .window = ItemOf(page, 1161), .balloon = GetLangText(IDS_LOCALDISPLAY_ON_TIP),
         .after = checked(1161)},
        {.control = "RTMP pull on", .window = ItemOf(page, 1162), .balloon = GetLangText(IDS_REBOOT_ENABLE_TIP),
         .after = checked(1162)},
        {.control = "refresh RTMP", .window = ItemOf(page, 1141), .request = 52,
         .bytes = [] { return Wire().U32(1).U8(15).U32(0).Get(); }, .balloon = applied},
    };
    for (PressRow& row : DServerModeRows(page))
        table.push_back(std::move(row));
    for (PressRow& row : pagetest::ChooseRows(page, 1127, 1, [&dserver] { return dserver.GetCurSel() == 1; }))
        table.push_back(std::move(row));
    const std::vector<PressRow> rest = {
        // The changes in their order: mode 1, then the flags with HTTP off and local view and
        // RTMP pull on; the directory-server settings go first.
        {.control = "apply", .window = ItemOf(page, 1135), .request = 54, .bytes = [dserverInfo] { return dserverInfo; },
         .balloon = GetLangText(IDS_APPLY_SUCCESS_SRS),
         .after = [this] { return pagetest::LastPayloadIs(nvr, 52, Wire().U32(2).U8(3).U32(1).U8(9).U32(0x60000).Get()); }},
        // Nothing changed still sends the directory-server settings, and no 52.
        {.control = "apply again", .window = ItemOf(page, 1135), .request = 54,
         .bytes = [dserverInfo] { return dserverInfo; }, .balloon = GetLangText(IDS_APPLY_SUCCESS_SRS),
         .after = [this] { return nvr.requests.back() != 52; }},
        {.control = "basic apply, nothing changed", .window = ItemOf(basic, 1136), .balloon = GetLangText(IDS_NO_MODIFY)},
        {.control = "rename", .window = ItemOf(basic, 1136), .before = Retyping(basic, 1162, L"lobby"), .request = 76,
         .bytes = field60("lobby"), .balloon = applied,
         .after = [&basic] { return basic.GetDlgItem(1162)->GetWindowText() == L"lobby"; }},
        {.control = "password with a capital", .window = ItemOf(basic, 1136),
         .before = [&basic] {
             pagetest::Overtype(pagetest::Item(basic, 1163), L"A");
             pagetest::Overtype(pagetest::Item(basic, 1175), L"A");
         },
         .balloon = GetLangText(IDS_PWD_ILLEGALA)},
        // The new password travels as its Base64 text.
        {.control = "new password", .window = ItemOf(basic, 1136),
         .before = [&basic] {
             pagetest::Overtype(pagetest::Item(basic, 1163), L"pw_1");
             pagetest::Overtype(pagetest::Item(basic, 1175), L"pw_1");
         },
         .request = 82, .bytes = field60("cHdfMQ=="), .balloon = applied,
         .after = [&basic] { return basic.GetDlgItem(1163)->GetWindowText() == L"********"; }},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    // The page with its directory-server row, which no other test shows.
    Shoot(page, CDlgNVRServerSet::IDD, "dserver");
    walk.Run(rest);
    EXPECT_EQ(walk.Unpressed(page.GetSafeHwnd()), std::vector<std::string>{});
    pagetest::RecordWalk(table.size() + rest.size(), started);

    MakeHost(pagetest::Language::Chinese);
    auto& chinese = Show<CDlgNVRServerSet>(12);
    walk.Run(DServerModeRows(chinese));
    Shoot(chinese, CDlgNVRServerSet::IDD, "dserver");
}

}  // namespace
