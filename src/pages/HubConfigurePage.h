#pragma once

#include "device/MediaEvents.h"

#include <QString>

#include <cstdint>

// What the main view's hub hands the configuration frame: only events of
// the hub's current item, the device the frame shows, its media among them.
// Main thread only.
class HubConfigurePage : public device::MediaEvents {
 public:
  ~HubConfigurePage() override = default;

  // One item of a reply block: its payload, its head's element count and
  // element length, and whether it is the block's last.
  virtual void OnConfigureCommand(int item, const uint8_t* data, int length, int number, int elementLength,
                                  bool end) = 0;
  // The device's answer to the request to enter configure mode, and to a
  // save (also one sent before the frame last left configure mode).
  virtual void OnEnterConfigureResult(bool result) = 0;
  virtual void OnSaveConfigureResult(bool result) = 0;
  // The device did not acknowledge the request to enter, or a save (when
  // save), in time: its answer counts as never coming.
  virtual void OnConfigureRequestUnanswered(bool save) = 0;
  // The device acknowledged it while the answer of an earlier request was
  // still owed, which the acknowledgement may be: what came of it is not
  // known.
  virtual void OnConfigureAnswerNotKnown(bool save) = 0;
  // Bytes of a configuration reply arrive; its items follow once it is whole.
  virtual void OnConfigureReplyArriving() = 0;
  virtual void OnCheckEmailResult(bool result) = 0;
  virtual void OnRequesetPreviewResult(bool result) = 0;
  // A device's link: state 3 when it is lost (which resets a frame that
  // waits), 2 when the device is logged in again.
  virtual void UpdatePlayerChannel(const QString& uuid, int state) = 0;
};
