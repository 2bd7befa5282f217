// client-tour: the real client window under Xvfb against the simulated
// recorder, taken through every configuration page and sub-page, the
// playback page with its date picker and time pane, the information page
// and the live page's panels, with clicks delivered to the window as the
// window system delivers them. On every screen it looks for what an operator
// would see wrong (a control cut by an edge, a text wider than its room or
// under a key, a text below 4.5:1 on what lies under it, a scroll view that
// hides that it scrolls; on the login form, the device editor and the
// playback page also a key's title below 4.5:1 on its key) and, on the date
// picker, clicks every weekday and reads the headers' contrast. Alerts (a
// wrong login, each refusal of the device editor) must show their whole
// message inside their window. Each screen
// is saved as tour-*.png into the working folder; every problem found is
// printed and the program fails when there is any. Run by the test of the
// same name.
#include "LinkTestSupport.h"
#include "ScreenChecks.h"
#include "ScreenRig.h"
#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "app/AppDelegate.h"
#include "app/CMSMainView.h"
#include "app/LiveMainViewParts.h"
#include "app/LoginView.h"
#include "configure/AlarmTriggerDialog.h"
#include "configure/ConfigureItemBaseView.h"
#include "configure/ConfigureView.h"
#include "configure/ROV3AlarmItemView.h"
#include "configure/ROV3RecordItemView.h"
#include "configure/TouchPad.h"
#include "configure/records/ConfigPageTag.h"
#include "devices/DeviceItem.h"
#include "devices/ServerListView.h"
#include "live/LiveView.h"
#include "live/VideoViewManager.h"
#include "platform/AlertService.h"
#include "platform/CredentialStore.h"
#include "platform/ImageRegistry.h"
#include "platform/ImageView.h"
#include "platform/WidgetAlertPresenter.h"
#include "platform/Paths.h"
#include "playback/InformationView.h"
#include "playback/PlaybackView.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseUITabBarItem.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSActionColorView.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>
#include <functional>

using configure::ConfigPageTag;
using linktest::spinFor;
using linktest::spinUntil;
using screenrig::err;
using screenrig::fail;

namespace {

const QString kDevice = "4004004004004004";

QStringList g_problems;

void note(const QString& screen, const QStringList& found) {
  for (const QString& f : found) g_problems << screen + ": " + f;
}

bool shoot(const QString& name) {
  spinFor(250);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !screen->grabWindow(0).save(name)) return fail("a screenshot was not written");
  err() << "screenshot " << name << "\n";
  return true;
}

// A press and release at a point of a widget, handed to its window as the
// window system hands them: whatever lies on top at that point takes it.
void click(QWidget* widget, QPoint at = {}) {
  if (at.isNull()) at = widget->rect().center();
  QWindow* window = widget->window()->windowHandle();
  if (!window) return;
  const QPoint inWindow = window->mapFromGlobal(widget->mapToGlobal(at));
  QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
  QApplication::processEvents();
}

// The pointer moved from outside the window onto the middle of a widget.
void hover(QWidget* widget) {
  QWindow* window = widget->window()->windowHandle();
  if (!window) return;
  QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2));
  QTest::mouseMove(window, window->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
  QApplication::processEvents();
}

