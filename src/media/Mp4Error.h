#pragma once

#include <cstdint>

// Results of the MP4 library: 0 is success, failures are negative.
namespace media::mp4err {

constexpr int32_t kOk = 0;
constexpr int32_t kFailed = -1;
constexpr int32_t kAlreadyOpen = -10;
constexpr int32_t kCannotOpen = -11;
constexpr int32_t kNotOpen = -12;
constexpr int32_t kEmptyChild = -13;
constexpr int32_t kEmptyProperty = -14;
constexpr int32_t kShortWrite = -15;
constexpr int32_t kBadChildSize = -16;
constexpr int32_t kNoFile = -17;
constexpr int32_t kExists = -18;

}  // namespace media::mp4err
