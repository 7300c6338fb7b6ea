// Export and import of the NVR's configuration through the system page, against nvrsim.
#include "CDlgNVRSysDnyInfo.h"
#include "LangText.h"
#include "PageTestTools.h"
#include "TempFolder.h"
#include "UnsavedWords.h"
#include "c_locale.h"
#include "textkeys/LangKeys.h"
#include "ui/file_dialogs.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <memory>

namespace {

using pagetest::BalloonPointsAt;
using pagetest::Click;
using pagetest::PageFixture;

// Control ids of the system page's two buttons, used both to press them and to check which one a
// balloon points at.
constexpr int kExport = 1391;
constexpr int kImport = 1392;

// Each test sets `answer` and presses a button. The file dialog the page asks for is answered from
// that member, and its question is kept in `questions`. The result is then read from three places:
// the balloon shown, the file in `folder`, and the simulated NVR's `configBlob`.
class Backup : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // Runs while a press is being handled, so `answer` has to be set before the press. It
        // returns whatever `answer` holds at that moment.
        SetFileDialogAnswerer([this](const FileDialogQuestion& question) -> std::optional<std::wstring> {
            questions.push_back(question);
            return answer;
        });
        page = std::make_unique<CDlgNVRSysDnyInfo>();
        ASSERT_TRUE(page->Create(CDlgNVRSysDnyInfo::IDD, nullptr));
        hub.SetActivePage(16);
        Drain();
    }
    void TearDown() override
    {
        // A failed Create ends SetUp early and leaves a page without a window, hence the check.
        // The page goes before the base fixture it was created under is torn down.
        if (page && IsValidWindow(page.get()))
            page->DestroyWindow();
        page.reset();
        // The answerer captures `this`, so it must not outlive the fixture object.
        SetFileDialogAnswerer({});
        PageFixture::TearDown();
    }

    // The blob as nvrsim holds it: n bytes, the fourth the status the client checks.
    static std::vector<uint8_t> Blob(size_t n, uint8_t status)
    {
        std::vector<uint8_t> blob(n);
        // The pattern wraps at 256: index 0 gives 1, index 1 gives 14, index 20 gives 261, stored
        // as 5. Neighbouring stretches therefore differ, and swapped segments show up in a
        // comparison.
        for (size_t i = 0; i < n; ++i)
            blob[i] = static_cast<uint8_t>(i * 13 + 1);
        // A blob of three bytes or fewer has no status byte, and `status` is then ignored.
        if (n > 3)
            blob[3] = status;
        return blob;
    }
    // Built from the iterator range, so zero bytes survive: Blob's index 59 gives 768, stored as
    // 0.
    static std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    bool BalloonSaid(const std::wstring& text, int id)
    {
        // The empty check comes first because back() needs at least one balloon.
        return !balloons.shown.empty() && balloons.Last() == text && BalloonPointsAt(balloons.shown.back(), *page, id);
    }

    vudo::test::TempFolder folder;
    // Empty stands for a cancelled dialog, and is what a test starts with.
    std::optional<std::wstring> answer;
    std::vector<FileDialogQuestion> questions;
    std::unique_ptr<CDlgNVRSysDnyInfo> page;
};

TEST_F(Backup, SegmentsSentOutOfOrderAreSavedInOrderUnderTheDatName)
{
    state.settings.configBlob = Blob(2500, 1);
    // Segment 2 arrives first, so joining the segments by arrival would give a file that differs
    // from the blob.
    state.settings.configSegmentOrder = {2, 1, 3};
    // Given without an extension, yet the file is looked for as backup.dat.
    answer = folder.wide("backup");
    Click(*page, kExport);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].kind, FileDialogQuestion::Kind::Save);
    EXPECT_EQ(questions[0].fileName, L"nvrconfig.dat");
    EXPECT_EQ(questions[0].filter, L"Data File(*.dat)|*.dat||");
    EXPECT_NE(questions[0].flags & OFN_OVERWRITEPROMPT, 0u);
    // Checked before any waiting: the button stays disabled while the export is under way and is
    // enabled again by its end.
    EXPECT_FALSE(page->GetDlgItem(kExport)->IsWindowEnabled());
    ASSERT_TRUE(Settle([&] { return !balloons.shown.empty(); }));
    EXPECT_TRUE(BalloonSaid(GetLangText(IDS_FINISH), kExport));
    EXPECT_EQ(folder.read("backup.dat"), Text(state.settings.configBlob));
    EXPECT_TRUE(page->GetDlgItem(kExport)->IsWindowEnabled());
}

// Under LANG=C a folder named in Chinese is still the folder the user chose: the backup lands
// there under its name, and a backup kept there goes back to the NVR.
TEST_F(Backup, AFolderNamedInChineseUnderTheCLocale)
{
    testharness::UnderCLocale c_locale;
    // If the locale could express these characters, the test would prove nothing.
    ASSERT_TRUE(testharness::UnderCLocale::LacksChinese());
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87";
    ASSERT_TRUE(std::filesystem::create_directory(folder.path(chinese)));
    state.settings.configBlob = Blob(2500, 1);
    answer = folder.wide() + L"/\u4E2D\u6587/backup";
    Click(*page, kExport);
    ASSERT_TRUE(Settle([&] { return !balloons.shown.empty(); }));
    EXPECT_TRUE(BalloonSaid(GetLangText(IDS_FINISH), kExport));
    EXPECT_EQ(folder.read(chinese + "/backup.dat"), Text(state.settings.configBlob));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "nothing beside it";

    // 3000 bytes against the 2500 exported, so the final comparison cannot pass on the old
    // configuration.
    const std::vector<uint8_t> kept = Blob(3000, 1);
    folder.write(chinese + "/restore.dat", Text(kept));
    // Without this the next Settle would return at once on the export's balloon.
    balloons.shown.clear();
    answer = folder.wide() + L"/\u4E2D\u6587/restore.dat";
    Click(*page, kImport);
    ASSERT_TRUE(Settle([&] { return !balloons.shown.empty(); }));
    EXPECT_TRUE(BalloonSaid(GetLangText(IDS_APPLY_SUCCESS), kImport));
    EXPECT_EQ(state.settings.configBlob, kept);
}

