/*
 * Maps pad tags to images and to the commands sent on press and release. Image and press both look
 * a tag up through keyOf, which indexes one table by the tag's distance from the first key;
 * nothing is stored between calls, so a release needs no knowledge of the key pressed.
 */
#include "configure/records/PtzPadTable.h"

#include "device/PtzCommand.h"

#include <array>

namespace configure {

namespace {
using device::PtzCommand;

// One pad key. The position in kKeys is the tag minus 1600, so reordering the entries changes what
// the tags do: 1609 is entry 9, FocusAdd.
struct PadKey {
  const char* image;
  int32_t command;
};

// Keys 1600 ... 1614 in tag order.
constexpr std::array<PadKey, 15> kKeys = {{
    {"ptz_up.png", PtzCommand::Up},
    {"ptz_left_up.png", PtzCommand::LeftUp},
    {"ptz_right_up.png", PtzCommand::RightUp},
    {"ptz_left.png", PtzCommand::Left},
    {"ptz_stop.png", PtzCommand::Stop},
    {"ptz_right.png", PtzCommand::Right},
    {"ptz_left_down.png", PtzCommand::LeftDown},
    {"ptz_right_down.png", PtzCommand::RightDown},
    {"ptz_down.png", PtzCommand::Down},
    {"add.png", PtzCommand::FocusAdd},
    {"sub.png", PtzCommand::FocusSub},
    {"add.png", PtzCommand::ZoomAdd},
    {"sub.png", PtzCommand::ZoomSub},
    {"add.png", PtzCommand::IrisAdd},
    {"sub.png", PtzCommand::IrisSub},
}};

const PadKey* keyOf(int32_t tag) {
  if (tag < PtzPadTable::kFirstKey || tag > PtzPadTable::kLastKey) return nullptr;
  return &kKeys[static_cast<size_t>(tag - PtzPadTable::kFirstKey)];
}
}  // namespace

QString PtzPadTable::image(int32_t tag) {
  const PadKey* key = keyOf(tag);
  return key ? QString::fromLatin1(key->image) : QString();
}

std::optional<PtzPadTable::Send> PtzPadTable::press(int32_t tag, std::optional<int32_t> preset) {
  // This tag lies just past kLastKey, so it must be handled before keyOf, which would give null
  // and turn it into a stop.
  if (tag == kGotoPreset) {
    if (!preset) return std::nullopt;
    return Send{PtzCommand::GotoPreset, *preset};
  }
  const PadKey* key = keyOf(tag);
  return Send{key ? key->command : PtzCommand::Stop, 0};
}

std::optional<PtzPadTable::Send> PtzPadTable::release(int32_t channel) {
  if (channel == -1) return std::nullopt;
  return Send{PtzCommand::Stop, 0};
}

}  // namespace configure
