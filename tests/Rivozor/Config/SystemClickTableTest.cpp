// The system page and its firmware update window worked by pointer presses at each control's
// place: the system commands with their confirmations, configuration export and import through
// the file chooser, and a firmware update from the folder choice to the written image.
#include "CDlgNVRSysDnyInfo.h"
#include "CDlgUpdateNVR.h"
#include "ConfigClickTools.h"
#include "ConfigPageFixture.h"
#include "FirmwareImage.h"
#include "LangText.h"
#include "PageTestTools.h"
#include "SimFirmwareCommands.h"
#include "TempFolder.h"
#include "textkeys/LangKeys.h"
#include "ui/file_dialogs.h"

#include <chrono>
#include <optional>

namespace {

using pagetest::Bytes;
using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;

class SystemClickTable : public pagetest::ConfigPage {
protected:
    void SetUp() override
    {
        ConfigPage::SetUp();
        SetFileDialogAnswerer([this](const FileDialogQuestion& question) -> std::optional<std::wstring> {
            asked.push_back(question.kind);
            return answer;
        });
    }
    void TearDown() override
    {
        SetFileDialogAnswerer({});
        ConfigPage::TearDown();
    }
    // A row's `before`: the file chooser will answer with this path (nullopt: Cancel).
    std::function<void()> Answering(std::optional<std::wstring> path)
    {
        return [this, path = std::move(path)] { answer = path; };
    }
    std::function<void()> Confirming(int button)
    {
        return [this, button] { messages.answers = {button}; };
    }

    // The firmware window's own rows, walked inside its modal loop.
    void WalkUpdateWindow(CDialogPopup& popup, const std::vector<uint8_t>& image);

