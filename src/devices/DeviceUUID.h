#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The device UUID text: the 16 bytes of a fresh UUID, each printed as an
// unsigned decimal number without padding or separators (16 to 48 digits).
// It names a device everywhere in the client and the folders of its
// recordings and snapshots.
class DeviceUUID {
 public:
  static QString generate();
  static QString fromBytes(const std::array<uint8_t, 16>& bytes);
  // 1 to 48 ASCII digits: safe as a folder name and a lookup key.
  static bool isValid(const QString& text);
};
