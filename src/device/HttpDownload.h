#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkReply;

namespace device {

class HTTP_DOWNLOAD_PROTOCOL;

// Port discovery: GET http://<address>:<port>/server.js, the reply parsed for
// the data port, the command port and the server type. Every request that
// ends reports to the delegate, on the main thread. All discoveries share
// one network manager, as Qt runs each manager's HTTP in a thread of its
// own; a discovery deleted with its request under way aborts that request,
// which reports nothing.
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

  // The requests under way; the manager deletes one with the application.
  QList<QPointer<QNetworkReply>> m_replies;
  HTTP_DOWNLOAD_PROTOCOL* m_pDelegate = nullptr;
};

}  // namespace device
