#pragma once

#include "device/DeviceWait.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>

class QNetworkReply;

namespace device {

// One port-discovery GET under way. Its body is read as it arrives, up to
// kMaxBodyBytes; one deadline holds for the request as a whole, however
// its bytes come, though a deadline that falls due while the client itself
// was held up starts again from the resume (the reply may have come
// meanwhile, still in the network thread's hands). It reports once: the
// whole body of an answer, or a failure. A request it has ended is aborted
// and never read again.
class DiscoveryRequest : public QObject {
  Q_OBJECT

 public:
  enum class Outcome { Answered, Failed, HostNotFound };
  using Report = std::function<void(DiscoveryRequest* request, Outcome outcome, const QByteArray& body)>;

  // A discovery answer is three short lines of key=value, a few dozen
  // bytes, and the largest any device sends stays within a few hundred. A
  // body ten times that is no discovery answer: the request fails there
  // rather than buffer a device's flood.
  static constexpr int kMaxBodyBytes = 4096;

  // Takes the reply over; the deadline runs on the current scheduler.
  DiscoveryRequest(QNetworkReply* reply, int timeoutMs, Report report);
  // A request still under way is aborted and reports nothing.
  ~DiscoveryRequest() override;

 private:
  void onHeaders();
  void onBodyBytes();
  void onFinished();
  void fail(const char* why);
  void end(Outcome outcome, const QByteArray& body);
  void releaseReply();
  // Appends what the reply holds; false when the body outgrew the bound.
  bool takeBody();

  QPointer<QNetworkReply> m_reply;
  QByteArray m_body;
  Report m_report;
  DeviceWait m_deadline;
};

}  // namespace device
