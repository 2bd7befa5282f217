// pictures-screenshot: the snapshot album with a few snapshots and the
// information page's network tab filled by the simulated recorder, in a real
// window; saves album.png, album-picture.png and information-network.png
// into the working folder for a person to look at. Run it under Xvfb.
#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "SimRov3Recorder.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "media/BitmapHeader.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "platform/ViewFrame.h"
#include "playback/ImageItem.h"
#include "playback/InformationView.h"
#include "playback/SnapshotAlbumView.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/BaseUITabBarItem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>

namespace {

// A snapshot as the tile writes it: a 24-bit bitmap, rows bottom-up, here a
// colour ramp that differs per picture.
void writeSnapshot(const QString& path, int hue) {
  // A bitmap row is padded to a multiple of four bytes. 352 * 3 = 1056 is one already, so the loop
  // below can write row after row without a gap; another width may need padding.
  const int w = 352, h = 288;
  QByteArray bytes(int(media::BitmapHeader::kSize + media::BitmapHeader::ImageSize(w, h)), '\0');
  auto* out = reinterpret_cast<uint8_t*>(bytes.data());
  media::BitmapHeader::Write(out, w, h);
  uint8_t* p = out + media::BitmapHeader::kSize;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The hue moves one degree every six columns and wraps at 360. The brightness runs from 80
      // to 80 + 150 * 287 / 288 = 229, which stays under 255. A bitmap stores each pixel as blue,
      // green, red.
      const QColor c = QColor::fromHsv((hue + x / 6) % 360, 160, 80 + 150 * y / h);
      *p++ = uint8_t(c.blue());
      *p++ = uint8_t(c.green());
      *p++ = uint8_t(c.red());
    }
  }
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Runs the event loop for 300 ms first, so that pending layout and painting are done before the
// grab. False means the file could not be written.
bool save(QWidget& window, const QString& name) {
  linktest::spinFor(300);
  return window.grab().save(name);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextStream err(stderr);
  const QString home = QDir::currentPath() + "/pictures-screenshot-home";
  // Pictures of an earlier run would turn up in the album, so the folder is emptied before the
  // paths point to it.
  QDir(home).removeRecursively();
  platform::Paths::setRoot(home);
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::MemoryKeyring);

  const QString uuid = QStringLiteral("31415926535897932384");
  // The album finds its pictures by UUID, so the folder must carry the one passed to SetupImageUI.
  const QString folder = platform::Paths::documentsDir() + "/CAPTURE/" + uuid;
  QDir().mkpath(folder);
  for (int i = 0; i < 6; ++i)
    writeSnapshot(folder + QStringLiteral("/Cam%1_2013-05-04_10-20-%2.png").arg(1 + i % 4).arg(10 + i), i * 55);

  QWidget window;
  window.resize(900, 640);
  window.show();
  auto* album = new SnapshotAlbumView({0, 0, 900, 640});
  platform::ViewFrame::addSubview(&window, album);
  album->SetupImageUI(uuid);
  // The album reads its folder in the background; a grab before the end of that would miss
  // pictures.
  if (!QTest::qWaitFor([album] { return !album->reading(); })) {
    err << "the pictures folder was not read\n";
    return 1;
  }
  bool ok = save(window, "album.png");
  // value() gives null when there are fewer than two pictures, and the click is then left out.
  ImageItem* item = album->imageItems().value(1);
  if (item) QTest::mousePress(item, Qt::LeftButton, {}, item->rect().center());
  // save() stands before the && so that the picture is taken even when an earlier one failed.
  ok = save(window, "album-picture.png") && ok;
  delete album;

  sim::SimRov3Recorder sim;
  if (!sim.start()) {
    err << "the simulated recorder did not start\n";
    return 1;
  }
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  DeviceHub hub{list};
  hubtest::FakePanel panel;
  hubtest::FakeShell shell;
  editor.setDelegate(&hub);
  hub.setDevicePanel(&panel);
  hub.setPageShell(&shell);
  editor.OpenForAdd();
  const auto added = editor.SaveEditResponse({"Hall", "127.0.0.1", QString::number(sim.httpPort()), "admin", "secret"});
  // added is checked first because the wait dereferences it.
  if (!added.added || !linktest::spinUntil([&] { return added.added->m_bConnected(); }, 10000)) {
    err << "the simulated recorder did not log in\n";
    return 1;
  }
  auto* info = new InformationView({0, 0, 900, 640}, hub);
  platform::ViewFrame::addSubview(&window, info);
  // The hub passes replies on to this page, so it has to know it before the tabs are clicked.
  hub.setInformationPage(info);
  const QString device = added.added->m_strDeviceUUID();
  info->SetupDeviceUI(device, hub.GetVideoChannelCount(device), 6);
  ok = save(window, "information-system.png") && ok;
  BaseUITabBarItem* tab = info->tabBarView()->getItem(1001);
  QTest::mousePress(tab, Qt::LeftButton, {}, tab->rect().center());
  // The result is not looked at: after five seconds the picture is taken even with the overlay
  // still up.
  linktest::spinUntil([&] { return !info->backgroundView()->IsProgressShowing(); }, 5000);
  ok = save(window, "information-network.png") && ok;
  tab = info->tabBarView()->getItem(1002);
  QTest::mousePress(tab, Qt::LeftButton, {}, tab->rect().center());
  linktest::spinUntil([&] { return !info->backgroundView()->IsProgressShowing(); }, 5000);
  ok = save(window, "information-users.png") && ok;
  // The hub lets go of the page before the page is deleted. The connections and queued deletes are
  // then cleared up while the hub and the application still exist.
  hub.setInformationPage(nullptr);
  delete info;
  hub.DestroyAllConnect();
  linktest::flushDeferredDeletes();
  if (!ok) err << "a screenshot could not be saved\n";
  return ok ? 0 : 1;
}
