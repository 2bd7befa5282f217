// cms-client-screenshot <name.png>: the client as the operator starts it,
// which saves a picture of its window under that name in the working folder
// once it has shown for a moment and every busy tile of the visible grid has
// a picture, and quits. Run under Xvfb by the window tests.
#include <QApplication>
#include <QTextStream>

#include "ScreenshotHook.h"
#include "app/AppDelegate.h"
#include "app/LiveMainViewParts.h"
#include "app/CMSMainView.h"
#include "app/QuitOnSignal.h"
#include "live/LiveView.h"
#include "live/VideoViewManager.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"

namespace {

bool tilesShowPictures(AppDelegate& delegate) {
  auto* live = delegate.mainView() ? qobject_cast<LiveView*>(delegate.mainView()->liveView()) : nullptr;
  if (!live || !live->visibleGrid()) return true;
  for (int place = 0; place < 16; ++place) {
    Player_UI* tile = live->visibleGrid()->player(place);
    if (tile && tile->GetPlayerUUID() != QStringLiteral("nil") && tile->GetPlayerChannel() != -1 &&
        !(tile->imageView() && tile->imageView()->hasPicture())) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    QTextStream(stderr) << "usage: cms-client-screenshot <name.png>\n";
    return 2;
  }
  AppDelegate delegate(std::make_shared<LiveMainViewParts>());
  delegate.applicationDidFinishLaunching();
  QuitOnSignal::install([] { QCoreApplication::quit(); });
  if (!ScreenshotHook::arm(delegate.window(), QString::fromLocal8Bit(argv[1]), [&] { return tilesShowPictures(delegate); }))
    return 2;
  return app.exec();
}
