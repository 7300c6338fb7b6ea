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
#include "SmallDisk.h"
#include "TempFolder.h"
#include "UnsavedWords.h"
#include "file_rights.h"
#include "textkeys/LangKeys.h"
#include "ui/file_dialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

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

// The names in a folder: a temporary file left over shows here.
std::set<std::string> Names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t ModeOf(const std::filesystem::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Where the backup cannot be saved, the balloon at the export button names the file and says why,
// in the user's language; an earlier backup stays as it was, with nothing beside it.
TEST_F(SystemClickTable, ABackupThatCannotBeSavedIsToldByItsNameAndWhy)
{
    using pagetest::SaveObstacle;
    const std::string earlier = "an earlier backup";
    pagetest::SmallDisk disk;
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        MakeHost(language);
        ASSERT_FALSE(HasFatalFailure());
        auto& page = Show<CDlgNVRSysDnyInfo>(16);
        for (const pagetest::SaveObstacleRow& row : pagetest::SaveObstacles()) {
            SCOPED_TRACE(std::string(row.name) + ", " + pagetest::LanguageSuffix(language));
            const bool onADisk = pagetest::OnADisk(row.obstacle);
            if (onADisk && geteuid() != 0) {
                std::printf("%s: left out, a disk of its own needs root\n", row.name);
                continue;
            }
            folder.write("backup.dat", earlier);
            if (onADisk) {
                disk.Lay(folder.path(), row.obstacle == SaveObstacle::FullDisk ? pagetest::DiskState::Full
                                                                           : pagetest::DiskState::ReadOnly);
                ASSERT_FALSE(HasFatalFailure());
            } else if (row.obstacle == SaveObstacle::LockedFolder) {
                ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
            } else if (row.obstacle == SaveObstacle::LockedFile) {
                ASSERT_EQ(::chmod(folder.path("backup.dat").c_str(), 0444), 0);
            }
            const std::set<std::string> before = Names(folder.path());
            // A missing folder of a long name: the balloon shows the name's start and end.
            const std::filesystem::path chosen = row.obstacle == SaveObstacle::MissingFolder
                                                     ? folder.path("a-folder-not-there-" + std::string(60, 'x') + "/backup.dat")
                                                     : folder.path("backup.dat");
            {
                // As the user the folder or file keeps out.
                testharness::WithoutFileRights asAUser;
                pagetest::PressWalk walk = Walk();
                walk.Run({{.control = "export", .window = ItemOf(page, 1391), .before = Answering(chosen.wstring()),
                           .request = 152, .bytes = [] { return Bytes{}; },
                           .balloon = pagetest::UnsavedWords(IDS_FILE_NOT_SAVED, chosen.string(), row.reason()),
                           .after = [&] { return Enabled(page, 1391); }}});
            }
            EXPECT_EQ(folder.read("backup.dat"), earlier);
            EXPECT_EQ(Names(folder.path()), before);
            if (!balloons.shown.empty()) {
                EXPECT_FALSE(ShootBalloon(balloons.shown.back(), CDlgNVRSysDnyInfo::IDD, std::string("backup-") + row.name)
                                 .empty());
            }
            disk.Lift();
            ASSERT_EQ(::chmod(folder.path().c_str(), 0700), 0);
            std::filesystem::remove(folder.path("backup.dat"));
        }
    }
}

// The backup takes the place of an earlier one as a writer through its name would: what the user
// kept from others stays kept, and a link there stays a link, the file it leads to replaced.
TEST_F(SystemClickTable, AReplacedBackupKeepsWhatTheUserSetOnIt)
{
    auto& page = Show<CDlgNVRSysDnyInfo>(16);
    const std::string blob(state.settings.configBlob.begin(), state.settings.configBlob.end());
    std::filesystem::create_directory(folder.path("elsewhere"));
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "over a link" : "over a file of mode 0604");
        const std::filesystem::path written = link ? folder.path("elsewhere/kept.dat") : folder.path("backup.dat");
        folder.write(link ? "elsewhere/kept.dat" : "backup.dat", "an earlier backup");
        ASSERT_EQ(::chmod(written.c_str(), link ? 0640 : 0604), 0);
        if (link)
            std::filesystem::create_symlink("elsewhere/kept.dat", folder.path("backup.dat"));
        pagetest::PressWalk walk = Walk();
        walk.Run({{.control = "export", .window = ItemOf(page, 1391), .before = Answering(folder.wide("backup.dat")),
                   .request = 152, .bytes = [] { return Bytes{}; }, .balloon = GetLangText(IDS_FINISH),
                   .after = [&] { return Enabled(page, 1391); }}});
        EXPECT_EQ(std::filesystem::is_symlink(folder.path("backup.dat")), link);
        EXPECT_EQ(folder.read(link ? "elsewhere/kept.dat" : "backup.dat"), blob);
        EXPECT_EQ(ModeOf(written), link ? 0640u : 0604u);
        EXPECT_EQ(Names(folder.path()), (std::set<std::string>{"backup.dat", "elsewhere"}));
        EXPECT_EQ(Names(folder.path("elsewhere")), link ? std::set<std::string>{"kept.dat"} : std::set<std::string>{});
        std::filesystem::remove(folder.path("backup.dat"));
        std::filesystem::remove(folder.path("elsewhere/kept.dat"));
    }
}

}  // namespace
