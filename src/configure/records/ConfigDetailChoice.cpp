/*
 * Decides what choosing a tree entry leads to and returns it as a plain value, changing nothing
 * itself. The tests run in order and the first that applies returns, so a refusal comes before any
 * page is considered.
 */
#include "configure/records/ConfigDetailChoice.h"

#include "configure/records/ConfigPageTag.h"

namespace configure {

ConfigDetailChoice ConfigDetailChoice::decide(int tag, int oldTag, const Conditions& c) {
  using T = ConfigPageTag;
  ConfigDetailChoice out;
  out.selected = tag;
  if (tag != T::Local && c.deviceKnown && !c.connected) {
    out.refusal = Refusal::Offline;
    return out;
  }
  if (tag != T::Local && tag != T::User && (c.rights & kSetupRight) != kSetupRight) {
    out.refusal = Refusal::NoAuthority;
    return out;
  }
  if (!c.inside) {
    out.action = tag == T::Local ? Action::ShowLocal : Action::EnterConfigure;
    return out;
  }
  if (tag == T::Local) {
    out.action = Action::ShowLocal;
    return out;
  }
  if ((tag >= T::Basic && tag <= T::Network) || tag == T::User) {
    out.action = Action::OpenPage;
    out.page = tag;
    return out;
  }
  if (tag == T::PTZ) {
    // The result has no action and no refusal, and the PTZ group itself stays selected.
    if (c.nvr) return out;
    out.action = Action::OpenPage;
    out.page = T::PTZ;
    out.subItem = T::PtzSerialPort;
    out.selected = T::PtzSerialPort;
    return out;
  }
  if (!T::isSubEntry(tag)) return out;
  const int group = T::groupOf(tag);
  if (group == T::PTZ && c.nvr) return out;
  // The page on show serves the group only when the entry before was one of its sub-entries.
  const bool sameGroup = T::isSubEntry(oldTag) && T::groupOf(oldTag) == group;
  // Going from RecordBasic to RecordOSD keeps the Record page and hands it the new sub-entry;
  // coming from the Record group itself opens the page.
  out.action = sameGroup ? Action::KeepPage : Action::OpenPage;
  out.page = group;
  out.subItem = tag;
  return out;
}

}  // namespace configure
