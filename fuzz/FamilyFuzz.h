#pragma once

// What the receive-path fuzzers of the device families share: a delegate that
// touches every byte it is handed, and the feeding of the input in reads
// whose size the first byte picks. A session is made once per process and
// forgets what it received before each input: making one fills several
// megabytes of receive buffers, which would cost more than the input itself.
#include "device/ServerBaseProtocol.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace familyfuzz {

class TouchingDelegate : public device::SERVER_BASE_PROTOCOL {
 public:
  uint32_t sum = 0;
  void touch(const uint8_t* data, int length) {
    for (int i = 0; i < length; ++i) sum += data[i];
  }
  void OnVideoFrame(const device::VideoFrame& f) override { touch(f.Data(), f.Length()); }
  void OnVideoFormat(const device::VideoFormat& f) override { sum += uint32_t(f.Width()) + uint32_t(f.Height()); }
  void OnAudioFormat(const device::AudioFormat& f) override { sum += uint32_t(f.AverageBytesPerSecond()); }
  void OnAudioBlock(const device::AudioBlock& b) override {
    touch(reinterpret_cast<const uint8_t*>(b.Bytes().constData()), b.Length());
  }
};

inline void init(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*=false"));
}

// The one session of this process, with the delegate set and the bytes of
// the input before forgotten. What the session learnt at login (channel
// counts, rights) stays, as it would on a link that logged in again.
template <typename Session, typename Delegate = TouchingDelegate>
Session& reusedSession() {
  static Delegate delegate;
  static Session session;
  session.setDelegate(&delegate);
  session.ResetReceiveState();
  return session;
}

// Hands data[1..] to receive in reads of data[0] * 16 + 1 bytes.
template <typename Receive>
void feed(const uint8_t* data, size_t size, Receive receive) {
  if (size < 1) return;
  const size_t step = size_t{data[0]} * 16 + 1;
  for (size_t at = 1; at < size; at += step) {
    receive(data + at, static_cast<int>(std::min(step, size - at)));
  }
}

}  // namespace familyfuzz
