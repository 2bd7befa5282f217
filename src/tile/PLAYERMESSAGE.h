#pragma once

#include "platform/Geometry.h"

#include <cstdint>

class BaseNSButton;
class Player_UI;

// What a video tile tells its holder. Every callback does nothing unless the
// holder overrides it; all arrive on the main thread.
class PLAYERMESSAGE {
 public:
  virtual ~PLAYERMESSAGE() = default;

  virtual void SingleClick(int32_t /*tag*/) {}
  virtual void DoubleClick(int32_t /*tag*/) {}
  virtual void DeleteChannel(int32_t /*tag*/) {}
  virtual void ChoosePlayChannel(int32_t /*tag*/, BaseNSButton* /*sender*/) {}
  virtual void OnGetAudioRecordData(const uint8_t* /*data*/, int32_t /*length*/) {}
  // Listening went off because the sound output could not be opened or
  // started; the operator has been told.
  virtual void AudioOutputFailed(int32_t /*tag*/) {}
  // A decoded frame whose index is a multiple of 6, or a key frame. Posted
  // from the decode thread; dropped when the stream it belongs to has ended.
  virtual void PlayBackIndexFeedback(int32_t /*frameIndex*/) {}
  // Only a holder that answers true here gets PlayBackTimeStampFeedback.
  virtual bool RespondsToPlayBackTimeStampFeedback() const { return false; }
  // A picture is on screen: the timestamp of its frame, in microseconds.
  virtual void PlayBackTimeStampFeedback(int64_t /*timeStamp*/) {}
  virtual void PlayerMove(Player_UI* /*player*/, platform::Point /*origin*/) {}
  // Whether the live page's dwell tour runs: a double click is then ignored.
  virtual bool GetDwellState() { return false; }
  virtual void PlayerMoveEnd(Player_UI* /*player*/, platform::Rect /*originRect*/, platform::Rect /*currentRect*/) {}
};
