#include "device/DiscoveryRequest.h"

#include "device/DeviceLog.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

#include <utility>

namespace device {

namespace {

// The device answered and its body came whole: the reply ended without
// error, or with the error Qt makes of an HTTP status (the status itself is
// not looked at). A reply cut short, timed out or aborted did not.
bool answeredWhole(const QNetworkReply& reply) {
  if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
  const int error = reply.error();
  return error == QNetworkReply::NoError ||
         (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
         error == QNetworkReply::ProtocolInvalidOperationError ||
         (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

}  // namespace

DiscoveryRequest::DiscoveryRequest(QNetworkReply* reply, int timeoutMs, Report report)
    : m_reply(reply), m_report(std::move(report)), m_deadline("port discovery", [this] { fail("no whole answer in time"); }) {
  // Qt buffers no more than one byte past the bound before it is read here.
  reply->setReadBufferSize(kMaxBodyBytes + 1);
  connect(reply, &QNetworkReply::metaDataChanged, this, &DiscoveryRequest::onHeaders);
  connect(reply, &QNetworkReply::readyRead, this, &DiscoveryRequest::onBodyBytes);
  connect(reply, &QNetworkReply::finished, this, &DiscoveryRequest::onFinished);
  m_deadline.start(timeoutMs);
}

DiscoveryRequest::~DiscoveryRequest() {
  m_report = nullptr;
  releaseReply();
}

void DiscoveryRequest::onHeaders() {
  if (!m_reply) return;
  const QVariant declared = m_reply->header(QNetworkRequest::ContentLengthHeader);
  if (declared.isValid() && declared.toLongLong() > kMaxBodyBytes) fail("answer declared larger than any discovery answer");
}

void DiscoveryRequest::onBodyBytes() {
  if (m_reply && !takeBody()) fail("answer larger than any discovery answer");
}

bool DiscoveryRequest::takeBody() {
  m_body.append(m_reply->read(kMaxBodyBytes + 1 - m_body.size()));
  return m_body.size() <= kMaxBodyBytes;
}

void DiscoveryRequest::onFinished() {
  if (!m_reply) return;
  if (m_reply->error() == QNetworkReply::HostNotFoundError) {
    qCInfo(lcDeviceLink) << "port discovery failed:" << m_reply->errorString();
    end(Outcome::HostNotFound, {});
    return;
  }
  if (!answeredWhole(*m_reply)) {
    qCInfo(lcDeviceLink) << "port discovery failed:" << m_reply->errorString();
    end(Outcome::Failed, {});
    return;
  }
  if (!takeBody()) {
    fail("answer larger than any discovery answer");
    return;
  }
  end(Outcome::Answered, m_body);
}

void DiscoveryRequest::fail(const char* why) {
  if (!m_reply) return;
  qCInfo(lcDeviceLink) << "port discovery failed:" << why;
  end(Outcome::Failed, {});
}

void DiscoveryRequest::end(Outcome outcome, const QByteArray& body) {
  m_deadline.cancel();
  releaseReply();
  const QByteArray answer = body;
  m_body.clear();
  // The report may let go of this request: nothing of it is used after.
  if (Report report = std::exchange(m_report, nullptr)) report(this, outcome, answer);
}

void DiscoveryRequest::releaseReply() {
  QNetworkReply* reply = m_reply;
  m_reply = nullptr;
  if (!reply) return;
  // Disconnected first: an abort reports at once, and nothing of it is read.
  reply->disconnect(this);
  if (reply->isRunning()) reply->abort();
  reply->deleteLater();
}

}  // namespace device
