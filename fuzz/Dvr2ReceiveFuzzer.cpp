// Feeds arbitrary bytes into the DVR2 receive path.
#include "FamilyFuzz.h"
#include "device/ServerDVR2.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  familyfuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  device::ServerDVR2& session = familyfuzz::reusedSession<device::ServerDVR2>();
  // A first byte of 2 gives reads of 33 bytes, so a 40-byte input arrives as 33 bytes and then 6.
  familyfuzz::feed(data, size, [&](const uint8_t* p, int n) { session.SocketEngine_ReceiveData(p, n); });
  return 0;
}
