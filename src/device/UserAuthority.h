#pragma once

#include <cstdint>

namespace device {

// The rights word of a device user, as the recorder reports it for the user
// logged in and keeps it in each user record (bits 0x4000 and 0x10000 up are
// not used). A right with a channel mask also needs the channel's bit in the
// matching mask: live view, manual record, playback, backup, PTZ control and
// remote live view have one.
struct UserAuthority {
  enum Bit : uint32_t {
    // Set in every user record the client builds; no right of its own.
    kBase = 0x1,
    kLiveView = 0x2,
    kManualRecord = 0x4,
    kPlayback = 0x8,
    kBackup = 0x10,
    kPtzControl = 0x20,
    kRemoteLiveView = 0x40,
    kLogSearch = 0x80,
    kSystemSetup = 0x100,
    kShutDown = 0x200,
    kTwoWayAudio = 0x400,
    kFileManagement = 0x800,
    kDiskManagement = 0x1000,
    kRemoteLogin = 0x2000,
    // Offered only for a recorder of digital cameras (NVR).
    kDigitalDevice = 0x8000,
  };
  // The word before login, and the answer for a device that is not known.
  static constexpr uint32_t kBeforeLogin = 0xFFFF;
};

}  // namespace device
