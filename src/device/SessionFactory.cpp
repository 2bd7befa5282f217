/*
 * Turns a server type number into a freshly allocated session through one switch; a new family
 * needs its own case here, or its devices get the default branch's null.
 */
#include "device/SessionFactory.h"

#include "device/Family.h"
#include "device/ServerDVR2.h"
#include "device/ServerIPcamera.h"
#include "device/ServerPCDVR.h"
#include "device/ServerROV3.h"

namespace device {

ServerBase* SessionFactory::create(int serverType) {
  switch (serverType) {
    case Family::kPcDvr: return new ServerPCDVR;
    case Family::kDvr2: return new ServerDVR2;
    case Family::kRov3: return new ServerROV3;
    case Family::kIpCamera: return new ServerIPcamera;
    default: return nullptr;
  }
}

}  // namespace device
