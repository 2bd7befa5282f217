/*
 * Converts between an account's rights word with its channel masks and the dialog's boxes. A Form
 * starts from an account or from the new-account defaults, a group preset may then alter its
 * general boxes, and apply turns it back into the word and masks. Both directions share bitOf and
 * maskOf, so a box is read from the same bit and mask it is written to. The enum values double as
 * array indexes and loop bounds, so a new right has to stand before its count and get a case in
 * the switches.
 */
#include "configure/records/UserRights.h"

#include "device/UserAuthority.h"
#include "device/UserGroup.h"

#include <algorithm>

namespace configure {

namespace {
using device::UserAuthority;
}  // namespace

uint32_t UserRights::bitOf(General box) {
  switch (box) {
    case LogSearch: return UserAuthority::kLogSearch;
    case SystemSetup: return UserAuthority::kSystemSetup;
    case ShutDown: return UserAuthority::kShutDown;
    case FileManagement: return UserAuthority::kFileManagement;
    case DiskManagement: return UserAuthority::kDiskManagement;
    case RemoteLogin: return UserAuthority::kRemoteLogin;
    case TwoWayAudio: return UserAuthority::kTwoWayAudio;
    case DigitalDevice: return UserAuthority::kDigitalDevice;
    case kGeneralCount: break;
  }
  // No bit: OR-ing it in changes nothing and testing it gives false.
  return 0;
}

uint32_t UserRights::bitOf(ChannelRight box) {
  switch (box) {
    case ManualRecord: return UserAuthority::kManualRecord;
    case Playback: return UserAuthority::kPlayback;
    case Backup: return UserAuthority::kBackup;
    case LiveView: return UserAuthority::kLiveView;
    case RemoteLiveView: return UserAuthority::kRemoteLiveView;
    case PtzControl: return UserAuthority::kPtzControl;
    case kChannelRightCount: break;
  }
  return 0;
}

_user_info::Mask UserRights::maskOf(ChannelRight box) {
  switch (box) {
    case ManualRecord: return _user_info::RecordCH;
    case Playback: return _user_info::PlaybackCH;
    case Backup: return _user_info::BackupCH;
    case LiveView: return _user_info::LiveCH;
    case RemoteLiveView: return _user_info::RemoteViewCH;
    case PtzControl: return _user_info::PTZCtrlCH;
    case kChannelRightCount: break;
  }
  return _user_info::LiveCH;
}

UserRights::Form UserRights::newAccount() {
  Form form;
  form.general[RemoteLogin] = true;
  form.general[TwoWayAudio] = true;
  form.channelRight.fill(true);
  for (auto& grid : form.channels) grid.fill(true);
  return form;
}

UserRights::Form UserRights::of(const Account& account, bool nvr) {
  Form form;
  const uint32_t authority = account.authority();
  for (int g = 0; g < kGeneralCount; ++g) form.general[g] = (authority & bitOf(static_cast<General>(g))) != 0;
  // Even if the account has this bit, a non-NVR form shows the box off.
  if (!nvr) form.general[DigitalDevice] = false;
  for (int r = 0; r < kChannelRightCount; ++r) {
    const auto right = static_cast<ChannelRight>(r);
    form.channelRight[r] = (authority & bitOf(right)) != 0;
    const auto mask = static_cast<uint64_t>(account.mask(maskOf(right)));
    for (int c = 0; c < kGridChannels; ++c) form.channels[r][c] = (mask >> c) & 1;
  }
  return form;
}

void UserRights::applyGroupPreset(uint32_t group, Form& form) {
  // Normal and advanced differ only in the boxes that take this flag; DigitalDevice and the
  // channel boxes stay as they were.
  bool advanced = false;
  if (group == static_cast<uint32_t>(device::UserGroup::kAdvanced)) advanced = true;
  else if (group != static_cast<uint32_t>(device::UserGroup::kNormal)) return;
  form.general[LogSearch] = advanced;
  form.general[SystemSetup] = advanced;
  form.general[ShutDown] = false;
  form.general[FileManagement] = advanced;
  form.general[DiskManagement] = advanced;
  form.general[RemoteLogin] = true;
  form.general[TwoWayAudio] = true;
}

uint32_t UserRights::authorityOf(const Form& form, bool nvr) {
  uint32_t authority = UserAuthority::kBase;
  for (int g = 0; g < kGeneralCount; ++g) {
    if (g == DigitalDevice && !nvr) continue;
    if (form.general[g]) authority |= bitOf(static_cast<General>(g));
  }
  for (int r = 0; r < kChannelRightCount; ++r) {
    if (form.channelRight[r]) authority |= bitOf(static_cast<ChannelRight>(r));
  }
  return authority;
}

uint64_t UserRights::channelMask(const std::array<bool, kGridChannels>& boxes, int channelCount, uint64_t high) {
  // Capping at 64 keeps the shifts below the width of uint64_t, and a negative count yields an
  // empty mask.
  const int count = std::clamp(channelCount, 0, 64);
  uint64_t mask = 0;
  for (int c = 0; c < std::min(count, kGridChannels); ++c) {
    if (boxes[static_cast<size_t>(c)]) mask |= uint64_t{1} << c;
  }
  // With 36 channels, boxes 0 and 2 on and high all ones, the low part is 0x5 and bits 32 to 35
  // come from high, giving 0xF00000005.
  for (int c = kGridChannels; c < count; ++c) mask |= high & (uint64_t{1} << c);
  return mask;
}

void UserRights::apply(const Form& form, bool nvr, int channelCount, bool newAccount, Account& account) {
  account.setAuthority(authorityOf(form, nvr));
  for (int r = 0; r < kChannelRightCount; ++r) {
    const auto which = maskOf(static_cast<ChannelRight>(r));
    // The old mask has to be read before setMask replaces it, since channels 32 and up have no box
    // to restore them from.
    const uint64_t high = newAccount ? ~uint64_t{0} : static_cast<uint64_t>(account.mask(which));
    account.setMask(which, static_cast<int64_t>(channelMask(form.channels[r], channelCount, high)));
  }
}

}  // namespace configure
