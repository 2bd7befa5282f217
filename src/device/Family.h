#pragma once

#include <cstdint>

namespace device {

// The device families, numbered by the server type a device's port discovery
// reply gives; 0 while it is not known.
struct Family {
  enum ServerType : int32_t {
    kPcDvr = 4,
    kDvr2 = 5,
    kRov3 = 6,
    kIpCamera = 7,
  };
  // A family the client has a session for.
  static constexpr bool known(int32_t serverType) { return serverType >= kPcDvr && serverType <= kIpCamera; }
};

}  // namespace device
