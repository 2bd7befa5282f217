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
//   went back, or repeated a stamp), that is shorter than the shortest frame
//   step (a clock counting in a coarser unit than it claims), or that goes
//   beyond the longest frame step (the clock was set forward), counts as the
//   previous sample's duration, the stream's frame interval where there is
//   none;
// - within each run of samples whose pictures are shown in another order
//   than decoded, the stamps are taken sorted where they are the pictures'
//   presentation times: a camera that stamps B pictures so sends them back
//   and forth, and their decode times are those stamps in rising order.
//   Stamps that follow the decode order are kept as they are, a clock step
//   among them included, which the step rules above then take;
// - the last sample lasts as long as the one before it (a lone sample the
//   frame interval).
// Every other step, variable intervals too, stays as the device sent it.
class SampleTimes
{
public:
    using Runs = std::vector<std::pair<size_t, size_t>>;  // [begin, end) sample indexes

    // The steps that are frame intervals, in the stamps' units.
    struct StepBounds
    {
        uint64_t shortest = 1;
        uint64_t longest = 0;
    };

    // stamps: each sample's timestamp, in decode order; orders: each
    // sample's place in the shown order (its picture order count), read
    // within the reordered runs only; frameInterval in the stamps' units (0
    // counts as 1).
    static std::vector<uint64_t> Durations(std::vector<int64_t> stamps, const Runs& reordered,
                                           const std::vector<int64_t>& orders, StepBounds steps,
                                           uint64_t frameInterval);
    // The duration the step from one sample's stamp to the next gives the
    // first of them: the step where it is a frame interval, else previous
    // (the duration before it, or the frame interval).
    static uint64_t Duration(int64_t step, uint64_t previous, StepBounds steps);

private:
    // Whether the stamps of samples [begin, end) rise more closely in the
    // order the pictures are shown than in the order they are decoded.
    static bool StampedAsShown(const std::vector<int64_t>& stamps, size_t begin, size_t end,
                               const std::vector<int64_t>& orders);
};

}  // namespace media
