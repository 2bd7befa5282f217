#pragma once

#include <functional>
#include <memory>

namespace device {

class ServerBase;

// Makes the session of a server type (a device::Family).
// The families register their makers here; a type without one gives nothing.
class SessionFactory {
 public:
  using Maker = std::function<ServerBase*()>;

  // A new session (owned by the caller), or null for a type without a maker.
  static ServerBase* create(int serverType);
  static void registerMaker(int serverType, Maker maker);
};

}  // namespace device
