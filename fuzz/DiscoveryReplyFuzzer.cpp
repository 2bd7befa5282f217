// Feeds arbitrary bytes as a device's answer to port discovery, as text the
// way the connection reads it.
#include "device/DiscoveryReply.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const device::DiscoveryReply reply = device::DiscoveryReply::parse(text);
  // The same text reads the same way twice.
  const device::DiscoveryReply again = device::DiscoveryReply::parse(text);
  if (reply.dataPort != again.dataPort || reply.cmdPort != again.cmdPort || reply.serverType != again.serverType)
    __builtin_trap();
  return 0;
}
