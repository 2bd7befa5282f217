#include "SampleTimes.h"

#include <algorithm>

namespace media {

std::vector<uint64_t> SampleTimes::Durations(std::vector<int64_t> stamps, const Runs& reordered, uint64_t longestStep,
                                             uint64_t frameInterval)
{
    for (const auto& [begin, end] : reordered)
        if (begin < end && end <= stamps.size())
            std::sort(stamps.begin() + long(begin), stamps.begin() + long(end));
    std::vector<uint64_t> durations(stamps.size());
    uint64_t previous = std::max<uint64_t>(frameInterval, 1);
    for (size_t k = 0; k + 1 < stamps.size(); ++k) {
        // Wrapping arithmetic: the stamps are the device's as they are.
        previous = Duration(int64_t(uint64_t(stamps[k + 1]) - uint64_t(stamps[k])), previous, longestStep);
        durations[k] = previous;
    }
    if (!durations.empty())
        durations.back() = previous;
    return durations;
}

uint64_t SampleTimes::Duration(int64_t step, uint64_t previous, uint64_t longestStep)
{
    return step > 0 && uint64_t(step) <= longestStep ? uint64_t(step) : previous;
}

}  // namespace media
