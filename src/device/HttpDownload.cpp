#include "device/HttpDownload.h"

#include "device/DeviceLog.h"
#include "device/DiscoveryReply.h"
#include "device/HttpDownloadProtocol.h"
#include "device/LinkTimings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace device {

namespace {

// The one manager of every discovery, made at the first and deleted with the
// application. Main thread only.
QNetworkAccessManager& sharedManager() {
  static QPointer<QNetworkAccessManager> manager;
  if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
  return *manager;
}

}  // namespace

HttpDownload::HttpDownload(QObject* parent) : QObject(parent) {}

HttpDownload::~HttpDownload() {
  m_pDelegate = nullptr;
  // Each request under way ends here; it is disconnected first, as aborting
  // reports at once.
  for (const QPointer<QNetworkReply>& reply : std::as_const(m_replies)) {
    if (!reply) continue;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
}

bool HttpDownload::Download(const QString& address, int port) {
  if (address.isEmpty() || port < 1 || port > 65535) return false;
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(address);
  url.setPort(port);
  url.setPath(QStringLiteral("/server.js"));
  if (!url.isValid()) return false;
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setTransferTimeout(LinkTimings::discoveryTimeoutMs());
  // The manager is every device's: no cookie of one device goes to another.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  QNetworkReply* reply = sharedManager().get(request);
  if (!reply) return false;
  reply->setReadBufferSize(kMaxReplyBytes);
  m_replies.append(reply);
  connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
  return true;
}

void HttpDownload::onFinished(QNetworkReply* reply) {
  m_replies.removeAll(reply);
  reply->deleteLater();
  // Any HTTP answer is parsed whatever its status; only a request that got no
  // answer at all (refused, timed out, cut) fails.
  const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  if (!answered) {
    qCInfo(lcDeviceLink) << "port discovery failed:" << reply->errorString();
    if (!m_pDelegate) return;
    if (reply->error() == QNetworkReply::HostNotFoundError) m_pDelegate->Download_HostNotFound();
    else m_pDelegate->Download_Failed();
    return;
  }
  ParseReturnString(reply->read(kMaxReplyBytes));
}

void HttpDownload::ParseReturnString(const QByteArray& body) {
  const QString text = QString::fromUtf8(body);
  qCDebug(lcDeviceLink).noquote() << "port discovery reply:" << text.left(200).simplified();
  const DiscoveryReply parsed = DiscoveryReply::parse(text);
  if (m_pDelegate) m_pDelegate->Download_Succeed(parsed.dataPort, parsed.cmdPort, parsed.serverType);
}

}  // namespace device
