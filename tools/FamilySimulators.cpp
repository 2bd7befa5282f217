/*
 * Builds a simulated device for a family name, configures it, starts it and hands it to the caller
 * as a QObject. Two families share the started() helper, while the third, which takes its clip
 * through data() and prints one more port, repeats those steps itself. Clip, web port and faults
 * are all set before start(), and the ports are printed only once it has succeeded.
 */
#include "FamilySimulators.h"

#include "SimDvr2Recorder.h"
#include "SimIpCamera.h"
#include "SimPcDvr.h"

#include <QTextStream>

namespace tools {

namespace {
template <typename Device>
void misbehave(Device& device, const FamilySimulators::Options& options) {
  device.http().setMode(options.discovery);
  device.setAnswering(options.answering);
}

template <typename Device>
std::unique_ptr<QObject> started(std::unique_ptr<Device> device, const sim::SimClip& clip,
                                 const FamilySimulators::Options& options) {
  device->setClip(clip);
  device->http().setPort(options.httpPort);
  misbehave(*device, options);
  // On failure the unique_ptr destroys the device here, and nothing is printed.
  if (!device->start()) return nullptr;
  QTextStream(stdout) << "http-port=" << device->httpPort() << " data-port=" << device->port()
                      << " frames=" << clip.frames().size() << Qt::endl;
  return device;
}
}  // namespace

bool FamilySimulators::known(const QString& family) {
  return family == QLatin1String("dvr2") || family == QLatin1String("ipcamera") || family == QLatin1String("pcdvr");
}

// The returned pointer is the only owner, so the device lives just as long as the caller keeps it.
std::unique_ptr<QObject> FamilySimulators::start(const Options& options, const sim::SimClip& clip) {
  if (options.family == QLatin1String("dvr2")) {
    auto device = std::make_unique<sim::SimDvr2Recorder>();
    device->config().username = options.username;
    device->config().password = options.password;
    device->config().pieceSize = options.pieceSize;
    device->config().autoStream = true;
    return started(std::move(device), clip, options);
  }
  if (options.family == QLatin1String("ipcamera")) {
    auto device = std::make_unique<sim::SimIpCamera>();
    device->config().username = options.username;
    device->config().password = options.password;
    device->config().pieceSize = options.pieceSize;
    device->config().encryptType = 1;
    device->config().encryptParam = 0x5A3C96E1;
    device->config().autoStream = true;
    return started(std::move(device), clip, options);
  }
  // Every name other than the two above ends up here, so callers check known() first. Unlike those
  // two, this device takes no pieceSize.
  auto device = std::make_unique<sim::SimPcDvr>();
  device->config().username = options.username;
  device->config().password = options.password;
  device->data().setClip(clip);
  device->data().setAutoStream(true);
  device->http().setPort(options.httpPort);
  misbehave(*device, options);
  if (!device->start()) return nullptr;
  QTextStream(stdout) << "http-port=" << device->httpPort() << " command-port=" << device->port()
                      << " data-port=" << device->dataPort() << " frames=" << clip.frames().size() << Qt::endl;
  return device;
}

}  // namespace tools