    vudo::test::TempFolder folder;
    std::optional<std::wstring> answer;
    std::vector<FileDialogQuestion::Kind> asked;
};

void SystemClickTable::WalkUpdateWindow(CDialogPopup& popup, const std::vector<uint8_t>& image)
{
    auto& window = dynamic_cast<CDlgUpdateNVR&>(popup);
    CTreeCtrl& tree = window.Tree().GetTreeCtrl();
    const HTREEITEM row = window.RowOf(active);
    ASSERT_NE(row, nullptr);
    auto ticked = [&tree, row] { return tree.GetCheck(row) != FALSE; };
    auto rowState = [&window, row] { return window.Tree().GetItemText(row, 2); };
    // The open-transfer request: the Base64 text of the NVR's password in a 60-byte field, then
    // the length of the whole image.
    const std::string password = "MTIzNDU2";  // "123456", the sample NVR's
    const Bytes open = Wire().Text(password).Zeros(60 - password.size()).U32(static_cast<uint32_t>(image.size())).Get();
    const std::wstring writing = FormatLangNum(IDS_UPDATE_WRITEPROGS, 10);
    const std::vector<PressRow> rows = {
        {.control = "choose the image folder", .window = ItemOf(window, 1108), .before = Answering(folder.wide()),
         .after = [&] {
             return window.GetDlgItem(1436)->IsWindowEnabled() &&
                    dynamic_cast<CTsStaticText&>(*window.GetDlgItem(1435)).GetText() ==
                        FormatLangText(IDS_UPDATE_IMAGEINFO1, L"V9.1");
         }},
        {.control = "tick all", .window = ItemOf(window, 1432), .after = ticked},
        {.control = "untick all", .window = ItemOf(window, 1434), .after = [&] { return !ticked(); }},
        {.control = "the NVR's check box", .window = [&tree] { return tree.GetSafeHwnd(); },
         .at = [&tree, row] { return pagetest::TreeCheckPoint(tree, row); }, .after = ticked},
        // The NVR reports its writing without ending it, so the window stays busy.
        {.control = "start", .window = ItemOf(window, 1429),
         .before = [this] { state.settings.firmware.holdProgress = true; }, .request = 124, .bytes = [open] { return open; },
         .after = [&] {
             return Settle([&] { return rowState() == writing; }) && state.settings.firmware.received == image &&
                    window.IsBusy();
         }},
        {.control = "close while the NVR writes", .window = ItemOf(window, 1106),
         .balloon = GetLangText(IDS_UPDATE_WAITING), .after = [&] { return window.IsWindowVisible() != FALSE; }},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(rows);
    // Every control but the "x", which ends the window below.
    EXPECT_EQ(walk.Unpressed(window.GetSafeHwnd()), std::vector<std::string>{"button 1105"});
    server->Push(nvrsim::SimFinishWrite(state));
    ASSERT_TRUE(Settle([&] { return !window.IsBusy(); }));
    EXPECT_EQ(rowState(), GetLangText(IDS_UPDATE_UPDATEFINISH));
    EXPECT_EQ(state.settings.firmware.written, image);
    walk.Run({{.control = "x", .window = ItemOf(window, 1105)}});
}

TEST_F(SystemClickTable, SystemPageAndTheFirmwareWindow)
{
    const auto started = std::chrono::steady_clock::now();
    const std::vector<uint8_t> image = pagetest::MakeImage(3000, "V9.1");
    folder.write("vudo.nvr.image", std::string(image.begin(), image.end()));
    // A configuration longer than one segment, its fourth byte the mark of a good one.
    Bytes saved(1500);
    for (size_t i = 0; i < saved.size(); ++i)
        saved[i] = static_cast<uint8_t>(i * 31 + 7);
    saved[3] = 1;
    folder.write("saved.dat", std::string(saved.begin(), saved.end()));
    folder.write("empty.dat", "");

    auto& page = Show<CDlgNVRSysDnyInfo>(16);
    using pagetest::BalloonPointsAt;
    auto systemCommand = [](uint32_t command) { return [command] { return Wire().U32(command).U32(0).Get(); }; };
    std::vector<PressRow> table = {
        {.control = "first figure", .window = ItemOf(page, 1380),
         .at = [&page] { return pagetest::RowPoint(page.FigureList(), 0); },
         .after = [&page] { return page.FigureList().GetItemState(0, LVIS_SELECTED) == LVIS_SELECTED; }},
        {.control = "shut down, not confirmed", .window = ItemOf(page, 1427), .before = Confirming(IDCANCEL),
         .message = GetLangText(IDS_SYS_SHUTDOWN_CFM)},
        {.control = "shut down", .window = ItemOf(page, 1427), .before = Confirming(IDOK), .request = 122,
         .bytes = systemCommand(1), .balloon = GetLangText(IDS_APPLY_SUCCESS_SHUTDOWN),
         .message = GetLangText(IDS_SYS_SHUTDOWN_CFM)},
        {.control = "reboot", .window = ItemOf(page, 1428), .before = Confirming(IDOK), .request = 122,
         .bytes = systemCommand(2), .balloon = GetLangText(IDS_APPLY_SUCCESS_REBOOT),
         .message = GetLangText(IDS_SYS_REBOOT_CFM)},
        // The reset is followed by a reboot at once: the last request is the reboot's, and the
        // reset's own success shows at its button before the reboot's at its own.
        {.control = "reset", .window = ItemOf(page, 1449), .before = Confirming(IDOK), .request = 122,
         .bytes = systemCommand(2), .balloon = GetLangText(IDS_APPLY_SUCCESS_REBOOT),
         .message = GetLangText(IDS_SYS_RESET_CFM),
         .after = [&] {
             const size_t n = balloons.shown.size();
             return n >= 2 && balloons.Texts()[n - 2] == GetLangText(IDS_APPLY_SUCCESS_RESET) &&
                    BalloonPointsAt(balloons.shown[n - 2], page, 1449) && BalloonPointsAt(balloons.shown[n - 1], page, 1428);
         }},
        {.control = "export, cancelled", .window = ItemOf(page, 1391), .before = Answering(std::nullopt),
         .after = [&] { return asked.back() == FileDialogQuestion::Kind::Save && Enabled(page, 1391); }},
        // A name without an extension is saved as a .dat file.
        {.control = "export", .window = ItemOf(page, 1391), .before = Answering(folder.wide("backup")), .request = 152,
         .bytes = [] { return Bytes{}; }, .balloon = GetLangText(IDS_FINISH),
         .after = [&] {
             const std::string written = folder.read("backup.dat");
             return Bytes(written.begin(), written.end()) == state.settings.configBlob && Enabled(page, 1391);
         }},
        {.control = "import of an empty file", .window = ItemOf(page, 1392), .before = Answering(folder.wide("empty.dat")),
         .balloon = GetLangText(IDS_CONFIG_EMPTY), .after = [&] { return asked.back() == FileDialogQuestion::Kind::Open; }},
        {.control = "import", .window = ItemOf(page, 1392), .before = Answering(folder.wide("saved.dat")), .request = 154,
         .bytes = [saved] { return saved; }, .balloon = GetLangText(IDS_APPLY_SUCCESS)},
        {.control = "firmware update", .window = ItemOf(page, 1429),
         .meanwhile = [&] { pagetest::InsidePopup([&](CDialogPopup& popup) { WalkUpdateWindow(popup, image); }); },
         // The window's own walk ends with its refusal to close while the NVR writes.
         .request = pagetest::kAnyRequests, .balloon = GetLangText(IDS_UPDATE_WAITING),
         .after = [&] { return CDialogPopup::GetModalCount() == 0 && !hub.UpdateInProgress && hub.ActivePage == 16; }},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    EXPECT_EQ(walk.Unpressed(page.GetSafeHwnd()), std::vector<std::string>{});
    pagetest::RecordWalk(table.size(), started);
}

}  // namespace