TEST_F(Backup, ABadExportLeavesTheEarlierFileWhole)
{
    // The first blob is too short to have a status byte; the others have one that is not 1.
    const struct {
        const char* name;
        std::vector<uint8_t> blob;
    } cases[] = {{"three bytes", Blob(3, 0)}, {"status 0x80", Blob(40, 0x80)}, {"status 0", Blob(40, 0)}};
    folder.write("earlier.dat", "an earlier backup");
    answer = folder.wide("earlier.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        balloons.shown.clear();
        state.settings.configBlob = c.blob;
        Click(*page, kExport);
        ASSERT_TRUE(Settle([&] { return !balloons.shown.empty(); }));
        EXPECT_TRUE(BalloonSaid(GetLangText(IDS_RESPOND_RESULT_ERROR), kImport));
        EXPECT_EQ(folder.read("earlier.dat"), "an earlier backup");
        EXPECT_TRUE(page->GetDlgItem(kExport)->IsWindowEnabled());
    }
    // Four bytes whose status is 1 are good.
    balloons.shown.clear();
    // `answer` still names earlier.dat, so a good export is also seen to replace the old contents.
    state.settings.configBlob = Blob(4, 1);
    Click(*page, kExport);
    ASSERT_TRUE(Settle([&] { return !balloons.shown.empty(); }));
    EXPECT_EQ(folder.read("earlier.dat"), Text(state.settings.configBlob));
}

TEST_F(Backup, AFileThatCannotBeWrittenIsReportedNotFinished)
{
    // The folder is never created, so the write fails with ENOENT, and the balloon must carry that
    // reason.
    answer = folder.wide("missing-folder/backup.dat");
    Click(*page, kExport);
    ASSERT_TRUE(Settle([&] { return !balloons.shown.empty(); }));
    EXPECT_TRUE(BalloonSaid(pagetest::UnsavedWords(IDS_FILE_NOT_SAVED, folder.path("missing-folder/backup.dat").string(),
                                                   pagetest::SystemReason(ENOENT)),
                            kExport));
}

TEST_F(Backup, CancellingTheSaveDialogSendsNothing)
{
    // `answer` is left empty here, which cancels the dialog.
    const size_t before = server->PacketsReceived();
    Click(*page, kExport);
    Drain();
    EXPECT_EQ(server->PacketsReceived(), before);
    EXPECT_TRUE(page->GetDlgItem(kExport)->IsWindowEnabled());
    EXPECT_TRUE(balloons.shown.empty());
}

TEST_F(Backup, ImportMakesTheNvrsConfigurationTheFile)
{
    const std::vector<uint8_t> file = Blob(3000, 1);
    folder.write("restore.dat", Text(file));
    // The file on disk is restore.dat; the import has to find it from the name without its
    // extension.
    answer = folder.wide("restore");
    Click(*page, kImport);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].kind, FileDialogQuestion::Kind::Open);
    EXPECT_EQ(questions[0].filter, L"Data File(*.dat)|*.dat|All File(*.*)|*.*||");
    ASSERT_TRUE(Settle([&] { return !balloons.shown.empty(); }));
    EXPECT_TRUE(BalloonSaid(GetLangText(IDS_APPLY_SUCCESS), kImport));
    EXPECT_EQ(state.settings.configBlob, file);
}

TEST_F(Backup, FilesThatAreNotSent)
{
    folder.write("empty.dat", "");
    // 307200 bytes, all 1, so the fourth byte is a good status and only the size can be the reason
    // for refusal.
    folder.write("large.dat", std::string(300 * 1024, '\x01'));
    // A folder or a named pipe picked as the file: refused at once, never read as nothing or
    // waited on.
    std::filesystem::create_directory(folder.path("folder.dat"));
    // Nothing opens the pipe for writing, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(mkfifo(folder.path("pipe.dat").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::wstring key;
    } cases[] = {
        {"empty.dat", IDS_CONFIG_EMPTY},
        {"absent.dat", IDS_CONFIG_LOADFAILED},
        {"large.dat", IDS_QUERY_ERROR},
        {"folder.dat", IDS_CONFIG_LOADFAILED},
        {"pipe.dat", IDS_CONFIG_LOADFAILED},
    };
    const std::vector<uint8_t> before = state.settings.configBlob;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        balloons.shown.clear();
        answer = folder.wide(c.name);
        // Counted afresh for each case, just before the press, so an unchanged count shows that
        // this file caused no traffic.
        const size_t packets = server->PacketsReceived();
        Click(*page, kImport);
        Drain();
        EXPECT_TRUE(BalloonSaid(GetLangText(c.key), kImport));
        EXPECT_EQ(server->PacketsReceived(), packets);
    }
    EXPECT_EQ(state.settings.configBlob, before);
}

}  // namespace
