// The time page's tables: loading Debian's zone.tab and iso3166.tab with the Simplified
// Chinese texts, and one search over the loaded tree (a copy of it, pruned).
#include <benchmark/benchmark.h>

#include "CTimeZoneCtrl.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A program folder holding the tables as the build ships them.
const std::string& ProgramFolder()
{
    static const std::string folder = [] {
        const fs::path root = fs::temp_directory_path() / "rivozor-tz-bench";
        const fs::path tables = root / "NVRTimeZones" / "DefSrvSysVersion";
        fs::create_directories(tables);
        for (const char* name : {"zone.tab", "iso3166.tab"})
            fs::copy_file(fs::path(TZDATA_DIR) / name, tables / name, fs::copy_options::overwrite_existing);
        for (const char* name : {"timezone.xml", "timezone_zh.txt"})
            fs::copy_file(fs::path(ZONES_DIR) / name, root / "NVRTimeZones" / name, fs::copy_options::overwrite_existing);
        return root.string();
    }();
    return folder;
}

void LoadTables(benchmark::State& state)
{
    for (auto _ : state) {
        CTimeZoneCtrl tables(ProgramFolder(), 2052);
        tables.SetLanguage("");
        benchmark::DoNotOptimize(tables.GetZoneTree().size());
    }
}
BENCHMARK(LoadTables)->Unit(benchmark::kMillisecond);

void SearchOnce(benchmark::State& state)
{
    CTimeZoneCtrl tables(ProgramFolder(), 2052);
    tables.SetLanguage("");
    for (auto _ : state)
        benchmark::DoNotOptimize(tables.Search("par").size());
}
BENCHMARK(SearchOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
