#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace media {

// The durations of a recording's samples from the timestamps the device
// gave them, such that the decode times rise strictly and a clip lasts as
// long as its pictures, whatever the device clock did:
// - a step from one sample to the next that does not go forward (the clock
//   went back, or repeated a stamp), or that goes beyond the longest frame
//   step (the clock was set forward), counts as the previous sample's
//   duration, the stream's frame interval where there is none;
// - within each run of samples whose pictures are shown in another order
//   than decoded, the stamps are taken sorted: a camera that stamps B
//   pictures with their presentation times sends them back and forth, and
//   their decode times are those stamps in rising order;
// - the last sample lasts as long as the one before it (a lone sample the
//   frame interval).
// Every other step, variable intervals too, stays as the device sent it.
class SampleTimes
{
public:
    using Runs = std::vector<std::pair<size_t, size_t>>;  // [begin, end) sample indexes

    // stamps: each sample's timestamp, in decode order; longestStep and
    // frameInterval in the same units (a frameInterval of 0 counts as 1).
    static std::vector<uint64_t> Durations(std::vector<int64_t> stamps, const Runs& reordered, uint64_t longestStep,
                                           uint64_t frameInterval);
    // The duration the step from one sample's stamp to the next gives the
    // first of them: the step where it is a frame interval, else previous
    // (the duration before it, or the frame interval).
    static uint64_t Duration(int64_t step, uint64_t previous, uint64_t longestStep);
};

}  // namespace media
