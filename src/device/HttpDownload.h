#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace device {

class HTTP_DOWNLOAD_PROTOCOL;

// Port discovery: GET http://<address>:<port>/server.js, the reply parsed for
// the data port, the command port and the server type. Every request that
// ends reports to the delegate, on the main thread.
class HttpDownload : public QObject {
  Q_OBJECT

 public:
  // Replies are read up to this size; the rest is ignored.
  static constexpr int kMaxReplyBytes = 64 * 1024;

  explicit HttpDownload(QObject* parent = nullptr);
  ~HttpDownload() override;

  bool Download(const QString& address, int port);
  void ParseReturnString(const QByteArray& body);

  HTTP_DOWNLOAD_PROTOCOL* delegate() const { return m_pDelegate; }
  void setDelegate(HTTP_DOWNLOAD_PROTOCOL* d) { m_pDelegate = d; }

 private:
  void onFinished(QNetworkReply* reply);

  std::unique_ptr<QNetworkAccessManager> m_manager;
  HTTP_DOWNLOAD_PROTOCOL* m_pDelegate = nullptr;
};

}  // namespace device
