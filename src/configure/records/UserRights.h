#pragma once

#include <array>
#include <cstdint>

#include "configure/records/Account.h"

namespace configure {

// The rights of the user dialog as boxes, and the account they make: the
// general rights, the six channel rights in the dialog's order with their
// grids of 32 channels, the group presets.
class UserRights {
 public:
  static constexpr int kGridChannels = 32;

  enum General : int {
    LogSearch,
    SystemSetup,
    ShutDown,
    FileManagement,
    DiskManagement,
    RemoteLogin,
    TwoWayAudio,
    DigitalDevice,
    kGeneralCount
  };
  // In the dialog's order.
  enum ChannelRight : int { ManualRecord, Playback, Backup, LiveView, RemoteLiveView, PtzControl, kChannelRightCount };

  struct Form {
    std::array<bool, kGeneralCount> general{};
    std::array<bool, kChannelRightCount> channelRight{};
    std::array<std::array<bool, kGridChannels>, kChannelRightCount> channels{};
  };

  static uint32_t bitOf(General box);
  static uint32_t bitOf(ChannelRight box);
  static _user_info::Mask maskOf(ChannelRight box);

  // A new account's boxes: the normal user's preset, every channel right on
  // every channel.
  static Form newAccount();
  // The boxes of a listed account (the digital-device box only on an NVR).
  static Form of(const Account& account, bool nvr);
  // The group choice sets the general boxes of groups 2 and 4; another
  // group changes nothing.
  static void applyGroupPreset(uint32_t group, Form& form);

  // The rights word: 0x1 and the bit of every box that is on, the
  // digital-device bit only on an NVR.
  static uint32_t authorityOf(const Form& form, bool nvr);
  // A channel mask from a grid: bits of channels 0 to min(count, 32) - 1 from
  // the boxes; bits 32 to 63 are kept from `high` (the mask as read, or all
  // channels for a new account) for channels below count.
  static uint64_t channelMask(const std::array<bool, kGridChannels>& boxes, int channelCount, uint64_t high);
  // Writes the form's rights and masks into the account.
  static void apply(const Form& form, bool nvr, int channelCount, bool newAccount, Account& account);
};

}  // namespace configure
