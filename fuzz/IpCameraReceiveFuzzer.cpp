// Feeds arbitrary bytes into the IP-camera receive path.
#include "FamilyFuzz.h"
#include "device/ServerIPcamera.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  familyfuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  device::ServerIPcamera& session = familyfuzz::reusedSession<device::ServerIPcamera>();
  // An empty input or a lone first byte makes no call here; a first byte of 0 delivers the rest
  // one byte at a time.
  familyfuzz::feed(data, size, [&](const uint8_t* p, int n) { session.SocketEngine_ReceiveData(p, n); });
  return 0;
}
