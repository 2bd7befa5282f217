#pragma once

#include <cstdint>

#include "device/codec/LittleEndian.h"

namespace device {

// The PTZ command numbers shared by the live page's PTZ pad and the PTZ
// configuration page, and how each device family carries them.
class PtzCommand {
 public:
  enum Number : int32_t {
    Stop = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Down = 4,
    LeftUp = 5,
    LeftDown = 6,
    RightUp = 7,
    RightDown = 8,
    FocusAdd = 9,
    FocusSub = 10,
    ZoomAdd = 11,
    ZoomSub = 12,
    IrisAdd = 13,
    IrisSub = 14,
    SetPreset = 15,
    GotoPreset = 16,
    RunCruise = 22,
    StopCruise = 23,
    StartTrack = 27,
    StopTrack = 28,
  };

  // What the DVR2 and IP-camera families send instead of number and index.
  struct TypeValue {
    uint32_t type = 0;
    uint32_t value = 0;
    bool operator==(const TypeValue&) const = default;
  };

  // Go to preset, run cruise and stop cruise carry their index with types
  // 2, 4 and 5; every other command goes as type 0 with its own number.
  static TypeValue typeValue(int32_t command, int32_t index);

  // ROV3: 16 bytes of u32 channel, speed, command, index.
  static void encodeRov3(LittleEndian::Writer& out, int32_t channel, int32_t speed, int32_t command,
                         int32_t index);
  // DVR2: 16 bytes of u32 channel, speed, type, value.
  static void encodeDvr2(LittleEndian::Writer& out, int32_t channel, int32_t speed, int32_t command,
                         int32_t index);
  // IP camera: 12 bytes of u32 speed, type, value (no channel).
  static void encodeIpCamera(LittleEndian::Writer& out, int32_t speed, int32_t command, int32_t index);
  // IP camera command word: 0x602 for type 0, 0x603 for the others.
  static uint32_t ipCameraCommand(int32_t command);

  // The PC-DVR's own PTZ code for a command number.
  static uint16_t pcdvrCode(int32_t command);
  // PC-DVR: 7 bytes of u8 channel, u16 channel, u16 code, u16 index.
  static void encodePcdvr(LittleEndian::Writer& out, int32_t channel, int32_t command, int32_t index);
};

}  // namespace device
