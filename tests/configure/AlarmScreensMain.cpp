// alarm-screens: the real client window under Xvfb against the simulated
// recorder, on each alarm entry of the configuration page (motion, sensor
// and video-loss tables with the motion area dialog over live video and the
// trigger dialog, the schedules, the other alarms and their dialog,
// the outputs and buzzer). Each is saved as alarm-*.png into the working
// folder for a person to look at; the program fails when a screen cannot be
// reached. Run by hand:
//   xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb tests/configure/alarm-screens
#include "LinkTestSupport.h"
#include "ScreenRig.h"
#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "app/AppDelegate.h"
#include "app/CMSMainView.h"
#include "app/LiveMainViewParts.h"
#include "app/LoginView.h"
#include "configure/ConfigureView.h"
#include "configure/MotionAreaDialog.h"
#include "configure/ROV3AlarmItemView.h"
#include "tile/Player_UI.h"
#include "devices/DeviceItem.h"
#include "devices/ServerListView.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "ui/BaseNSButton.h"
#include "ui/NSActionColorView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

using linktest::spinFor;
using linktest::spinUntil;
using screenrig::err;
using screenrig::fail;

namespace {

// The same id is written to the device list and later looked up in it, so both uses must agree.
const QString kDevice = "3003003003003003";

// Runs the event loop for a while first, so that pending layout and painting are done. It grabs
// the whole screen rather than one window, which brings open dialogs into the picture.
bool shoot(const QString& name) {
  spinFor(600);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !screen->grabWindow(0).save(name)) return fail("a screenshot was not written");
  err() << "screenshot " << name << "\n";
  return true;
}

// Sends press and release straight to the widget, so their handlers have run when this returns and
// a caller can look for a new dialog on its next line. The widget is not checked for null. The
// release carries no held button, as Qt reports it for a real click.
void click(QWidget* widget) {
  const QPointF at = QPointF(widget->rect().center());
  const QPointF global = widget->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {});
  QApplication::sendEvent(widget, &release);
}

bool clickRow(ConfigureView* frame, int tag) {
  NSActionColorView* row = frame->rowView(tag);
  if (!row) return fail(QString("no tree row %1").arg(tag));
  click(row);
  return true;
}

ROV3AlarmItemView* showSubPage(ConfigureView* frame, int tag) {
  if (!clickRow(frame, tag)) return nullptr;
  ROV3AlarmItemView* page = nullptr;
  // The page is fetched anew on each pass, because the frame may swap it while waiting. Having the
  // right page is not enough: the old table stays until the reply arrives, so the built sub-page
  // must match the tag and the overlay must be gone.
  const bool built = spinUntil(
      [&] {
        page = qobject_cast<ROV3AlarmItemView*>(frame->m_pConfigureBaseView());
        return page && page->builtSubPage() == tag && !frame->overlayShowing();
      },
      10000);
  if (!built) fail(QString("sub-page %1 was not built").arg(tag));
  // After a timeout page may still point to a page showing another table, so null is returned
  // instead.
  return built ? page : nullptr;
}

// The area dialog over the channel's live picture, and the trigger dialog.
bool shootMotionDialogs(ROV3AlarmItemView* page) {
  if (!page->m_pMotionAreaBtn(1) || !page->m_pMotionTriggerBtn(1)) return fail("no motion row");
  click(page->m_pMotionAreaBtn(1));
  MotionAreaDialog* area = page->m_pAreaView();
  if (!area || !area->m_Player()) return fail("no area dialog");
  // The dialog opens before its video has arrived; a shot taken at once could show an empty area.
  if (!spinUntil([&] { return area->m_Player()->imageView()->hasPicture(); }, 10000))
    return fail("no live picture in the area dialog");
  if (!shoot("alarm-area-dialog.png")) return false;
  // Closed before the trigger dialog opens, so that the next picture shows one dialog.
  click(area->cancelButton());
  click(page->m_pMotionTriggerBtn(1));
  if (!page->triggerDialog()) return fail("no trigger dialog");
  if (!shoot("alarm-trigger-dialog.png")) return false;
  page->CancelTrigger();
  return true;
}

// Walks from start-up through login to the configuration page, stopping at the first step that
// fails. The delegate is local, so the client is gone before main tears down the recorder.
bool run() {
  AppDelegate delegate(std::make_shared<LiveMainViewParts>());
  delegate.applicationDidFinishLaunching();
  CMSMainView* main = delegate.mainView();
  QWidget* window = delegate.window();
  if (!main || !window || !spinUntil([&] { return window->isVisible() && main->loginView(); }))
    return fail("the window did not come up");
  // The remembered password comes from the keyring a moment after the form.
  if (!spinUntil([&] { return !main->loginView()->passwordField()->text().isEmpty(); }))
    return fail("the remembered password did not come");
  // Clicking before the password has arrived would try to log in with an empty field.
  click(main->loginView()->loginButton());
  linktest::flushDeferredDeletes();
  DeviceItem* item = main->serverList()->FindDeviceItem(kDevice);
  if (!item || !spinUntil([&] { return item->m_bConnected(); }, 10000)) return fail("the recorder did not log in");
  BaseNSButton* configure = main->menuButton(CMSMainView::kConfigure);
  if (!configure) return fail("no configuration button");
  click(main->operationButton());
  click(configure);
  auto* frame = qobject_cast<ConfigureView*>(main->currentPage());
  // The tree rows can appear later than the page itself, so row 6 is awaited before it is clicked.
  if (!frame || !spinUntil([&] { return frame->rowView(6) != nullptr; })) return fail("no configuration page");
  if (!clickRow(frame, 6)) return false;
  const std::pair<int, const char*> pages[] = {{16, "alarm-motion.png"},   {17, "alarm-motion-schedule.png"},
                                               {18, "alarm-sensor.png"},   {19, "alarm-sensor-schedule.png"},
                                               {20, "alarm-video-loss.png"}, {21, "alarm-other.png"},
                                               {22, "alarm-outputs.png"},  {23, "alarm-output-schedule.png"}};
  for (const auto& [tag, name] : pages) {
    ROV3AlarmItemView* page = showSubPage(frame, tag);
    if (!page || !shoot(name)) return false;
    // The motion dialogs are taken while sub-page 16 is still shown, since their buttons belong to
    // its table.
    if (tag == 16 && !shootMotionDialogs(page)) return false;
    if (tag == 21) {
      if (!page->otherButton(0)) return fail("no other-alarm row");
      click(page->otherButton(0));
      if (!page->m_pTriggerView()) return fail("no other-alarm dialog");
      if (!shoot("alarm-other-dialog.png")) return false;
      // Cancelled so that the dialog is not left over the outputs page, which is shot next.
      page->CancelOtherAlarmTrigger();
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString home = screenrig::prepareHome("alarm-screens-home");
  sim::SimRov3Recorder sim;
  // The counts are set before the recorder starts and are what the client's tables are then built
  // from.
  sim.config().videoInputs = 8;
  sim.config().sensorInputs = 4;
  sim.config().alarmOutputs = 4;
  // fail returns false, so this exits with 1.
  if (!screenrig::startRecorder(sim, home)) return fail("no simulated recorder") ? 0 : 1;
  // The port is known once the recorder runs, so the device list is written after the start and
  // before run launches the client that reads it.
  screenrig::writeDeviceList(kDevice, sim.httpPort());
  screenrig::writeAccount();
  return run() ? 0 : 1;
}
