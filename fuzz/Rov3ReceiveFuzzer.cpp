// Feeds arbitrary bytes into the ROV3 receive path. The first byte picks the
// read size, so that packets are also cut at every place.
#include "device/ServerBaseProtocol.h"
#include "device/ServerROV3.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

namespace {
// Touches every byte a report hands over, so that a read past its end shows.
class TouchingDelegate : public device::SERVER_BASE_PROTOCOL {
 public:
  uint32_t sum = 0;
  void touch(const uint8_t* data, int length) {
    for (int i = 0; i < length; ++i) sum += data[i];
  }
  void OnVideoDate(int, const uint8_t* data, int length, int64_t, bool, int32_t) override { touch(data, length); }
  void OnAudioDate(int, const uint8_t* data, int length, int64_t) override { touch(data, length); }
  void OnConfigureCommand(int, const uint8_t* data, int length, int, bool) override { touch(data, length); }
  void OnGetNetworkInformation(const uint8_t* data, int length) override { touch(data, length); }
  void OnGetOnlineClientInformation(const uint8_t* data, int length) override { touch(data, length); }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*=false"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t step = size_t{data[0]} * 16 + 1;
  device::ServerROV3 session;
  TouchingDelegate delegate;
  session.setDelegate(&delegate);
  for (size_t at = 1; at < size; at += step) {
    const size_t n = std::min(step, size - at);
    session.SocketEngine_ReceiveData(data + at, static_cast<int>(n));
  }
  return 0;
}
