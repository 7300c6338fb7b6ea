/*
 * Checks the small file that keeps the chosen language as "LANGID=" and a decimal number, through
 * its wide and narrow readers and writers. The first tests fix the exact bytes written and what
 * the reader accepts around the key. The others look at the folder as well as the file: a save
 * must replace the old choice whole or leave it alone, and leave no partial file beside it, even
 * when several threads save at once. Every test works in its own temporary folder.
 */
#include "LangIdFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

TEST(LangIdFile, WritesExactlyTheKeyAndTheNumber)
{
    vudo::test::TempFolder folder;
    ASSERT_TRUE(WriteLangIdFileW(folder.wide("LangID.ini").c_str(), 2052));
    EXPECT_EQ(folder.read("LangID.ini"), "LANGID=2052");
    int id = 0;
    ASSERT_TRUE(ReadLangIdFileW(folder.wide("LangID.ini").c_str(), &id));
    EXPECT_EQ(id, 2052);
    // The shorter path type must reach the same file, and the second save must replace the first
    // instead of adding to it.
    ASSERT_TRUE(WriteLangIdFileA(folder.path("LangID.ini").c_str(), 1033));
    EXPECT_EQ(folder.read("LangID.ini"), "LANGID=1033");
}

TEST(LangIdFile, ReadsWhatFollowsTheFirstKey)
{
    struct Case {
        std::string content;
        bool reads;
        int id;
    };
    // The key is searched for as bytes anywhere in the content, so a section line or a UTF-8
    // marker before it does no harm, while UTF-16 text does not match because of the zero bytes
    // between its letters. What follows is read as a number: "x" gives 0, and 4294967295 wraps to
    // -1 in 32 bits. At least one byte must follow the key, so "LANGID=" fails where "LANGID=\n"
    // reads 0. Strings with zero bytes are given their length, or they would end at the first one.
    const Case cases[] = {
        {"LANGID=2052", true, 2052},
        {"[main]\r\nLANGID=1033\r\n", true, 1033},
        {"\xEF\xBB\xBFLANGID=2052", true, 2052},
        {"LANGID= 2052", true, 2052},
        {"LANGID=2052\r\nLANGID=1033", true, 2052},
        {"LANGID=\n", true, 0},
        {"LANGID=x", true, 0},
        {"LANGID=4294967295", true, -1},
        {std::string("LANGID=2\0" "052", 12), true, 2},
        {"LANGID=", false, 0},
        {"", false, 0},
        {"langid=2052", false, 0},
        {"LANG=2052", false, 0},
        {std::string("L\0A\0N\0G\0I\0D\0=\0" "2\0" "0\0" "5\0" "2\0", 22), false, 0},
    };
    for (const Case& c : cases) {
        vudo::test::TempFolder folder;
        folder.write("LangID.ini", c.content);
        // No case expects 77, so a reader that reports success without storing an id shows.
        int id = 77;
        EXPECT_EQ(ReadLangIdFileW(folder.wide("LangID.ini").c_str(), &id), c.reads) << c.content;
        if (c.reads) {
            EXPECT_EQ(id, c.id) << c.content;
        }
    }
}

TEST(LangIdFile, RefusesMissingFilesAndNullArguments)
{
    vudo::test::TempFolder folder;
    int id = 0;
    EXPECT_FALSE(ReadLangIdFileW(folder.wide("none.ini").c_str(), &id));
    EXPECT_FALSE(ReadLangIdFileW(nullptr, &id));
    folder.write("LangID.ini", "LANGID=2052");
    EXPECT_FALSE(ReadLangIdFileW(folder.wide("LangID.ini").c_str(), nullptr));
    EXPECT_FALSE(ReadLangIdFileA(nullptr, &id));
    EXPECT_FALSE(WriteLangIdFileW(nullptr, 2052));
}

// The names in the folder, sorted.
std::vector<std::string> Names(const vudo::test::TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives the names in no set order, and the callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LangIdFile, AFailedWriteIsToldAndLeavesNothingBeside)
{
    vudo::test::TempFolder folder;
    // A folder stands where the choice goes: the new file is written but cannot replace it.
    std::filesystem::create_directory(folder.path("LangID.ini"));
    // A file inside lets the test see that the folder in the way was neither removed nor emptied.
    folder.write("LangID.ini/x", "kept");
    EXPECT_FALSE(WriteLangIdFileW(folder.wide("LangID.ini").c_str(), 1033));
    // Clearing away the partial file comes after the failure, so this also shows that errno still
    // holds the first cause when the call returns.
    EXPECT_EQ(errno, EISDIR) << "errno tells why";
    EXPECT_EQ(folder.read("LangID.ini/x"), "kept");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"LangID.ini"}) << "no partial file left beside it";
    // A missing folder is an error and is not made on the way.
    EXPECT_FALSE(WriteLangIdFileW(folder.wide("missing\\LangID.ini").c_str(), 1033));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(folder.path("missing")));
}

