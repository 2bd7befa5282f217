#pragma once

#include "SimClip.h"
#include "SimDeviceServer.h"
#include "SimHttpResponder.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace tools {

// The simulated DVR2 recorder, IP camera and PC-DVR of the simulator program.
class FamilySimulators {
 public:
  struct Options {
    QString family;  // "dvr2", "ipcamera" or "pcdvr"
    QByteArray username;
    QByteArray password;
    int pieceSize = 0;
    quint16 httpPort = 0;  // 0: one the system chooses
    sim::SimHttpResponder::Mode discovery = sim::SimHttpResponder::Mode::Answer;
    sim::SimDeviceServer::Answering answering = sim::SimDeviceServer::Answering::Normal;
  };

  static bool known(const QString& family);
  // Starts the family's device streaming the clip in a loop and prints its
  // ports; null when it cannot listen.
  static std::unique_ptr<QObject> start(const Options& options, const sim::SimClip& clip);
};

}  // namespace tools
