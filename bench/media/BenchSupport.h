#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// What the media benchmarks share: fixture data made by the ffmpeg command
// line (cached in the build folder), and a main that runs repetitions and
// prints each of our benchmarks' median time as a ratio to its peer's.
namespace mediabench {

// A file in the benchmark's own folder (never the working folder).
std::string WorkPath(const std::string& name);

// Output of an ffmpeg command, cached under the given name in the build folder.
std::vector<uint8_t> FfmpegOutput(const std::string& name, const std::string& arguments);

struct Ratio
{
    std::string ours, peer;
    std::string note;  // which code path ran
};

// Runs the benchmarks; then for each ratio prints "ratio <ours> / <peer> =
// x.xx (note)" from their median real times.
int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace mediabench
