// live-screenshot: the live page in a real window with a 4-tile and then a
// 16-tile grid showing live video from the simulated recorder; saves
// live-4-tiles.png and live-16-tiles.png into the working folder for a
// person to look at. Run under Xvfb by the test of the same name.
#include "LinkTestSupport.h"
#include "LiveWindowRig.h"
#include "devices/DeviceHub.h"
#include "live/LiveView.h"
#include "live/VideoViewManager.h"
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
  LiveWindowRig rig(QDir::currentPath() + "/live-screenshot-home", 16);
  if (!rig.start()) return 1;
  const bool ok = Shoot(rig.live(), rig.hub(), rig.item(), 4, "live-4-tiles.png") &&
                  Shoot(rig.live(), rig.hub(), rig.item(), 16, "live-16-tiles.png");
  if (!ok) QTextStream(stderr) << "the tiles did not all show pictures\n";
  return ok ? 0 : 1;
}
