// The end of a run whose X connection breaks, told by the one line of its report: what the
// toolkit says before the break stays said, what it says after the break is not the user's.
// Each row runs in a process of its own (the break is for good) on the X server on-desktop.sh
// started; the break is the connection's socket shut, as a dead server's leaves it.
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
