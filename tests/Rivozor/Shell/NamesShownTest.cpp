// Names with "&" in them (a folder, a file, an NVR) as the shell's boxes and windows draw them: as
// written, an "&" alone, two together or one at the end, in both languages; an NVR's name that
// would pass for another's drawn apart from it in the start window's list and the password popup.
// What is read is what the window draws.
#include "CDlgMessageBox.h"
#include "CDlgNVRPassword.h"
#include "CDlgSelectNVR.h"
#include "CDlgStartup.h"
#include "DrawnTexts.h"
#include "IMessageBoxHost.h"
#include "OutsideNames.h"
#include "ProcessSetup.h"
#include "RefusedStart.h"
#include "ShellFixture.h"
#include "UnansweredStart.h"
#include "UnsavedFile.h"
#include "platform/text/codepage.h"
#include "platform/windows/event_loop.h"
#include "textkeys/LangKeys.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

namespace shelltest {
namespace {

const std::string kNames[] = {"R&D", "A&&B", "cam&"};

std::wstring Wide(const std::string& text) { return platform::DecodeCodePage(CP_UTF8, text); }

// The program's box, as a start shows it in that language: what it drew, read once it is open,
// then closed by OK.
std::vector<std::wstring> DrawnByTheBox(int language, const std::function<void()>& show)
{
    App().SetCommandLine(L"-l" + std::to_wstring(language));
    ProcessInit();
    std::vector<std::wstring> drawn;
    bool open = false;
    platform::PostToUiThread([&] {
        const size_t count = CDialogPopup::GetModalCount();
        auto* box = count > 0 ? dynamic_cast<CDlgMessageBox*>(CDialogPopup::GetModalAt(count - 1)) : nullptr;
        if (box == nullptr)
            return;
        open = true;
        drawn = uidrive::TextsDrawnIn(box->GetSafeHwnd());
        uidrive::Click(::GetDlgItem(box->GetSafeHwnd(), IDOK));
    });
    show();
    EXPECT_TRUE(open) << "no box";
    EXPECT_EQ(CDialogPopup::GetModalCount(), 0u);
    ProcessFini();
    App().SetCommandLine(L"");
    return drawn;
}

TEST(NamesInBoxes, EachBoxDrawsTheNameAsWritten)
{
    for (const int language : {1033, 2052}) {
        for (const std::string& name : kNames) {
            SCOPED_TRACE(name + (language == 2052 ? ", zh" : ", en"));
            const std::string folder = "/tmp/" + name + "/rivozor-1000";
            const StartRefusal refusal{StartRefusal::Place::LockFolder, folder, "No space left on device",
                                       platform::OwnFolderFault::System, {}, 1000, ENOSPC};
            std::vector<std::wstring> drawn = DrawnByTheBox(language, [&] { ShowRefusedStart(refusal); });
            EXPECT_TRUE(uidrive::HoldsLine(drawn, Wide(folder))) << "the refusal: " << uidrive::Listed(drawn);

            const std::string socket = "/run/user/1000/" + name + "/rivozor-1000.socket";
            const platform::ShowAnswer answer{platform::ShowAnswer::Kind::NotListening, {}};
            drawn = DrawnByTheBox(language, [&] { TellUnansweredStart(answer, socket, "XDG_RUNTIME_DIR", 4321); });
            EXPECT_TRUE(uidrive::HoldsLine(drawn, Wide(socket))) << "the running copy: " << uidrive::Listed(drawn);

            const std::string file = "/home/u/" + name + "/log.xlsx";
            drawn = DrawnByTheBox(language, [&] {
                vudo::GetMessageBoxHost()->ShowTextMessage(nullptr, TellUnsavedFile(IDS_FILE_NOT_SAVED, file, ENOSPC), 0);
            });
            EXPECT_TRUE(uidrive::HoldsLine(drawn, Wide(file))) << "the unsaved file: " << uidrive::Listed(drawn);
        }
    }
}

// The NVR's name in the password popup's row, as the NVR gives it.
class NvrNames : public ShellTest, public testing::WithParamInterface<std::string> {};

TEST_P(NvrNames, ThePasswordPopupDrawsTheNameAsWritten)
{
    state.system.name = GetParam();
    CNVRCmdIntra* listed = ListedNvr();
    ASSERT_NE(listed, nullptr);
    CDlgNVRPassword popup(listed, false, nullptr);
    ASSERT_TRUE(popup.Create(CDlgNVRPassword::IDD, nullptr));
    popup.ShowWindow(SW_SHOW);
    const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(popup.GetSafeHwnd());
    EXPECT_TRUE(uidrive::HoldsLine(drawn, Wide(GetParam()))) << uidrive::Listed(drawn);
    popup.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Names, NvrNames, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<std::string>& info) { return "name" + std::to_string(info.index); });

// An NVR named as a row of the table says, in English and in Chinese: its row in the start
// window's list and the password popup draw the name as the table says, never as the name it
// would pass for.
class OutsideNvrNames : public ShellTest, public testing::WithParamInterface<std::tuple<size_t, int>> {
protected:
    void SetUp() override { StartShell(std::get<1>(GetParam())); }
    void TearDown() override
    {
        startup.reset();
        ShellTest::TearDown();
    }
    std::unique_ptr<CDlgStartup> startup;
};

TEST_P(OutsideNvrNames, TheStartListAndThePasswordPopupDrawTheNameByTheRule)
{
    const pagetest::OutsideName& row = pagetest::kOutsideNames[std::get<0>(GetParam())];
    state.system.name = row.name;
    const std::string shot = "outside-name" + std::to_string(std::get<0>(GetParam()));
    startup = std::make_unique<CDlgStartup>(nullptr);
    App().m_pMainWnd = startup.get();
    ASSERT_TRUE(startup->Create(CDlgStartup::IDD, nullptr));
    startup->ShowWindow(SW_SHOW);
    CDlgSelectNVR& page = startup->Page();
    CNVRCmdIntra* listed = ListedNvr();
    ASSERT_NE(listed, nullptr);
    ASSERT_TRUE(Wait([&] { return page.ItemOf(listed) != nullptr; }));
    std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(page.Tree().GetSafeHwnd());
    EXPECT_TRUE(uidrive::HoldsLine(drawn, row.drawn)) << "the start list: " << uidrive::Listed(drawn);
    Shot(startup->GetSafeHwnd(), std::to_string(CDlgStartup::IDD) + "-" + shot);

    CDlgNVRPassword popup(listed, false, nullptr);
    ASSERT_TRUE(popup.Create(CDlgNVRPassword::IDD, nullptr));
    popup.ShowWindow(SW_SHOW);
    drawn = uidrive::TextsDrawnIn(popup.GetSafeHwnd());
    EXPECT_TRUE(uidrive::HoldsLine(drawn, row.drawn)) << "the password popup: " << uidrive::Listed(drawn);
    Shot(popup.GetSafeHwnd(), std::to_string(CDlgNVRPassword::IDD) + "-" + shot);
    popup.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Names, OutsideNvrNames,
                         testing::Combine(testing::Range<size_t>(0, std::size(pagetest::kOutsideNames)), testing::Values(1033, 2052)),
                         [](const testing::TestParamInfo<std::tuple<size_t, int>>& info) {
                             return "name" + std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) == 2052 ? "zh" : "en");
                         });

}  // namespace
}  // namespace shelltest
