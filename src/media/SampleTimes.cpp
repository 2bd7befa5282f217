#include "SampleTimes.h"

#include <algorithm>
#include <numeric>

namespace media {
namespace {

// The steps between successive stamps, taken in the order of indexes, that
// do not go forward.
size_t StepsBack(const std::vector<int64_t>& stamps, const std::vector<size_t>& indexes)
{
    size_t back = 0;
    for (size_t k = 0; k + 1 < indexes.size(); ++k)
        back += stamps[indexes[k + 1]] <= stamps[indexes[k]];
    return back;
}

}  // namespace

std::vector<uint64_t> SampleTimes::Durations(std::vector<int64_t> stamps, const Runs& reordered,
                                             const std::vector<int64_t>& orders, StepBounds steps,
                                             uint64_t frameInterval)
{
    for (const auto& [begin, end] : reordered)
        if (begin < end && end <= stamps.size() && end <= orders.size() && StampedAsShown(stamps, begin, end, orders))
            std::sort(stamps.begin() + long(begin), stamps.begin() + long(end));
    std::vector<uint64_t> durations(stamps.size());
    uint64_t previous = std::max<uint64_t>(frameInterval, 1);
    for (size_t k = 0; k + 1 < stamps.size(); ++k) {
        // Wrapping arithmetic: the stamps are the device's as they are.
        previous = Duration(int64_t(uint64_t(stamps[k + 1]) - uint64_t(stamps[k])), previous, steps);
        durations[k] = previous;
    }
    if (!durations.empty())
        durations.back() = previous;
    return durations;
}

uint64_t SampleTimes::Duration(int64_t step, uint64_t previous, StepBounds steps)
{
    return step > 0 && uint64_t(step) >= steps.shortest && uint64_t(step) <= steps.longest ? uint64_t(step)
                                                                                          : previous;
}

bool SampleTimes::StampedAsShown(const std::vector<int64_t>& stamps, size_t begin, size_t end,
                                 const std::vector<int64_t>& orders)
{
    std::vector<size_t> decoded(end - begin);
    std::iota(decoded.begin(), decoded.end(), begin);
    std::vector<size_t> shown = decoded;
    std::stable_sort(shown.begin(), shown.end(), [&orders](size_t a, size_t b) { return orders[a] < orders[b]; });
    // A clock step among stamps in decode order goes back once in decode
    // order and at least as often in the shown order; stamps of the shown
    // order go back at every picture shown before one decoded earlier.
    return StepsBack(stamps, shown) < StepsBack(stamps, decoded);
}

}  // namespace media