void wheel(QWidget* widget, int delta) {
  const QPointF at = QPointF(widget->rect().center());
  QWheelEvent event(at, widget->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// ---- texts against their faces, titles that keep to one line, images the
// client asks for, the snapshot's flash, the search lists' headers

void checkContrast(const QString& screen, QWidget* window) { note(screen, screencheck::lowContrastTexts(window)); }

// The titles of the keys of a screen on their key images: the login form's,
// the device editor's, the playback page's.
void checkKeys(const QString& screen, QWidget* window) { note(screen, screencheck::lowContrastKeys(window)); }

// The tree's rows with Record, Schedule and Alarm open at once: each title
// on one line, each row brought into sight with the wheel.
void checkOpenTree(ConfigureView* frame, const std::function<void(NSActionColorView*)>& wheelTo,
                   const std::function<bool(NSActionColorView*)>& inSight) {
  for (NSActionColorView* row : frame->rowViews()) {
    if (!row) continue;
    const QString tag = QString::number(row->tag());
    for (QLabel* title : row->findChildren<QLabel*>()) {
      if (title->text().isEmpty()) continue;
      if (title->wordWrap() && title->heightForWidth(title->width()) > title->fontMetrics().height() * 3 / 2)
        g_problems << QString("tree: the title of entry %1 takes two lines").arg(tag);
    }
    wheelTo(row);
    if (!inSight(row)) g_problems << QString("tree: the wheel does not bring entry %1 into sight").arg(tag);
  }
}

// The tile's snapshot key: the tile flashes with its image over the whole tile.
bool checkFlash(LiveView* live, Player_UI* tile) {
  QWidget* key = live->toolbarKey(100);
  if (!key || !tile) return screenrig::fail("no snapshot key or tile");
  QWindow* window = key->window()->windowHandle();
  QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(key->mapToGlobal(key->rect().center())));
  platform::ImageView* flash = tile->flashImage();
  if (!flash) g_problems << "live: the snapshot key shows no flash";
  else if (!flash->image()) g_problems << "live: the snapshot's flash has no image";
  else if (!flash->geometry().adjusted(-1, -1, 1, 1).contains(tile->rect()) ||
           flash->imageSize().width() < tile->width() - 1 || flash->imageSize().height() < tile->height() - 1)
    g_problems << QString("live: the snapshot's flash (%1x%2, its image %3x%4) does not cover its tile (%5x%6)")
                      .arg(flash->width()).arg(flash->height()).arg(flash->imageSize().width())
                      .arg(flash->imageSize().height()).arg(tile->width()).arg(tile->height());
  return true;
}

void checkImages() {
  for (const QString& name : platform::ImageRegistry::missingNames())
    g_problems << QString("resources: no image \"%1\" although the client asks for it").arg(name);
}

// ---- end of those checks

// Everything a screen shows wrong, inside the whole window.
void checkScreen(const QString& screen, QWidget* window) {
  note(screen, screencheck::clippedControls(window));
  note(screen, screencheck::cutTexts(window));
  checkContrast(screen, window);
}

class Tour {
 public:
  Tour(CMSMainView* main, QWidget* window) : m_main(main), m_window(window) {}

  bool openMenuPage(int tag) {
    click(m_main->operationButton());
    BaseNSButton* button = m_main->menuButton(tag);
    if (!button || !spinUntil([&] { return button->isVisible(); })) return fail("no menu button");
    click(button);
    return spinUntil([&] { return m_main->currentPage() && m_main->currentPage()->isVisible(); });
  }

  bool live(LiveView* live, DeviceItem* item) {
    live->BtnAction(4);
    VideoViewManager* grid = live->visibleGrid();
    for (int place = 0; place < 4; ++place) {
      for (int p = 0; p < 4; ++p) grid->grid().tile(p)->SetSeleted(p == place);
      m_main->hub().ServerListView_Delegate_PlayChannel(item, place);
    }
    for (int p = 0; p < 4; ++p) grid->grid().tile(p)->SetSeleted(p == 0);
    if (!spinUntil([&] { return grid->player(0)->imageView()->hasPicture(); }, 10000))
      return fail("the tiles show no picture");
    checkScreen("live", m_window);
    if (!shoot("tour-live.png")) return false;
    for (const auto& [key, name] : {std::pair{104, "colour"}, std::pair{105, "ptz"}}) {
      click(live->toolbarKey(key));
      if (!spinUntil([&] { return live->popover() && live->popover()->isVisible(); }))
        return fail(QString("no %1 panel").arg(name));
      checkScreen(QString("live %1 panel").arg(name), m_window);
      QWidget* panel = live->popover()->window();
      if (panel != m_window) checkScreen(QString("live %1 panel").arg(name), panel);
      if (!shoot(QString("tour-live-%1.png").arg(name))) return false;
      live->popover()->closePopover();
      if (!spinUntil([&] { return !live->popover() || !live->popover()->isVisible(); })) return fail("a panel stayed");
    }
    return checkFlash(live, grid->player(0)) && shoot("tour-live-flash.png");
  }

  // The tree's scroll view and whether a row lies whole inside what it shows.
  static BaseNSScrollView* treeScroll(NSActionColorView* row) {
    for (QWidget* p = row; p; p = p->parentWidget())
      if (auto* s = qobject_cast<BaseNSScrollView*>(p)) return s;
    return nullptr;
  }
  static bool rowInSight(NSActionColorView* row) {
    BaseNSScrollView* scroll = row ? treeScroll(row) : nullptr;
    if (!scroll) return false;
    const QRect r(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
    return scroll->viewport()->rect().contains(r);
  }

  // Scrolls the tree as the operator does, with the wheel, until the row shows.
  static void wheelTo(NSActionColorView* row) {
    BaseNSScrollView* scroll = treeScroll(row);
    for (int k = 0; scroll && k < 40 && !rowInSight(row); ++k) {
      const int y = row->mapTo(scroll->viewport(), QPoint(0, 0)).y();
      wheel(scroll->viewport(), y < 0 ? 120 : -120);
    }
  }

  bool clickRow(ConfigureView* frame, int tag) {
    NSActionColorView* row = frame->rowView(tag);
    if (!row) return fail(QString("no tree row %1").arg(tag));
    wheelTo(row);
    click(row, QPoint(row->width() / 2, row->height() / 2));
    if (frame->m_iSelectedItem() != tag && frame->m_pSelectConfig() != frame->rowView(tag))
      return fail(QString("the click on tree row %1 did not select it").arg(tag));
    return true;
  }

  bool pageReady(ConfigureView* frame, int tag) {
    const bool ready = spinUntil(
        [&] {
          ConfigureItemBaseView* page = frame->m_pConfigureBaseView();
          return page && page->isVisible() && !frame->overlayShowing() && frame->m_iSelectedItem() == tag;
        },
        10000);
    if (!ready) return fail(QString("page %1 did not come up").arg(tag));
    spinFor(50);
    return true;
  }

  bool configure(ConfigureView* frame) {
    if (!spinUntil([&] { return frame->rowView(ConfigPageTag::Local) != nullptr; })) return fail("no tree");
    note("configuration tree", screencheck::hiddenScrolling(frame));
    for (int group : {ConfigPageTag::Record, ConfigPageTag::Schedule, ConfigPageTag::Alarm})
      if (!clickRow(frame, group)) return false;
    spinFor(50);
    checkOpenTree(frame, wheelTo, rowInSight);
    checkScreen("tree with record, schedule and alarm open", m_window);
    if (!shoot("tour-config-tree-three-open.png")) return false;
    for (int group : {ConfigPageTag::Alarm, ConfigPageTag::Schedule, ConfigPageTag::Record})
      if (!clickRow(frame, group)) return false;
    const std::pair<int, std::vector<int>> groups[] = {
        {ConfigPageTag::Local, {}},
        {ConfigPageTag::Basic, {}},
        {ConfigPageTag::Live, {}},
        {ConfigPageTag::Record, {10, 11, 12}},
        {ConfigPageTag::Schedule, {13, 14, 15}},
        {ConfigPageTag::Alarm, {16, 17, 18, 19, 20, 21, 22, 23}},
        {ConfigPageTag::Network, {24, 25}},
        {ConfigPageTag::PTZ, {26, 27}},
        {ConfigPageTag::User, {}}};
    for (const auto& [group, subs] : groups) {
      if (!clickRow(frame, group)) return false;
      if (subs.empty()) {
        if (!page(frame, group)) return false;
        continue;
      }
      // The group opened: the tree shows its entries.
      spinFor(50);
      for (int sub : subs) {
        if (!rowInSight(frame->rowView(sub))) g_problems << QString("tree: entry %1 out of sight after its group opened").arg(sub);
      }
      for (int sub : subs) {
        if (!clickRow(frame, sub) || !page(frame, sub)) return false;
      }
      if (!clickRow(frame, group)) return false;  // closed again
    }
    // With the longest group left open the rest of the tree runs below the
    // fold: the tree tells so and follows the operator's choices down.
    if (!clickRow(frame, ConfigPageTag::Alarm)) return false;
    spinFor(50);
    note("tree with alarm open", screencheck::hiddenScrolling(frame));
    if (!clickRow(frame, ConfigPageTag::PTZ)) return false;
    spinFor(50);
    for (int sub : {26, 27})
      if (!rowInSight(frame->rowView(sub))) g_problems << QString("tree: entry %1 out of sight after its group opened").arg(sub);
    if (!clickRow(frame, ConfigPageTag::PtzAdvanced) || !pageReady(frame, ConfigPageTag::PtzAdvanced)) return false;
    if (!rowInSight(frame->m_pSelectConfig())) g_problems << "tree: the advanced PTZ entry is out of sight";
    return shoot("tour-config-tree-open.png");
  }

  // The page's title and, on the stream pages, the line with what is left of the budget.
  static void checkTitle(const QString& screen, ConfigureItemBaseView* page, int tag) {
    const QString key = tag == ConfigPageTag::NetworkEmail ? "Configure_Network_UI_Email" : "Configure_Network_UI_SubStream";
    const QString title = GlobalFunctions::GetLocalString(key);
    const QString resource = GlobalFunctions::GetLocalString("Configure_Record_Resource_Tip").section('%', 0, 0);
    bool titled = false, budget = false;
    for (QLabel* label : page->findChildren<QLabel*>()) {
      if (!label->isVisible()) continue;
      titled = titled || label->text() == title;
      budget = budget || (!resource.isEmpty() && label->text().startsWith(resource));
    }
    if (!titled) g_problems << screen + ": no page title";
    if (tag == ConfigPageTag::NetworkSubStream && !budget) g_problems << screen + ": no resource line";
  }

  bool page(ConfigureView* frame, int tag) {
    if (!pageReady(frame, tag)) return false;
    const QString screen = QString("configuration page %1").arg(tag);
    if (!rowInSight(frame->m_pSelectConfig())) g_problems << screen + ": its tree row is out of sight";
    note(screen, screencheck::hiddenScrolling(frame->m_pConfigureBaseView()));
    checkScreen(screen, m_window);
    if (tag == ConfigPageTag::NetworkSubStream || tag == ConfigPageTag::NetworkEmail)
      checkTitle(screen, frame->m_pConfigureBaseView(), tag);
    if (tag == ConfigPageTag::NetworkSubStream) {
      // The longest tip the page shows.
      frame->m_pConfigureBaseView()->UpdateInformation(GlobalFunctions::GetLocalString("Configure_Record_Alert_AutoChange"));
      checkScreen(screen + " with its tip", m_window);
    }
    if (!shoot(QString("tour-config-%1.png").arg(tag, 2, 10, QChar('0')))) return false;
    if (tag == ConfigPageTag::AlarmMotion) return triggerDialog(frame);
    if (tag == ConfigPageTag::RecordOSD) return positionPad(frame);
    return true;
  }

  // The OSD page's position dialog for every camera name and time stamp.
  bool positionPad(ConfigureView* frame) {
    auto* record = qobject_cast<ROV3RecordItemView*>(frame->m_pConfigureBaseView());
    if (!record) return fail("no OSD page");
    for (int c = 0; c < 4; ++c) {
      for (BaseNSButton* key : {record->cameraButton(c), record->timestampButton(c)}) {
        if (!key) return fail("no OSD position key");
        click(key);
        if (!spinUntil([&] { return record->m_pTouchPadView() && record->m_pTouchPadView()->isVisible(); }))
          return fail("no position pad");
        const QString screen = QString("OSD position pad, channel %1").arg(c + 1);
        checkScreen(screen, m_window);
        // The sample dragged to the right edge of the pad and down to its foot.
        TouchPad* pad = record->m_pTouchPadView();
        click(pad, QPoint(pad->width() - 2, pad->height() - 2));
        checkScreen(screen + " at its corner", m_window);
        if (c == 0 && key == record->cameraButton(0) && !shoot("tour-config-12-pad.png")) return false;
        record->CancelSavePositon();
      }
    }
    return true;
  }

  bool triggerDialog(ConfigureView* frame) {
    auto* alarm = qobject_cast<ROV3AlarmItemView*>(frame->m_pConfigureBaseView());
    if (!alarm || !alarm->m_pMotionTriggerBtn(1)) return fail("no motion row");
    click(alarm->m_pMotionTriggerBtn(1));
    if (!spinUntil([&] { return alarm->triggerDialog() && alarm->triggerDialog()->isVisible(); }))
      return fail("no trigger dialog");
    note("trigger dialog", screencheck::hiddenScrolling(alarm->triggerDialog()));
    checkScreen("trigger dialog", m_window);
    // Later, the operator's pointer comes over the rows.
    spinFor(1200);
    hover(alarm->triggerDialog());
    note("trigger dialog under the pointer", screencheck::hiddenScrolling(alarm->triggerDialog()));
    if (!shoot("tour-config-16-trigger.png")) return false;
    alarm->CancelTrigger();
    return true;
  }

  bool datePicker(PlaybackView* playback) {
    auto* calendar = playback->conditionView() ? playback->conditionView()->findChild<QCalendarWidget*>() : nullptr;
    auto* view = calendar ? calendar->findChild<QTableView*>() : nullptr;
    if (!calendar || !view) return fail("no graphical date picker");
    const int headerRow = calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    const int weekColumn = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    for (const QDate month : {QDate(2026, 12, 1), QDate(2026, 9, 1), QDate(2027, 2, 1)}) {
      playback->setPickedDate(month.year(), month.month(), 15);
      spinFor(50);
      const QString screen = QString("date picker %1").arg(month.toString("yyyy-MM"));
      checkScreen(screen, m_window);
      note(screen, screencheck::marksBesideTitles(calendar));
      for (int c = 0; c < 7; ++c) {
        const QModelIndex cell = view->model()->index(headerRow + 2, weekColumn + c);
        const QRect r = view->visualRect(cell);
        const QDate before = calendar->selectedDate();
        click(view->viewport(), r.center());
        const int weekday = (int(calendar->firstDayOfWeek()) - 1 + c) % 7 + 1;
        if (calendar->selectedDate() == before || calendar->selectedDate().dayOfWeek() != weekday)
          g_problems << screen + QString(": a click on weekday %1 did not pick it").arg(weekday);
      }
      const QImage cells = view->viewport()->grab().toImage();
      auto judge = [&](int row, int column, const char* what) {
        const QRect r = view->visualRect(view->model()->index(row, column)).adjusted(1, 1, -1, -1);
        const double ratio = screencheck::textContrast(cells.copy(r));
        if (ratio < 4.5) g_problems << screen + QString(": %1 contrast %2").arg(what).arg(ratio, 0, 'f', 2);
      };
      if (headerRow)
        for (int c = 0; c < 7; ++c) judge(0, weekColumn + c, "weekday header");
      if (weekColumn)
        for (int r = 0; r < 6; ++r) judge(headerRow + r, 0, "week number");
    }
    const QDate today = QDate::currentDate();
    playback->setPickedDate(2026, 12, 15);
    const bool shot = shoot("tour-playback-date-picker.png");
    playback->setPickedDate(today.year(), today.month(), today.day());
    return shot;
  }

  bool playback() {
    if (!openMenuPage(CMSMainView::kPlayback)) return fail("no playback page");
    auto* page = qobject_cast<PlaybackView*>(m_main->currentPage());
    if (!page || !spinUntil([&] { return page->m_pBottomTabBar() && page->m_pBottomTabBar()->getItem(1001); }))
      return fail("the playback page has no device tabs");
    checkScreen("playback", m_window);
    checkKeys("playback", m_window);
    if (!shoot("tour-playback.png") || !datePicker(page)) return false;
    click(page->m_pBottomTabBar()->getItem(1001));
    if (page->m_pBottomTabBar()->selectedItem() != page->m_pBottomTabBar()->getItem(1001)) return fail("no time tab");
    click(page->searchButton());
    if (!spinUntil([&] { return page->dayBar(0) && page->dayBar(0)->isVisible(); }, 10000))
      return fail("the time pane shows no day bars");
    checkScreen("playback time pane", m_window);
    if (!shoot("tour-playback-time.png")) return false;
    return searchLists(page);
  }

  // The event and remote file lists: their headers whole.
  bool searchLists(PlaybackView* page) {
    for (const auto& [tab, name] : {std::pair{1002, "event"}, std::pair{1003, "file"}}) {
      BaseUITabBarItem* item = page->m_pBottomTabBar()->getItem(tab);
      if (!item) return fail(QString("no %1 tab").arg(name));
      click(item);
      spinFor(200);
      checkScreen(QString("playback %1 list").arg(name), m_window);
      if (!shoot(QString("tour-playback-%1.png").arg(name))) return false;
    }
    return true;
  }

  bool information() {
    if (!openMenuPage(CMSMainView::kInformation)) return fail("no information page");
    auto* page = qobject_cast<InformationView*>(m_main->currentPage());
    if (!page || !page->tabBarView()) return fail("no information tabs");
    int n = 0;
    for (const auto& item : page->tabBarView()->items()) {
      if (!item) continue;
      click(item);
      spinFor(300);
      checkScreen(QString("information tab %1").arg(item->tag()), m_window);
      if (!shoot(QString("tour-information-%1.png").arg(n++))) return false;
    }
    return true;
  }

 private:
  CMSMainView* m_main;
  QWidget* m_window;
};


// ---- alerts: each shows its whole message inside its window

platform::AlertWindow* openServiceAlert() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* alert = qobject_cast<platform::AlertWindow*>(w); alert && alert->isVisible()) return alert;
  return nullptr;
}

