/*
 * Splits an online-user reply into records by the size its count and length imply, then decodes
 * each inside its own slice.
 */
#include "playback/records/_online_user_info.h"

#include "device/codec/LittleEndian.h"

#include <QStringDecoder>

#include <algorithm>

namespace playback {

namespace {

// The text up to the first zero byte (the whole field without one), or an
// empty text when those bytes are not valid UTF-8.
QString strictUtf8(std::span<const uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  const QByteArrayView bytes(field.data(), end - field.begin());
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Assigning to a QString runs the conversion, so hasError means something only after this line.
  // Being stateless, the decoder reports a character cut off at the end as an error.
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return {};
  return text;
}

}  // namespace

size_t _online_user_info::recordSize(size_t replyLength, uint32_t count) {
  // This guards the division by count and the unsigned subtraction below.
  if (count == 0 || replyLength < kCountSize) return 0;
  const size_t even = (replyLength - kCountSize) / count;
  // With 100 bytes and a count of 3, 96 / 3 is 32, raised to 48; decodeReply then finds room for
  // two records.
  return std::max(even, kReadSize);
}

_online_user_info _online_user_info::decode(std::span<const uint8_t> record) {
  _online_user_info user;
  device::LittleEndian::readU32(record, kAddressOffset, user.clientAddress);
  if (record.size() >= kNameOffset + kNameWidth) user.userName = strictUtf8(record.subspan(kNameOffset, kNameWidth));
  return user;
}

std::vector<_online_user_info> _online_user_info::decodeReply(std::span<const uint8_t> reply) {
  std::vector<_online_user_info> users;
  uint32_t count = 0;
  if (!device::LittleEndian::readU32(reply, 0, count)) return users;
  const size_t size = recordSize(reply.size(), count);
  if (size == 0) return users;
  const size_t fitting = (reply.size() - kCountSize) / size;
  // Bounding by the reply's length keeps a huge count from driving the reserve and the loop.
  const size_t records = std::min<size_t>(fitting, count);
  users.reserve(records);
  for (size_t k = 0; k < records; ++k) users.push_back(decode(reply.subspan(kCountSize + k * size, size)));
  return users;
}

}  // namespace playback
