/*
 * Makes and caches ffmpeg fixtures beside the executable, and turns measured medians into printed
 * ratios. The cache is looked up by name alone, so changed ffmpeg arguments need a new name or the
 * old file is read again.
 */
#include "BenchSupport.h"

#include "MedianReporter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace mediabench {
namespace {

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
        // ffmpeg writes to a name of this process's own and the result is renamed only on success,
        // so a failed run leaves nothing under the cached name.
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
    benchsupport::MedianReporter reporter;
    if (!benchsupport::RunRepeated(argc, argv, 7, reporter))
        return 1;
    for (const Ratio& r : ratios) {
        const double a = reporter.RealTime(r.ours), b = reporter.RealTime(r.peer);
        if (a <= 0 || b <= 0)
            continue;
        // These are times, so a ratio below 1 means ours is faster: 50 against 100 prints 0.50.
        std::printf("ratio %s / %s = %.2f (%s)\n", r.ours.c_str(), r.peer.c_str(), a / b, r.note.c_str());
    }
    return 0;
}

}  // namespace mediabench
