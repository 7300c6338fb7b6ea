// A directory-server list and time-zone texts far longer than any the program ships, loaded
// by the real loaders at two sizes, one four times the other. What each load costs is counted
// as it reads, so the test holds on a loaded machine as on an idle one: each file is read
// once, each character searched once for a line's end, and the memory held does not grow with
// the file. A load that copied the whole file, read it again for each value or searched the
// rest of a long line from each piece fails here.
#include "CDServer.h"
#include "CTimeZoneCtrl.h"
#include "ReadCosts.h"
#include "TempFolder.h"

#include "platform/files/file_problems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shelltest::ReadCosts;
using vudo::test::TempFolder;

constexpr size_t kKiB = 1u << 10;

// A list of that size: a lying count, three servers, then comment lines.
std::string DServerList(size_t size)
{
    std::string list = "[main]\nservernum=4000000000\n";
    for (int i = 1; i <= 3; ++i)
        list += "[server_" + std::to_string(i) + "]\nurl=127.0.0." + std::to_string(i) + "\nname=s" +
                std::to_string(i) + "\n";
    const std::string filler = "; " + std::string(60, 'x') + "\n";
    while (list.size() + filler.size() <= size)
        list += filler;
    return list;
}

// Texts of that size: one text line, then one run without a line feed.
std::string TimeZoneTexts(size_t size)
{
    std::string texts("\xFF\xFE" "E\0u\0r\0o\0p\0e\0=\0=\0E\0u\0r\0o\0p\0a\0\r\0\n\0", 34);
    while (texts.size() + 2 <= size) {
        texts.push_back(texts.size() % 1024 == 2 ? '=' : 'x');
        texts.push_back('\0');
    }
    return texts;
}

struct Load {
    platform::TextReadCost cost;
    size_t size;
};

void ExpectLinear(const Load& small, const Load& large)
{
    for (const Load& load : {small, large}) {
        SCOPED_TRACE(load.size);
        EXPECT_EQ(load.cost.bytes_read, load.size);
        EXPECT_GT(load.cost.chars_decoded, 0u);
        EXPECT_EQ(load.cost.chars_scanned, load.cost.chars_decoded);
        // What is held does not grow with the file: less than the smaller file, for both.
        EXPECT_LT(load.cost.largest_held, small.size);
    }
}

class LongFiles : public testing::Test {
protected:
    void SetUp() override { platform::ForgetFileProblems(); }
    void TearDown() override { platform::ForgetFileProblems(); }

    TempFolder program;
    ReadCosts costs;
};

TEST_F(LongFiles, ADirectoryServerListIsReadOnceInOnePass)
{
    std::filesystem::create_directories(program.path("DServer"));
    std::vector<Load> loads;
    for (const size_t size : {512 * kKiB, 2048 * kKiB}) {
        const std::string name = "DServer/list-" + std::to_string(size) + ".ini";
        program.write(name, DServerList(size));
        program.write("DServer/DServer.xml", "<lan><language id=\"9\" name=\"list-" + std::to_string(size) +
                                                 ".ini\"/></lan>");
        std::vector<std::wstring> names;
        CDServer(program.wide(), 9).GetNames(names);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"s1", L"s2", L"s3"}));
        loads.push_back({costs.Only(program.path(name).string()), std::filesystem::file_size(program.path(name))});
    }
    ExpectLinear(loads[0], loads[1]);
    EXPECT_EQ(platform::ReportedFileProblems().size(), 2u);  // the lying count, in each list
}

TEST_F(LongFiles, TimeZoneTextsWithALongRunAreReadOnceInOnePass)
{
    std::filesystem::create_directories(program.path("NVRTimeZones/DefSrvSysVersion"));
    std::vector<Load> loads;
    for (const size_t size : {512 * kKiB, 2048 * kKiB}) {
        const std::string name = "NVRTimeZones/texts-" + std::to_string(size) + ".txt";
        program.write(name, TimeZoneTexts(size));
        program.write("NVRTimeZones/timezone.xml", "<lan><language id=\"9\" name=\"texts-" + std::to_string(size) +
                                                       ".txt\"/></lan>");
        CTimeZoneCtrl zones(program.path().string(), 9);
        zones.SetLanguage("");
        EXPECT_EQ(zones.Translate("Europe"), "Europa");
        loads.push_back({costs.Only(program.path(name).string()), std::filesystem::file_size(program.path(name))});
    }
    ExpectLinear(loads[0], loads[1]);
    EXPECT_EQ(platform::ReportedFileProblems().size(), 2u);  // the long run, in each file
}

}  // namespace
