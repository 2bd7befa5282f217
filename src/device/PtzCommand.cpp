/*
 * Translates the client's one set of PTZ command numbers into what each device family expects.
 * ROV3 gets the number as it is, DVR2 and the IP camera get a type and value pair from typeValue,
 * and the PC-DVR gets a code from pcdvrCode. The encoders only append to the caller's writer; the
 * packet head is added elsewhere.
 */
#include "device/PtzCommand.h"

namespace device {

PtzCommand::TypeValue PtzCommand::typeValue(int32_t command, int32_t index) {
  const auto idx = static_cast<uint32_t>(index);
  switch (command) {
    case GotoPreset:
      return {2, idx};
    case RunCruise:
      return {4, idx};
    case StopCruise:
      return {5, idx};
    default:
      // Type 0 carries the command itself as the value, and the index is dropped.
      return {0, static_cast<uint32_t>(command)};
  }
}

void PtzCommand::encodeRov3(LittleEndian::Writer& out, int32_t channel, int32_t speed, int32_t command,
                            int32_t index) {
  out.i32(channel).i32(speed).i32(command).i32(index);
}

void PtzCommand::encodeDvr2(LittleEndian::Writer& out, int32_t channel, int32_t speed, int32_t command,
                            int32_t index) {
  const TypeValue tv = typeValue(command, index);
  out.i32(channel).i32(speed).u32(tv.type).u32(tv.value);
}

void PtzCommand::encodeIpCamera(LittleEndian::Writer& out, int32_t speed, int32_t command, int32_t index) {
  const TypeValue tv = typeValue(command, index);
  out.i32(speed).u32(tv.type).u32(tv.value);
}

uint32_t PtzCommand::ipCameraCommand(int32_t command) {
  // Only the type matters here, so any index would do.
  return typeValue(command, 0).type == 0 ? 0x602 : 0x603;
}

uint16_t PtzCommand::pcdvrCode(int32_t command) {
  switch (command) {
    // Both stops share code 0, so ending a cruise sends the same code as ending a movement.
    case Stop:
    case StopCruise:
      return 0;
    case Left:
    case Right:
    case Up:
    case Down:
      return static_cast<uint16_t>(command);
    case ZoomAdd:
      return 8;
    case ZoomSub:
      return 7;
    case GotoPreset:
      return 128;
    case RunCruise:
      return 512;
    case StartTrack:
      return 23;
    case StopTrack:
      return 24;
    // Command 5 becomes 1 and 13 becomes 9.
    default:
      // 5 to 10, 13 to 15 and everything from 17 on are shifted down by four.
      return static_cast<uint16_t>(command - 4);
  }
}

void PtzCommand::encodePcdvr(LittleEndian::Writer& out, int32_t channel, int32_t command, int32_t index) {
  // The channel is written twice, as 8 and as 16 bits, which makes 7 bytes in all.
  out.u8(static_cast<uint8_t>(channel))
      .u16(static_cast<uint16_t>(channel))
      .u16(pcdvrCode(command))
      .u16(static_cast<uint16_t>(index));
}

}  // namespace device
