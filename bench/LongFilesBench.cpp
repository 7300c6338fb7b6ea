// Files far larger than any the program ships, as a careless copy or a broken disk leaves
// them: each load must grow with the file's size, never with its square. Run with 8 and
// 64 MiB; the 64 MiB load takes at most eight times the 8 MiB one, as the last lines say.
#include <benchmark/benchmark.h>

#include "CDServer.h"
#include "CTimeZoneCtrl.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr size_t kMiB = 1u << 20;

// A folder of the bench's own for one load, removed after it: its files take hundreds of MiB.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) : m_path(fs::temp_directory_path() / ("rivozor-long-files-" + name))
    {
        fs::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A directory-server list of that size: a lying count, three servers, then comment lines.
void WriteDServerFiles(const fs::path& folder, size_t mebibytes)
{
    Write(folder / "DServer" / "DServer.xml", "<lan><language id=\"9\" name=\"list.ini\"/></lan>");
    std::string list = "[main]\nservernum=4000000000\n";
    for (int i = 1; i <= 3; ++i)
        list += "[server_" + std::to_string(i) + "]\nurl=127.0.0." + std::to_string(i) + "\nname=s" +
                std::to_string(i) + "\n";
    const std::string filler = "; " + std::string(60, 'x') + "\n";
    while (list.size() + filler.size() <= mebibytes * kMiB)
        list += filler;
    Write(folder / "DServer" / "list.ini", list);
}

void DServerList(benchmark::State& state)
{
    const ScratchFolder folder("dserver-" + std::to_string(state.range(0)));
    WriteDServerFiles(folder.path(), static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::wstring> names;
        CDServer(folder.path().wstring(), 9).GetNames(names);
        benchmark::DoNotOptimize(names.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * static_cast<int64_t>(kMiB));
}
BENCHMARK(DServerList)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(3);

// Time-zone texts of that size in one run without a line feed.
void WriteTimeZoneFiles(const fs::path& folder, size_t mebibytes)
{
    Write(folder / "NVRTimeZones" / "timezone.xml", "<lan><language id=\"9\" name=\"texts.txt\"/></lan>");
    fs::create_directories(folder / "NVRTimeZones" / "DefSrvSysVersion");
    std::string texts = "\xFF\xFE";
    texts.reserve(mebibytes * kMiB);
    while (texts.size() + 2 <= mebibytes * kMiB) {
        texts.push_back(texts.size() % 1024 == 2 ? '=' : 'x');
        texts.push_back('\0');
    }
    Write(folder / "NVRTimeZones" / "texts.txt", texts);
}

void TimeZoneTexts(benchmark::State& state)
{
    const ScratchFolder folder("timezone-" + std::to_string(state.range(0)));
    WriteTimeZoneFiles(folder.path(), static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        CTimeZoneCtrl zones(folder.path().string(), 9);
        zones.SetLanguage("");
        benchmark::DoNotOptimize(zones.Translate("x"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * static_cast<int64_t>(kMiB));
}
BENCHMARK(TimeZoneTexts)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(3);

// The console's table, then for each load how much longer the 64 MiB file took than the 8 MiB one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the figures are read by eye or by a script, often from a log.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.run_name.function_name][run.run_name.args] = {run.GetAdjustedRealTime(),
                                                                           run.GetAdjustedCPUTime()};
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, sizes] : m_times) {
            const auto small = sizes.find("8");
            const auto large = sizes.find("64");
            if (small == sizes.end() || large == sizes.end())
                continue;
            GetOutputStream() << name << ": 64 MiB / 8 MiB = " << large->second.first / small->second.first
                              << " (time), " << large->second.second / small->second.second << " (CPU)\n";
        }
    }

private:
    std::map<std::string, std::map<std::string, std::pair<double, double>>> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
