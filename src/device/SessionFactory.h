#pragma once

namespace device {

class ServerBase;

// Makes the session of a server type (a device::Family); a type with no
// session of its own gives nothing.
class SessionFactory {
 public:
  // A new session (owned by the caller), or null for a type without one.
  static ServerBase* create(int serverType);
};

}  // namespace device
