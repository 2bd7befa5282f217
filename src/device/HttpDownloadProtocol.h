#pragma once

namespace device {

// What a port-discovery request reports to its owner, on the main thread.
class HTTP_DOWNLOAD_PROTOCOL {
 public:
  virtual ~HTTP_DOWNLOAD_PROTOCOL() = default;
  virtual void Download_Failed() {}
  // The device's address names no host; by default an ordinary failure.
  virtual void Download_HostNotFound() { Download_Failed(); }
  virtual void Download_Succeed(int /*dataPort*/, int /*cmdPort*/, int /*serverType*/) {}
};

}  // namespace device
