#include "device/HttpDownload.h"

#include "device/DeviceLog.h"
#include "device/DiscoveryReply.h"
#include "device/HttpDownloadProtocol.h"
#include "device/LinkTimings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace device {

HttpDownload::HttpDownload(QObject* parent) : QObject(parent), m_manager(std::make_unique<QNetworkAccessManager>()) {}

HttpDownload::~HttpDownload() {
  m_pDelegate = nullptr;
  m_manager.reset();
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
  QNetworkReply* reply = m_manager->get(request);
  if (!reply) return false;
  reply->setReadBufferSize(kMaxReplyBytes);
  connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
  return true;
}

void HttpDownload::onFinished(QNetworkReply* reply) {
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
