#pragma once

#include <cstdint>

namespace configure {

// What the frame does to show the chosen tree entry: the checks that may
// refuse it (device off line, no setup right), then, outside configure mode,
// the local page or the request to enter, and inside, which page to open (or
// keep) and which sub-entry to hand it.
struct ConfigDetailChoice {
  static constexpr uint32_t kSetupRight = 0x100;

  enum class Refusal { None, Offline, NoAuthority };
  enum class Action { None, ShowLocal, EnterConfigure, OpenPage, KeepPage };

  struct Conditions {
    bool deviceKnown = false;
    bool connected = false;
    uint32_t rights = 0xFFFF;
    bool inside = false;
    bool nvr = false;
  };

  Refusal refusal = Refusal::None;
  Action action = Action::None;
  // The page to open: the entry's own tag, or its group's for a sub-entry.
  int page = 0;
  // The sub-entry handed to the page afterwards (ShowSubItem), 0 for none.
  int subItem = 0;
  // The entry chosen afterwards (the PTZ group moves on to its first entry).
  int selected = 0;

  static ConfigDetailChoice decide(int tag, int oldTag, const Conditions& c);

  bool operator==(const ConfigDetailChoice&) const = default;
};

}  // namespace configure
