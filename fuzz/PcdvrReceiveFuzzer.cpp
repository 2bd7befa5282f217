// Feeds arbitrary bytes into the PC-DVR command link and one of its data
// links: the low bit of the first byte picks which.
#include "FamilyFuzz.h"
#include "device/DateSocketOperation.h"
#include "device/ServerPCDVR.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  familyfuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  device::ServerPCDVR& session = familyfuzz::reusedSession<device::ServerPCDVR>();
  device::DateSocketOperation link;
  link.setM_Parent(&session);
  const bool dataLink = data[0] & 1;
  familyfuzz::feed(data, size, [&](const uint8_t* p, int n) {
    if (dataLink) {
      link.SocketEngine_ReceiveData(p, n);
    } else {
      session.SocketEngine_ReceiveData(p, n);
    }
  });
  return 0;
}