// A wrong password: the alert that says so, then the login with the right one.
bool loginAfterAWrongPassword(LoginView* login) {
  const QString password = login->passwordField()->text();
  login->passwordField()->setText("wrong");
  click(login->loginButton());
  platform::AlertWindow* alert = nullptr;
  if (!spinUntil([&] { return (alert = openServiceAlert()) != nullptr; })) return fail("no alert after a wrong password");
  checkScreen("login alert", alert);
  if (!shoot("tour-alert-login.png")) return false;
  QPushButton* ok = alert->findChild<QPushButton*>();
  if (!ok) return fail("the alert has no key");
  click(ok);
  if (!spinUntil([] { return !platform::AlertService::isOpen(); })) return fail("the alert stayed");
  login->passwordField()->setText(password);
  click(login->loginButton());
  return true;
}

// The device editor's refusals, each pressed with its Save key.
bool editorAlerts(ServerListView* panel) {
  const struct {
    const char *name, *address, *port, *user, *key;
  } cases[] = {{"A name of nineteen.", "10.0.0.9", "80", "admin", "ServerList_Invalid_Device_Title"},
               {"Shop", "", "80", "admin", "ServerList_Invalid_Device_Address"},
               {"Shop", "10.0.0.9", "0", "admin", "ServerList_Invalid_Device_Port"},
               {"Shop", "10.0.0.9", "80", "a-user-name-of-thirty-two-chars.", "ServerList_Invalid_Device_UserName"},
               {"Simulated recorder", "10.0.0.9", "80", "admin", "Server_Name_Exist"}};
  click(panel->m_pAddBtn());
  if (!spinUntil([&] { return panel->myPopover() && panel->myPopover()->isVisible(); })) return fail("no device editor");
  checkScreen("device editor", panel->myPopover());
  checkKeys("device editor", panel->myPopover());
  BaseNSButton* save = nullptr;
  for (BaseNSButton* b : panel->m_pEditView()->findChildren<BaseNSButton*>())
    if (b->text() == GlobalFunctions::GetLocalString("ServerList_Edit_Save")) save = b;
  if (!save) return fail("the device editor has no Save key");
  for (const auto& c : cases) {
    panel->m_pEditTitle()->setText(c.name);
    panel->m_pEditAddress()->setText(c.address);
    panel->m_pEditPort()->setText(c.port);
    panel->m_pEditAccount()->setText(c.user);
    click(save);
    const QString screen = QString("device editor alert %1").arg(c.key);
    if (!panel->isAlertWindowOpen()) return fail(screen + ": no alert");
    if (panel->alertLabel()->text() != GlobalFunctions::GetLocalString(c.key))
      g_problems << screen + ": it reads \"" + panel->alertLabel()->text() + "\"";
    checkScreen(screen, panel->alertWindow());
    if (c.key == cases[0].key && !shoot("tour-alert-device-name.png")) return false;
    panel->CloseAlertWindow();
  }
  panel->myPopover()->closePopover();
  return spinUntil([&] { return !panel->myPopover() || !panel->myPopover()->isVisible(); }) || fail("the editor stayed");
}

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
  checkScreen("login form", window);
  checkKeys("login form", window);
  if (!loginAfterAWrongPassword(main->loginView())) return false;
  linktest::flushDeferredDeletes();
  auto* live = qobject_cast<LiveView*>(main->liveView());
  if (!live) return fail("the live page did not open");
  DeviceItem* item = main->serverList()->FindDeviceItem(kDevice);
  if (!item || !spinUntil([&] { return item->m_bConnected(); }, 10000)) return fail("the recorder did not log in");
  Tour tour(main, window);
  if (!tour.live(live, item)) return false;
  if (!editorAlerts(main->serverList())) return false;

  if (!tour.openMenuPage(CMSMainView::kConfigure)) return fail("no configuration page");
  auto* frame = qobject_cast<ConfigureView*>(main->currentPage());
  if (!frame || !tour.configure(frame)) return false;
  if (!tour.playback() || !tour.information()) return false;
  checkImages();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString home = screenrig::prepareHome("client-tour-home");
  sim::SimRov3Recorder sim;
  sim.config().videoInputs = 4;
  sim.config().sensorInputs = 4;
  sim.config().alarmOutputs = 4;
  const uint32_t today = uint32_t(QDateTime(QDate::currentDate(), QTime(1, 0)).toSecsSinceEpoch());
  for (uint32_t c = 0; c < 4; ++c) sim.playback().config().records.append({1, c, today, today + 3600, 0});
  if (!screenrig::startRecorder(sim, home)) return fail("no simulated recorder") ? 0 : 1;
  screenrig::writeDeviceList(kDevice, sim.httpPort());
  screenrig::writeAccount();
  const bool ran = run();
  for (const QString& p : g_problems) err() << "PROBLEM " << p << "\n";
  err() << g_problems.size() << " problems\n";
  err().flush();
  return ran && g_problems.isEmpty() ? 0 : 1;
}