// Copies of the program saving their choices at the same moment, as two copies started
// together do: rounds of 2 to 8 saves of different choices at once, while another thread
// reads the file as a starting copy would. Every save is stored (the race is no failure),
// the file is always one whole choice, after a round one of that round's, and nothing is
// left beside it. The choices differ in length, so that a file written over by two saves
// shows.
TEST(LangIdFile, SavesAtOnceEachReplaceTheChoiceWhole)
{
    // Eight choices for at most eight threads: the index (round + i) % 8 gives each thread of a
    // round a different one, so the content names its writer.
    constexpr unsigned kChoices[] = {1033, 2052, 1, 65535, 31, 1028, 9, 12345};
    constexpr int kRounds = 16;
    vudo::test::TempFolder folder;
    const std::wstring path = folder.wide("LangID.ini");
    const auto content = [](unsigned id) { return "LANGID=" + std::to_string(id); };
    std::set<std::string> whole;
    for (unsigned id : kChoices)
        whole.insert(content(id));
    // Written before the reader starts, so that an empty or missing file during the rounds is a
    // broken read and not just an early one.
    folder.write("LangID.ini", content(kChoices[0]));

    std::atomic<bool> saving{true};
    std::atomic<int> reads{0};
    std::mutex seen_lock;
    std::set<std::string> broken_reads;
    std::thread reader([&] {
        // Reads without pause, to catch the moment between two states of the file. The set of
        // whole contents is complete before this thread starts and is not changed afterwards, so
        // it needs no lock.
        while (saving) {
            std::string read = folder.read("LangID.ini");
            ++reads;
            if (whole.count(read) == 0) {
                const std::lock_guard<std::mutex> hold(seen_lock);
                broken_reads.insert(read.empty() ? "(empty or missing)" : read);
            }
        }
    });

    int saves = 0;
    std::vector<std::string> told_failed;
    std::vector<std::string> lost_rounds;
    std::set<std::string> left_beside;
    for (int round = 0; round < kRounds; ++round) {
        // Goes 2, 3, up to 8 and starts again at 2: round 6 has eight threads, round 7 two. The 16
        // rounds make 75 saves.
        const int at_once = 2 + round % 7;
        // Holds the threads until all of the round have arrived; without it the first could finish
        // its save before the last was started.
        std::latch start(at_once);
        // Each thread writes just its own element. The flags are int because elements of
        // std::vector<bool> share bytes, and writing neighbours from two threads would be a data
        // race.
        std::vector<int> stored(at_once, 0), error(at_once, 0);
        std::vector<std::thread> copies;
        for (int i = 0; i < at_once; ++i) {
            // The index is copied, since the loop goes on changing it; the rest may be taken by
            // reference because the threads are joined before the round ends.
            copies.emplace_back([&, i] {
                start.arrive_and_wait();
                stored[i] = WriteLangIdFileW(path.c_str(), kChoices[(round + i) % std::size(kChoices)]) ? 1 : 0;
                // errno belongs to the thread, so it has to be saved here and not after the join.
                error[i] = errno;
            });
        }
        for (std::thread& copy : copies)
            copy.join();
        std::set<std::string> told_stored;
        for (int i = 0; i < at_once; ++i) {
            const unsigned id = kChoices[(round + i) % std::size(kChoices)];
            ++saves;
            if (stored[i] != 0)
                told_stored.insert(content(id));
            else
                told_failed.push_back("round " + std::to_string(round) + ": " + std::to_string(id) + " told failed (" +
                                      std::strerror(error[i]) + ")");
        }
        const std::string after = folder.read("LangID.ini");
        // Which save came last is not known, so any choice of this round that was told stored is
        // accepted, but not one of an earlier round.
        if (told_stored.count(after) == 0)
            lost_rounds.push_back("round " + std::to_string(round) + ": the file holds \"" + after +
                                  "\", no choice told stored");
        for (const std::string& name : Names(folder)) {
            if (name != "LangID.ini")
                left_beside.insert(name);
        }
    }
    // The reader loops until this is cleared, so it must come before the join.
    saving = false;
    reader.join();

    // The text after a check is built when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(told_failed.empty()) << told_failed.size() << " of " << saves << " saves told failed, e.g. "
                                     << told_failed.front();
    EXPECT_TRUE(lost_rounds.empty()) << lost_rounds.size() << " of " << kRounds << " rounds, e.g. "
                                     << lost_rounds.front();
    EXPECT_TRUE(broken_reads.empty()) << broken_reads.size() << " contents no choice has in " << reads
                                      << " reads, e.g. " << *broken_reads.begin();
    EXPECT_TRUE(left_beside.empty()) << "left beside the choice: " << *left_beside.begin();
    // Stored as any file the program writes, readable by whoever could read it before.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(folder.path("LangID.ini")).permissions()), 0666 & ~mask);
}

TEST(LangIdFile, PathsMayUseBackslashes)
{
    vudo::test::TempFolder folder;
    std::filesystem::create_directory(folder.path("RivozorCfg"));
    const std::wstring path = folder.wide() + L"\\RivozorCfg\\LangID.ini";
    ASSERT_TRUE(WriteLangIdFileW(path.c_str(), 2052));
    EXPECT_EQ(folder.read("RivozorCfg/LangID.ini"), "LANGID=2052");
}

} // namespace
