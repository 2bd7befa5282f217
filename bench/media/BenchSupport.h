#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the media benchmarks share: fixture data made by the ffmpeg command
// line (cached in the build folder), and a main that runs repetitions and
// prints each of our benchmarks' median time as a ratio to its peer's.
namespace mediabench {

// A file in the benchmark's own folder (never the working folder).
std::string WorkPath(const std::string& name);

// Output of an ffmpeg command, cached under the given name in the build folder.
std::vector<uint8_t> FfmpegOutput(const std::string& name, const std::string& arguments);

// Runs the benchmarks; then for each pair (ours, peer) of benchmark names
// prints "ratio <ours> / <peer> = x.xx" from their median real times, with
// the note (which code path ran) after it.
int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs,
                  const std::string& note);

}  // namespace mediabench
