#include "BenchSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace mediabench {
namespace {

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // The median of repetitions, or the single run when there is one.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && !medians.count(name))
                medians[name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> medians;
};

}  // namespace

std::string WorkPath(const std::string& name)
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto dir = error ? std::filesystem::temp_directory_path() : exe.parent_path();
    return (dir / ("media-bench-" + name)).string();
}

std::vector<uint8_t> FfmpegOutput(const std::string& name, const std::string& arguments)
{
    const std::string path = WorkPath(name);
    if (!std::filesystem::exists(path)) {
        const std::string temp = path + ".tmp" + std::to_string(getpid());
        const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " " + temp;
        if (std::system(command.c_str()) != 0)
            return {};
        std::filesystem::rename(temp, path);
    }
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    std::vector<char*> args(argv, argv + argc);
    bool repetitions = false;
    for (int i = 1; i < argc; ++i)
        repetitions = repetitions || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    static char defaultRepetitions[] = "--benchmark_repetitions=7";
    if (!repetitions)
        args.push_back(defaultRepetitions);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) {
        const auto a = reporter.medians.find(r.ours), b = reporter.medians.find(r.peer);
        if (a == reporter.medians.end() || b == reporter.medians.end() || b->second <= 0)
            continue;
        std::printf("ratio %s / %s = %.2f (%s)\n", r.ours.c_str(), r.peer.c_str(), a->second / b->second,
                    r.note.c_str());
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace mediabench
