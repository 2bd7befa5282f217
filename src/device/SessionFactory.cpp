#include "device/SessionFactory.h"

#include "device/Family.h"
#include "device/ServerDVR2.h"
#include "device/ServerIPcamera.h"
#include "device/ServerPCDVR.h"
#include "device/ServerROV3.h"

#include <map>
#include <mutex>

namespace device {

namespace {
std::mutex g_lock;

std::map<int, SessionFactory::Maker>& makers() {
  static std::map<int, SessionFactory::Maker> table{
      {Family::kPcDvr, [] { return static_cast<ServerBase*>(new ServerPCDVR); }},
      {Family::kDvr2, [] { return static_cast<ServerBase*>(new ServerDVR2); }},
      {Family::kRov3, [] { return static_cast<ServerBase*>(new ServerROV3); }},
      {Family::kIpCamera, [] { return static_cast<ServerBase*>(new ServerIPcamera); }},
  };
  return table;
}
}  // namespace

ServerBase* SessionFactory::create(int serverType) {
  std::lock_guard<std::mutex> lock(g_lock);
  const auto it = makers().find(serverType);
  return it == makers().end() ? nullptr : it->second();
}

void SessionFactory::registerMaker(int serverType, Maker maker) {
  std::lock_guard<std::mutex> lock(g_lock);
  makers()[serverType] = std::move(maker);
}

}  // namespace device
