// The end of a run whose X connection breaks, told by the one line of its report: what the
// toolkit says before the break stays said, what it says after the break is not the user's, and
// a save under way leaves no part file. Each row runs in a process of its own (the break is for
// good) on the X server on-desktop.sh started; the break is the connection's socket shut, as a
// dead server's leaves it.
#include "platform/files/replacing_file.h"
#include "platform/files/temporary_folder.h"
#include "platform/windows/display_loss.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <xcb/xcb.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The connection as the toolkit finds it once its server has gone: the next read fails.
void BreakConnection(xcb_connection_t* connection)
{
    ::shutdown(xcb_get_file_descriptor(connection), SHUT_RDWR);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// What the toolkit says of a failed request, in its platform's category; and of a window's icon
// too long for the connection's longest request, in none (a dead connection's longest is 0).
void SayToolkitWords(bool in_category)
{
    static const QLoggingCategory category("qt.qpa.xcb");
    if (in_category)
        qCWarning(category, "xcb_shm_create_segment() failed for size 691200");
    else
        qWarning("Ignoring window icon: Size 1026 exceeds maximum xcb request length 0.");
}

struct Row {
    const char* name;
    bool in_category;
    bool words_before_break;  // else after it
    const char* told;         // all the standard error holds at the end
};

class DisplayLossWords : public testing::TestWithParam<Row> {};

TEST_P(DisplayLossWords, OnlyTheReportTellsTheEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NE(Connection(), nullptr) << "runs on X (on-desktop.sh)";
    const Row& row = GetParam();
    EXPECT_EXIT(
        {
            platform::EndWhenDisplayLost("lost");
            xcb_connection_t* connection = Connection();
            if (row.words_before_break)
                SayToolkitWords(row.in_category);
            BreakConnection(connection);
            if (!row.words_before_break)
                SayToolkitWords(row.in_category);
            // The toolkit finds the break in its event loop; a run it never ends says so.
            QTimer::singleShot(10000, [] { std::_Exit(3); });
            QGuiApplication::exec();
            std::_Exit(2);
        },
        testing::ExitedWithCode(1), testing::StrEq(row.told));
}

// The toolkit's exit handlers would tear down what it made for the display it has lost, and
// crash there: the run ends without any exit handler.
TEST(DisplayLossEnd, RunsNoExitHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NE(Connection(), nullptr) << "runs on X (on-desktop.sh)";
    EXPECT_EXIT(
        {
            platform::EndWhenDisplayLost("lost");
            std::atexit([] { std::fputs("an exit handler ran\n", stderr); });
            BreakConnection(Connection());
            QTimer::singleShot(10000, [] { std::_Exit(3); });
            QGuiApplication::exec();
            std::_Exit(2);
        },
        testing::ExitedWithCode(1), testing::StrEq("lost\n"));
}

namespace fs = std::filesystem;

// The folder of the saves: the same in the death test's process, which runs the test again from
// its start.
fs::path SavesFolder()
{
    if (const char* named = std::getenv("RIVOZOR_TEST_SAVES"))
        return named;
    std::string pattern = platform::TemporaryFolder() + "/rivozor-saves-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    setenv("RIVOZOR_TEST_SAVES", pattern.c_str(), 1);
    return pattern;
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Saves under way as the display goes, on a file system that makes no unnamed file (vfat, exFAT):
// each writes its part file beside the file it replaces, as far as a megabyte. The end removes
// them as a failed save does, and the earlier files stay.
TEST(DisplayLossEnd, RemovesThePartFilesOfSavesUnderWay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NE(Connection(), nullptr) << "runs on X (on-desktop.sh)";
    const fs::path folder = SavesFolder();
    ASSERT_FALSE(folder.empty());
    const std::set<std::string> saved = {"export.xlsx", "nvrconfig.dat"};
    for (const std::string& name : saved)
        std::ofstream(folder / name) << "earlier";
    EXPECT_EXIT(
        {
            platform::EndWhenDisplayLost("lost");
            platform::ReplacingFile::SetUnnamedFiles(false);
            platform::ReplacingFile saves[2];
            int i = 0;
            for (const std::string& name : saved) {
                std::FILE* out = saves[i++].open((folder / name).string(), platform::ReplacingFile::kAnyone);
                if (out == nullptr)
                    std::_Exit(4);
                const std::string block(4096, 'x');
                for (int blocks = 0; blocks < 256; ++blocks)
                    std::fwrite(block.data(), 1, block.size(), out);
                std::fflush(out);
            }
            if (Names(folder).size() != 2 * saved.size())
                std::_Exit(5);
            BreakConnection(Connection());
            QTimer::singleShot(10000, [] { std::_Exit(3); });
            QGuiApplication::exec();
            std::_Exit(2);
        },
        testing::ExitedWithCode(1), testing::StrEq("lost\n"));
    EXPECT_EQ(Names(folder), saved);
    for (const std::string& name : saved) {
        std::ifstream in(folder / name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier") << name;
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayLossWords,
    testing::Values(
        Row{"words_before_the_break", true, true, "qt.qpa.xcb: xcb_shm_create_segment() failed for size 691200\nlost\n"},
        Row{"words_after_the_break", true, false, "lost\n"},
        Row{"uncategorised_words_before_the_break", false, true,
            "Ignoring window icon: Size 1026 exceeds maximum xcb request length 0.\nlost\n"},
        Row{"uncategorised_words_after_the_break", false, false, "lost\n"}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
