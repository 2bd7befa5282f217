#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace playback {

// One user connected to the device, from the online-user reply: a count n
// at offset 0, then n records of equal size from offset 4, of which the
// first 48 bytes are read (8 unread, the client address, a 36-byte name).
struct _online_user_info {
  static constexpr size_t kCountSize = 4;
  static constexpr size_t kReadSize = 48;
  static constexpr size_t kAddressOffset = 8;
  static constexpr size_t kNameOffset = 12;
  static constexpr size_t kNameWidth = 36;

  uint32_t clientAddress = 0;  // wire byte order, first byte lowest
  QString userName;            // empty when the name is not valid UTF-8

  // The records of a reply, read only inside its bytes: none for a reply
  // under 4 bytes or a count of 0; a record is (length - 4) / n bytes when
  // that is at least 48, else 48; only records lying wholly inside the reply
  // are read, never more than n.
  static std::vector<_online_user_info> decodeReply(std::span<const uint8_t> reply);
  // The record size the reply's count implies (0 when there are no records).
  static size_t recordSize(size_t replyLength, uint32_t count);
  // One record of at least kReadSize bytes.
  static _online_user_info decode(std::span<const uint8_t> record);
};

}  // namespace playback
