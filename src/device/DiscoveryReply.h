#pragma once

#include <QString>

namespace device {

// The device's answer to port discovery: lines of key=value.
struct DiscoveryReply {
  int dataPort = 0;
  int cmdPort = 0;
  int serverType = 0;

  // "DataPort=" (or "NetPort=" without it), "CmdPort=" and "ServerType=",
  // each found anywhere in the text, its value read as a decimal integer up to
  // the first non-digit; a missing key gives 0.
  static DiscoveryReply parse(const QString& text);
};

}  // namespace device
