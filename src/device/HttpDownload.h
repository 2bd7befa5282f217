#pragma once

#include "device/DiscoveryRequest.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace device {

class HTTP_DOWNLOAD_PROTOCOL;

// Port discovery: GET http://<address>:<port>/server.js, the reply parsed for
// the data port, the command port and the server type. Every request that
// ends reports to the delegate, on the main thread. All discoveries share
// one network manager, as Qt runs each manager's HTTP in a thread of its
// own; a discovery deleted with its request under way aborts that request,
// which reports nothing. Each request ends within its time-out as a whole
// (DiscoveryRequest): a body that stalls, trickles or outgrows any real
// answer is a failure, never parsed.
class HttpDownload : public QObject {
  Q_OBJECT

 public:
  explicit HttpDownload(QObject* parent = nullptr);
  ~HttpDownload() override;

  bool Download(const QString& address, int port);
  void ParseReturnString(const QByteArray& body);

  HTTP_DOWNLOAD_PROTOCOL* delegate() const { return m_pDelegate; }
  void setDelegate(HTTP_DOWNLOAD_PROTOCOL* d) { m_pDelegate = d; }

 private:
  void onEnded(DiscoveryRequest* request, DiscoveryRequest::Outcome outcome, const QByteArray& body);

  // The requests under way.
  std::vector<std::unique_ptr<DiscoveryRequest>> m_requests;
  HTTP_DOWNLOAD_PROTOCOL* m_pDelegate = nullptr;
};

}  // namespace device
