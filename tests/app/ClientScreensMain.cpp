// client-screens: the real client window under Xvfb against the simulated
// recorder, taken through what an operator sees first: the login screen,
// the live page with the device panel, the open operation menu, the colour
// and PTZ panels, the device editor and a device that went off line after
// its channels were shown. Each is saved as screen-*.png into the working
// folder for a person to look at; the program fails when a screen cannot be
// reached. Run under Xvfb by the test of the same name.
#include "LinkTestSupport.h"
#include "ScreenRig.h"
#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "app/AppDelegate.h"
#include "app/CMSMainView.h"
#include "app/LiveMainViewParts.h"
#include "app/LoginView.h"
#include "devices/DeviceItem.h"
#include "devices/ServerListView.h"
#include "live/LiveView.h"
#include "live/VideoViewManager.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/NSMyOutLineView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

using linktest::spinFor;
using linktest::spinUntil;
using screenrig::err;
using screenrig::fail;

namespace {

const QString kDevice = "2002002002002002";

// The whole screen, so that pop-overs (windows of their own) are in it.
bool shoot(const char* name) {
  spinFor(400);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !screen->grabWindow(0).save(QString::fromLatin1(name))) return fail("a screenshot was not written");
  err() << "screenshot " << name << "\n";
  return true;
}

// A real press and release at a widget's centre, as the window system sends them.
void click(QWidget* widget, QPoint at = {}) {
  if (at.isNull()) at = widget->rect().center();
  const QPointF global = widget->mapToGlobal(QPointF(at));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, {}, {});
  QApplication::sendEvent(widget, &release);
}

bool closePopover(LiveView* live) {
  if (live->popover()) live->popover()->closePopover();
  return spinUntil([&] { return !live->popover() || !live->popover()->isVisible(); });
}

bool run(std::unique_ptr<sim::SimRov3Recorder>& sim) {
  AppDelegate delegate(std::make_shared<LiveMainViewParts>());
  delegate.applicationDidFinishLaunching();
  CMSMainView* main = delegate.mainView();
  QWidget* window = delegate.window();
  if (!main || !window || !spinUntil([&] { return window->isVisible() && main->loginView(); }))
    return fail("the window did not come up");
  // The remembered password comes from the keyring a moment after the form.
  if (!spinUntil([&] { return !main->loginView()->passwordField()->text().isEmpty(); }))
    return fail("the remembered password did not come");
  if (!shoot("screen-login.png")) return false;

  LoginView* login = main->loginView();
  if (!login->loginButton()) return fail("no login screen");
  click(login->loginButton());
  linktest::flushDeferredDeletes();
  auto* live = qobject_cast<LiveView*>(main->liveView());
  if (!live) return fail("the live page did not open");
  DeviceItem* item = main->serverList()->FindDeviceItem(kDevice);
  if (!item || !spinUntil([&] { return item->m_bConnected(); }, 10000)) return fail("the recorder did not log in");
  live->BtnAction(4);
  VideoViewManager* grid = live->visibleGrid();
  for (int place = 0; place < 4; ++place) {
    for (int p = 0; p < 4; ++p) grid->grid().tile(p)->SetSeleted(p == place);
    main->hub().ServerListView_Delegate_PlayChannel(item, place);
  }
  for (int p = 0; p < 4; ++p) grid->grid().tile(p)->SetSeleted(p == 0);
  if (!spinUntil([&] { return grid->player(0)->imageView()->hasPicture(); }, 10000))
    return fail("the tiles show no picture");
  // The device row opened, as the operator opens it to see the channels.
  NSMyOutLineView* tree = main->serverList()->m_pServerListTable();
  click(tree, QPoint(20, int(ServerListView::kRowHeight / 2)));
  if (!shoot("screen-live.png")) return false;

  click(main->operationButton());
  if (!main->menuView()->isVisible()) return fail("the operation menu did not open");
  if (!shoot("screen-menu-open.png")) return false;
  click(main->operationButton());

  click(live->toolbarKey(104));
  if (!spinUntil([&] { return live->popover() && live->popover()->isVisible(); })) return fail("no colour panel");
  if (!shoot("screen-colour-panel.png") || !closePopover(live)) return false;

  click(live->toolbarKey(105));
  if (!spinUntil([&] { return live->popover() && live->popover()->isVisible(); })) return fail("no PTZ panel");
  if (!shoot("screen-ptz-panel.png") || !closePopover(live)) return false;

  ServerListView* panel = main->serverList();
  click(panel->m_pAddBtn());
  if (!spinUntil([&] { return panel->myPopover() && panel->myPopover()->isVisible(); }))
    return fail("no device editor");
  if (!shoot("screen-device-editor.png")) return false;
  panel->myPopover()->closePopover();

  sim.reset();
  if (!spinUntil([&] { return !item->m_bConnected(); }, 20000)) return fail("the recorder did not go off line");
  return shoot("screen-device-offline.png");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString home = screenrig::prepareHome("client-screens-home");
  auto sim = std::make_unique<sim::SimRov3Recorder>();
  if (!screenrig::startRecorder(*sim, home)) return fail("no simulated recorder") ? 0 : 1;
  screenrig::writeDeviceList(kDevice, sim->httpPort());
  screenrig::writeAccount();
  const bool ok = run(sim);
  return ok ? 0 : 1;
}
