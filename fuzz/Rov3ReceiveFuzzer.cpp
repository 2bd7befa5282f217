// Feeds arbitrary bytes into the ROV3 receive path. The first byte picks the
// read size, so that packets are also cut at every place.
#include "FamilyFuzz.h"
#include "device/ServerROV3.h"

namespace {
// Also touches the replies only this family reports.
class TouchingDelegate : public familyfuzz::TouchingDelegate {
 public:
  void OnConfigureCommand(int, const uint8_t* data, int length, int, int, bool) override { touch(data, length); }
  void OnGetNetworkInformation(const uint8_t* data, int length) override { touch(data, length); }
  void OnGetOnlineClientInformation(const uint8_t* data, int length) override { touch(data, length); }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  familyfuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  device::ServerROV3& session = familyfuzz::reusedSession<device::ServerROV3, TouchingDelegate>();
  familyfuzz::feed(data, size, [&](const uint8_t* p, int n) { session.SocketEngine_ReceiveData(p, n); });
  return 0;
}
