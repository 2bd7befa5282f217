#pragma once

#include "device/ChannelLights.h"
#include "device/MediaEvents.h"

#include <cstdint>

namespace device {

// What a device session reports to its owner (the connection object). Every
// call arrives on the main thread, most of them from inside the session's
// parse loop: a receiver must not tear the session down nor wait for
// anything from inside them, only defer that. Byte pointers are valid during the
// call only; the media come as values (MediaEvents), the connection object
// names the device in them.
class SERVER_BASE_PROTOCOL : public MediaEvents {
 public:
  virtual ~SERVER_BASE_PROTOCOL() = default;

  virtual void ServerBase_LoginSucceed() {}
  virtual void ServerBase_LoginFailed() {}
  virtual void ServerBase_LoginFailedNoAuthority() {}
  virtual void OnNetworkError() {}
  // A state message changed the alarm or record masks.
  virtual void OnUpdateChannelLight(const ChannelLights& /*lights*/) {}

  virtual void OnChannelColor(int /*channel*/, uint32_t /*color*/) {}
  // One item of a reply block: its payload, its head's element count and
  // element length, and whether it is the block's last.
  virtual void OnConfigureCommand(int /*item*/, const uint8_t* /*data*/, int /*length*/, int /*number*/,
                                  int /*elementLength*/, bool /*end*/) {}
  // The device's acknowledgement of the request to enter configure mode,
  // and of a save: each answers the oldest of them still unanswered.
  virtual void OnEnterConfigureResult(bool /*result*/) {}
  virtual void OnSaveConfigureResult(bool /*result*/) {}
  // The oldest of them was not acknowledged in time (a save when save).
  virtual void OnConfigureRequestUnanswered(bool /*save*/) {}
  // It was acknowledged while the answer of one before it, past its wait,
  // was still owed: the acknowledgement may be that one's, so what came of
  // it is not known.
  virtual void OnConfigureAnswerNotKnown(bool /*save*/) {}
  // Bytes of a configuration reply arrive; the reply is not whole yet.
  virtual void OnConfigureReplyArriving() {}
  virtual void OnCheckEmailResult(bool /*result*/) {}
  virtual void OnRequesetPreviewResult(bool /*result*/) {}
  virtual void OnPtzResult(int /*channel*/, int /*count*/) {}
  virtual void OnQuertyLastError(int32_t /*errorCode*/) {}
  virtual void OnTalkRequestFailed() {}
  virtual void SearchTimeResult(int /*channel*/, int64_t /*start*/, int64_t /*end*/, bool /*endFlag*/) {}
  virtual void SearchEventResult(int /*channel*/, int64_t /*start*/, int64_t /*end*/, int /*eventType*/,
                                 bool /*endFlag*/) {}
  virtual void SearchFileResult(int /*channel*/, int64_t /*start*/, int64_t /*end*/, int /*eventType*/,
                                bool /*endFlag*/) {}
  virtual void SearchNoDataResult() {}
  virtual void OnGetNetworkInformation(const uint8_t* /*data*/, int /*length*/) {}
  virtual void OnGetOnlineClientInformation(const uint8_t* /*data*/, int /*length*/) {}
};

}  // namespace device
