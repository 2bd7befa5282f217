// The durations a recording's samples get from the device's timestamps:
// decode times rise strictly and a clip lasts as long as its pictures,
// whatever the device clock does; intervals a stream really has stay.
#include "media/FrameSteps.h"
#include "media/SampleTimes.h"

#include <gtest/gtest.h>

using media::SampleTimes;

namespace {

constexpr uint64_t kLongest = uint64_t(media::kLongestFrameStepMicros) / 1000;  // ms
constexpr uint64_t kShortest = uint64_t(media::kShortestFrameStepMicros) / 1000;
// I P B B P B B P B B: the pictures' places in the shown order, in decode order.
const std::vector<int64_t> kShownPlaces = {0, 3, 1, 2, 6, 4, 5, 9, 7, 8};

std::vector<int64_t> Every40From(int64_t first, size_t count)
{
    std::vector<int64_t> stamps(count);
    for (size_t i = 0; i < count; ++i)
        stamps[i] = first + 40 * int64_t(i);
    return stamps;
}

}  // namespace

TEST(SampleTimes, DurationsFollowTheStreamNotTheClock)
{
    struct Case
    {
        const char* name;
        std::vector<int64_t> stamps;
        SampleTimes::Runs reordered;
        uint64_t frameInterval;
        std::vector<uint64_t> durations;
        std::vector<int64_t> orders = kShownPlaces;
    };
    const std::vector<Case> cases = {
        {"steady", Every40From(1000, 4), {}, 0, {40, 40, 40, 40}},
        {"the clock steps forward an hour", {1000, 1040, 3'601'080, 3'601'120}, {}, 0, {40, 40, 40, 40}},
        {"a step at the longest frame step stays", {1000, 1040, 1040 + int64_t(kLongest), 1080 + int64_t(kLongest)},
         {}, 0, {40, kLongest, 40, 40}},
        {"a step just past it is a break", {1000, 1040, 1041 + int64_t(kLongest)}, {}, 0, {40, 40, 40}},
        {"the clock steps back two seconds", {5000, 5040, 3080, 3120}, {}, 0, {40, 40, 40, 40}},
        {"a stamp repeated", {1000, 1040, 1040, 1080}, {}, 0, {40, 40, 40, 40}},
        {"a jump before any step: the frame interval", {1000, 9000, 9040}, {}, 33, {33, 40, 40}},
        {"a step back before any step: the frame interval", {1000, 500, 540}, {}, 25, {25, 40, 40}},
        {"a clock starting at 0", Every40From(0, 3), {}, 0, {40, 40, 40}},
        {"a lone sample lasts the frame interval", {0}, {}, 40, {40}},
        // I P B B P B B stamped with their presentation times, in decode order.
        {"B pictures stamped with presentation times", {0, 120, 40, 80, 240, 160, 200}, {{0, 7}}, 40,
         {40, 40, 40, 40, 40, 40, 40}},
        {"two groups, each sorted on its own", {0, 120, 40, 80, 280, 400, 320, 360}, {{0, 4}, {4, 8}}, 40,
         {40, 40, 40, 160, 40, 40, 40, 40}, {0, 3, 1, 2, 0, 3, 1, 2}},
        // Stamps in decode order, the clock set back inside the group.
        {"a step back of a second inside a group in decode order", {1000, 1040, 1080, 1120, 160, 200, 240},
         {{0, 7}}, 40, {40, 40, 40, 40, 40, 40, 40}},
        {"a step back of half a second inside a group in decode order", {500, 540, 580, 620, 160, 200, 240, 280},
         {{0, 8}}, 40, {40, 40, 40, 40, 40, 40, 40, 40}},
        {"a step back of one picture inside a group in decode order", {0, 40, 80, 80, 120, 160, 200}, {{0, 7}}, 40,
         {40, 40, 40, 40, 40, 40, 40}},
        {"presentation times with the clock set back inside the group", {2000, 2120, 2040, 2080, 240, 160, 200},
         {{0, 7}}, 40, {40, 40, 40, 40, 40, 40, 40}},
        // A clock that counts milliseconds in a microsecond field, read in milliseconds.
        {"steps under the shortest frame step keep the frame interval", {1000, 1000, 1001, 1001, 1001, 1002}, {}, 40,
         {40, 40, 40, 40, 40, 40}},
        {"a step under the shortest keeps the interval before", {0, 40, 39 + int64_t(kShortest), 100}, {}, 25,
         {40, 40, 61 - uint64_t(kShortest), 61 - uint64_t(kShortest)}},
        {"a step at the shortest stays", {0, int64_t(kShortest), 40}, {}, 25,
         {kShortest, 40 - kShortest, 40 - kShortest}},
        {"stamps in decode order are kept in a reordered group", Every40From(0, 4), {{0, 4}}, 40, {40, 40, 40, 40}},
        {"variable intervals from 20 to 100 ms stay as sent", {0, 20, 120, 150, 230, 250, 350}, {}, 40,
         {20, 100, 30, 80, 20, 100, 100}},
        {"no sample", {}, {}, 40, {}},
    };
    for (const Case& c : cases) {
        const std::vector<uint64_t> got =
            SampleTimes::Durations(c.stamps, c.reordered, c.orders, {kShortest, kLongest}, c.frameInterval);
        EXPECT_EQ(got, c.durations) << c.name;
        for (uint64_t d : got)
            EXPECT_GT(d, 0u) << c.name << ": decode times rise strictly";
    }
}
