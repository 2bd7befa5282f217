/*
 * Asks a device over HTTP for its ports and server type and passes the result to a delegate.
 * Download starts a request and keeps it in m_requests; when the request ends, onEnded takes it
 * out of the list and reports one outcome, with an answered body going through ParseReturnString
 * first. Several requests may run at once, and the delegate is not told which of them a report
 * belongs to.
 */
#include "device/HttpDownload.h"

#include "device/DeviceLog.h"
#include "device/DiscoveryReply.h"
#include "device/HttpDownloadProtocol.h"
#include "device/LinkTimings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace device {

namespace {

// The one manager of every discovery, made at the first and deleted with the
// application. Main thread only.
QNetworkAccessManager& sharedManager() {
  // The application owns the manager; the QPointer turns null when it is deleted, so no stale
  // pointer is kept.
  static QPointer<QNetworkAccessManager> manager;
  if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
  return *manager;
}

}  // namespace

HttpDownload::HttpDownload(QObject* parent) : QObject(parent) {}

HttpDownload::~HttpDownload() {
  // The delegate goes first, so that nothing reaches it while the requests are torn down.
  m_pDelegate = nullptr;
  // Each request under way ends here, reporting nothing.
  m_requests.clear();
}

bool HttpDownload::Download(const QString& address, int port) {
  // False means that no request was started and no report will follow.
  if (address.isEmpty() || port < 1 || port > 65535) return false;
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(address);
  url.setPort(port);
  url.setPath(QStringLiteral("/server.js"));
  if (!url.isValid()) return false;
  QNetworkRequest request(url);
  // A cached reply could name ports the device no longer uses.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // The manager is every device's: no cookie of one device goes to another.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  QNetworkReply* reply = sharedManager().get(request);
  if (!reply) return false;
  // Capturing this is sound because m_requests owns the request, and the destructor clears the
  // list.
  m_requests.push_back(std::make_unique<DiscoveryRequest>(
      reply, LinkTimings::discoveryTimeoutMs(),
      [this](DiscoveryRequest* ended, DiscoveryRequest::Outcome outcome, const QByteArray& body) {
        onEnded(ended, outcome, body);
      }));
  return true;
}

void HttpDownload::onEnded(DiscoveryRequest* request, DiscoveryRequest::Outcome outcome, const QByteArray& body) {
  // Let go of later: the request is still reporting.
  const auto ended = std::find_if(m_requests.begin(), m_requests.end(),
                                  [request](const auto& held) { return held.get() == request; });
  if (ended != m_requests.end()) {
    // release() must come before erase(): erasing the owning pointer would delete the request
    // whose callback is still running.
    ended->release()->deleteLater();
    m_requests.erase(ended);
  }
  switch (outcome) {
    // The list is already settled here, so a delegate may call Download again from inside its
    // report.
    case DiscoveryRequest::Outcome::Answered: ParseReturnString(body); return;
    case DiscoveryRequest::Outcome::HostNotFound:
      if (m_pDelegate) m_pDelegate->Download_HostNotFound();
      return;
    case DiscoveryRequest::Outcome::Failed:
      if (m_pDelegate) m_pDelegate->Download_Failed();
      return;
  }
}

void HttpDownload::ParseReturnString(const QByteArray& body) {
  const QString text = QString::fromUtf8(body);
  // Only the log line is cut to 200 characters; the parser gets the whole text.
  qCDebug(lcDeviceLink).noquote() << "port discovery reply:" << text.left(200).simplified();
  const DiscoveryReply parsed = DiscoveryReply::parse(text);
  if (m_pDelegate) m_pDelegate->Download_Succeed(parsed.dataPort, parsed.cmdPort, parsed.serverType);
}

}  // namespace device
