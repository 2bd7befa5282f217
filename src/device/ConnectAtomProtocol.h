#pragma once

#include "device/MediaEvents.h"

#include <QString>

#include <cstdint>

namespace device {

// What ConnectAtom_MessageCode reports of a device's login and link; after
// kDiscoveryFailed, kNetworkError and kHostNotFound the main view tries again.
namespace MessageCode {
enum : int {
  kDiscoveryFailed = 1,  // the web port gave no usable ports
  kLoginSucceeded = 2,
  kLoginFailed = 3,   // user name or password wrong
  kLoginNoRight = 4,  // the user lacks the right
  kNetworkError = 5,  // the link failed, ended or went silent
  kHostNotFound = 6,  // the device's address names no host
};
}  // namespace MessageCode

// What a device's connection object reports to the main view, most events
// with the device UUID first (the media carry it in their values:
// MediaEvents). Byte pointers are valid during the call only; events from
// parsing arrive from inside the session's parse loop.
class CONNECT_ATOM_PROTOCOL : public MediaEvents {
 public:
  virtual ~CONNECT_ATOM_PROTOCOL() = default;

  virtual void ConnectAtom_MessageCode(const QString& /*uuid*/, int /*code*/) {}
  virtual void ConnectAtom_ChannelColor(const QString& /*uuid*/, int /*channel*/, uint32_t /*color*/) {}
  virtual void ConnectAtom_EnterConfigureResult(const QString& /*uuid*/, bool /*result*/) {}
  virtual void ConnectAtom_SaveConfigureResult(const QString& /*uuid*/, bool /*result*/) {}
  virtual void ConnectAtom_ConfigureRequestUnanswered(const QString& /*uuid*/, bool /*save*/) {}
  virtual void ConnectAtom_ConfigureAnswerNotKnown(const QString& /*uuid*/, bool /*save*/) {}
  virtual void ConnectAtom_ConfigureReplyArriving(const QString& /*uuid*/) {}
  virtual void ConnectAtom_ConfigureCommand(const QString& /*uuid*/, int /*item*/, const uint8_t* /*data*/,
                                            int /*length*/, int /*number*/, int /*elementLength*/,
                                            bool /*end*/) {}
  virtual void ConnectAtom_SearchTimeResult(const QString& /*uuid*/, int /*channel*/, int64_t /*start*/,
                                            int64_t /*end*/, bool /*endFlag*/) {}
  virtual void ConnectAtom_SearchEventResult(const QString& /*uuid*/, int /*channel*/, int64_t /*start*/,
                                             int64_t /*end*/, int /*eventType*/, bool /*endFlag*/) {}
  virtual void ConnectAtom_SearchFileResult(const QString& /*uuid*/, int /*channel*/, int64_t /*start*/,
                                            int64_t /*end*/, int /*eventType*/, bool /*endFlag*/) {}
  virtual void ConnectAtom_SearchNoDataResult(const QString& /*uuid*/) {}
  virtual void ConnectAtom_QuertyLastError(const QString& /*uuid*/, int32_t /*errorCode*/) {}
  virtual void ConnectAtom_CheckEmailResult(const QString& /*uuid*/, bool /*result*/) {}
  virtual void ConnectAtom_GetNetworkInformation(const QString& /*uuid*/, const uint8_t* /*data*/,
                                                 int /*length*/) {}
  virtual void ConnectAtom_OnlineClientInformation(const QString& /*uuid*/, const uint8_t* /*data*/,
                                                   int /*length*/) {}
  virtual void ConnectAtom_AlarmInfo(const QString& /*uuid*/, const QString& /*message*/) {}
  // A device refused a talk request (the live page stops capturing).
  virtual void ConnectAtom_OnTalkRequestFailed() {}
  virtual void ConnectAtom_OnRequesetPreviewResult(const QString& /*uuid*/, bool /*result*/) {}
  virtual void ConnectAtom_OnRequesetPtzResult(int /*channel*/, int /*count*/) {}
};

}  // namespace device
