// live-screenshot: the live page in a real window with a 4-tile and then a
// 16-tile grid showing live video from the simulated recorder; saves
// live-4-tiles.png and live-16-tiles.png into the working folder for a
// person to look at. Run under Xvfb by the test of the same name.
#include "LinkTestSupport.h"
#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "HubFakes.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "live/LiveView.h"
#include "live/VideoViewManager.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace {

bool AllShowPictures(VideoViewManager* grid, int tiles) {
  for (int place = 0; place < tiles; ++place) {
    Player_UI* tile = grid->player(place);
    if (!tile || !tile->imageView() || !tile->imageView()->hasPicture()) return false;
  }
  return true;
}

bool Shoot(LiveView& live, DeviceHub& hub, DeviceItem* item, int mode, const QString& file) {
  live.BtnAction(mode);
  VideoViewManager* grid = live.visibleGrid();
  for (int place = 0; place < mode; ++place) {
    for (int p = 0; p < mode; ++p) grid->grid().tile(p)->SetSeleted(p == place);
    hub.ServerListView_Delegate_PlayChannel(item, place);
  }
  if (!linktest::spinUntil([&] { return AllShowPictures(grid, mode); }, 20000)) return false;
  linktest::spinFor(300);
  return live.grab().save(file);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextStream err(stderr);
  const QString home = QDir::currentPath() + "/live-screenshot-home";
  QDir(home).removeRecursively();
  platform::Paths::setRoot(home);
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::MemoryKeyring);

  sim::SimRov3Recorder sim;
  const QString clip = sim::SimClip::generate(home + "/clip", 100, 352, 288);
  sim.setClip(sim::SimClip::load(clip));
  sim.config().autoStream = true;
  sim.config().videoInputs = 16;
  sim.config().liveMask = 0xFFFF;
  if (clip.isEmpty() || !sim.start()) {
    err << "no simulated recorder\n";
    return 1;
  }
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor(list, file);
  DeviceHub hub(list);
  hubtest::FakePanel panel;
  hubtest::FakeShell shell;
  editor.setDelegate(&hub);
  hub.setDevicePanel(&panel);
  hub.setPageShell(&shell);
  LiveView live({0, 0, 1280, 800});
  live.setM_pParent(&hub);
  hub.setLivePage(&live);
  live.setWindowTitle("Live");
  live.show();
  live.ResizeUI(false);
  editor.OpenForAdd();
  DeviceItem* item = editor.SaveEditResponse({"Sim", "127.0.0.1", QString::number(sim.httpPort()), "admin", "secret"}).added;
  if (!item || !linktest::spinUntil([&] { return item->m_bConnected(); }, 10000)) {
    err << "the simulated recorder did not log in\n";
    return 1;
  }
  const bool ok = Shoot(live, hub, item, 4, "live-4-tiles.png") && Shoot(live, hub, item, 16, "live-16-tiles.png");
  hub.setLivePage(nullptr);
  live.ReleaseAllResource();
  hub.DestroyAllConnect();
  if (!ok) err << "the tiles did not all show pictures\n";
  return ok ? 0 : 1;
}
