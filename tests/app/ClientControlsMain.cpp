// client-controls: the real client window under Xvfb against the simulated
// recorder, driven with real pointer and key events (xdotool), checking what
// the window system and the pixels show of the operator's controls:
// - an open combo list closes on Escape (its window is unmapped), the main
//   window has the keyboard again, and the list lies inside the main window;
// - after a choice in a list, the check box beside the box is not under the
//   list, and a click on it ticks it and closes the list;
// - text and icons read against their faces (text at least 4.5 to 1, icons
//   at least 3 to 1): the schedule page's Copy key, the information page's
//   tabs (each title against every pixel under its text), the PTZ labels of
//   the live page's panel and of the preset dialog's pad over live video,
//   the alarm line;
// - the serial table's and the preset list's row numbers sit level with
//   their controls, the serial table's choose-all row lines up with the
//   channel rows, and the preset list's lines span their rows before and
//   after the preset dialog;
// - the login and create-account forms answer the keyboard (the focus in
//   the first empty field, Tab to the next field and to the Create key,
//   Return for the form's key, the password masked, the Create key's title
//   readable), alerts answer Return and Escape, the reset offer declines on
//   Return and Escape and resets on Tab and Space, and a double
//   click on a channel row of the device tree opens the channel without
//   telling that it is open.
// Every failure is printed; the program fails when any check does. A check
// that cannot run (its control or the room for its click is not there)
// fails under CI=true and is reported as not checked elsewhere. It writes
// controls-*.png into the working folder for a person to look at. Run under
// Xvfb by the test of the same name.
#include "LinkTestSupport.h"
#include "ScreenChecks.h"
#include "ScreenRig.h"
#include "SimRov3Recorder.h"
#include "app/AppDelegate.h"
#include "app/CMSMainView.h"
#include "app/LiveMainViewParts.h"
#include "app/LoginView.h"
#include "configure/ConfigureView.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/ROV3NetworkItemView.h"
#include "configure/ROV3PTZItemView.h"
#include "configure/ROV3ScheduleItemView.h"
#include "configure/StreamTableView.h"
#include "devices/DeviceItem.h"
#include "devices/ServerListView.h"
#include "live/LivePtzPanel.h"
#include "live/LiveView.h"
#include "live/VideoViewManager.h"
#include "platform/AlertService.h"
#include "platform/ImageView.h"
#include "platform/WidgetAlertPresenter.h"
#include "platform/Popover.h"
#include "playback/InformationView.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseActionButton.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseUITabBarItem.h"
#include "ui/BaseNSScrollView.h"
#include "ui/GlobalFunctions.h"
#include "ui/MMScroller.h"
#include "ui/NSActionColorView.h"
#include "ui/NSMyOutLineView.h"
#include "ui/NewTableView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <cmath>

using linktest::spinFor;
using linktest::spinUntil;

namespace {

const QString kDevice = "4004004004004004";
int g_failures = 0;

using screenrig::err;

void check(bool ok, const QString& what) {
  err() << (ok ? "ok: " : "FAILED: ") << what << "\n";
  err().flush();
  if (!ok) ++g_failures;
}

bool fail(const QString& what) {
  check(false, what);
  return false;
}

bool underCi() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

// A check that cannot run here: under CI, where every check must run, a
// failure; elsewhere it says so.
void cannotCheck(const QString& what) {
  if (underCi()) {
    check(false, what + " (could not be checked)");
    return;
  }
  err() << "not checked: " << what << "\n";
  err().flush();
}

QImage screenImage() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->grabWindow(0).toImage() : QImage();
}

void shoot(const QString& name) {
  spinFor(300);
  if (!screenImage().save(name)) fail("a screenshot was not written");
}

// Real events through the X server, as the operator's mouse and keyboard send them.
bool xdo(const QStringList& args) {
  const int rc = QProcess::execute(QStringLiteral("xdotool"), args);
  spinFor(250);
  return rc == 0;
}

void clickAt(const QPoint& global) {
  xdo({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

void clickOn(QWidget* widget) { clickAt(widget->mapToGlobal(widget->rect().center())); }

void clickRow(NewTableView* table, int row) {
  const QRect cell = table->visualRect(table->model()->index(row, 0));
  clickAt(table->viewport()->mapToGlobal(cell.center()));
}

// The rectangle of a widget on the screen.
QRect onScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// Whether the X server still shows a window (xwininfo's map state); a
// destroyed window counts as not shown.
bool mappedOnServer(WId window) {
  QProcess p;
  p.start(QStringLiteral("xwininfo"), {"-id", QString::number(window)});
  p.waitForFinished(5000);
  return p.exitCode() == 0 && QString::fromLocal8Bit(p.readAllStandardOutput()).contains("IsViewable");
}

double luminance(QRgb c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

// The contrast between the marks in a region of the screen (text or an
// icon) and what lies under them: the face is the median luminance of the
// region, the marks the pixel farthest from it.
double contrastIn(const QImage& screen, const QRect& region) {
  std::vector<double> values;
  const QRect r = region.intersected(screen.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) values.push_back(luminance(screen.pixel(x, y)));
  if (values.empty()) return 0;
  std::vector<double> sorted = values;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double face = sorted[sorted.size() / 2];
  double mark = face;
  for (double v : values)
    if (std::abs(v - face) > std::abs(mark - face)) mark = v;
  return (std::max(face, mark) + 0.05) / (std::min(face, mark) + 0.05);
}

// The screen rectangle a widget's single line of text takes.
QRect textRect(QWidget* widget, const QString& text, Qt::Alignment vertical) {
  const QFontMetrics m(widget->font());
  const QRect area = onScreen(widget);
  const int w = std::min(area.width(), m.horizontalAdvance(text));
  const int h = std::min(area.height(), m.height());
  const int x = area.left() + (area.width() - w) / 2;
  const int y = vertical == Qt::AlignTop ? area.top() : area.top() + (area.height() - h) / 2;
  return QRect(x, y, w, h);
}

void checkContrast(const QImage& screen, const QRect& region, double least, const QString& what) {
  const double c = contrastIn(screen, region);
  check(c >= least, QString("%1: contrast %2 (at least %3)").arg(what).arg(c, 0, 'f', 2).arg(least));
}

// The contrast of a label's text colour against what lies under its line of
// text, where it is least: the screen drawn without the label, pixel by
// pixel, so that a text half off its face does not pass on the face's edge.
double textOnFace(BaseNSLable* label) {
  const QRect region = textRect(label, label->stringValue(), Qt::AlignTop);
  label->hide();
  spinFor(300);
  const QImage face = screenImage().copy(region);
  label->show();
  spinFor(300);
  const double text = luminance(label->textColor().rgb());
  double least = 21;
  for (int y = 0; y < face.height(); ++y)
    for (int x = 0; x < face.width(); ++x) {
      const double under = luminance(face.pixel(x, y));
      least = std::min(least, (std::max(text, under) + 0.05) / (std::min(text, under) + 0.05));
    }
  return least;
}

// The contrast of an icon against what lies under it: the pixels it changes,
// as drawn with it and without it (medians of their luminance).
double iconContrast(QWidget* icon) {
  const QRect region = onScreen(icon);
  const QImage with = screenImage().copy(region);
  icon->hide();
  spinFor(300);
  const QImage without = screenImage().copy(region);
  icon->show();
  spinFor(300);
  std::vector<double> marks, faces;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
      if (std::abs(qGray(a) - qGray(b)) < 8) continue;
      marks.push_back(luminance(a));
      faces.push_back(luminance(b));
    }
  }
  if (marks.empty()) return 1;
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double mark = median(marks), face = median(faces);
  return (std::max(face, mark) + 0.05) / (std::min(face, mark) + 0.05);
}

// The vertical middle of what is drawn in a screen rectangle: the rows with
// pixels far from the rectangle's most common colour.
double inkMiddle(const QImage& screen, const QRect& region) {
  const QRect r = region.intersected(screen.rect());
  QHash<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[screen.pixel(x, y)];
  QRgb common = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), common = it.key();
  int top = -1, bottom = -1;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (std::abs(qGray(screen.pixel(x, y)) - qGray(common)) > 60) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  return top < 0 ? -1 : (top + bottom) / 2.0;
}

double middleOf(const QRect& r) { return r.top() + (r.height() - 1) / 2.0; }

struct Client {
  CMSMainView* main = nullptr;
  QWidget* window = nullptr;
  DeviceItem* item = nullptr;
};

ConfigureView* openConfiguration(Client& c) {
  BaseNSButton* configure = c.main->menuButton(CMSMainView::kConfigure);
  if (!configure) return nullptr;
  clickOn(c.main->operationButton());
  clickOn(configure);
  auto* frame = qobject_cast<ConfigureView*>(c.main->currentPage());
  if (!frame || !spinUntil([&] { return frame->rowView(2) != nullptr; }, 10000)) return nullptr;
  return frame;
}

template <typename Page>
Page* showPage(ConfigureView* frame, int group, int tag) {
  // A group's entries show once the group is opened; a click on an open group closes it.
  if (NSActionColorView* row = frame->rowView(group); row && (group == tag || !frame->rowView(tag))) clickOn(row);
  if (group != tag) {
    if (!spinUntil([&] { return frame->rowView(tag) != nullptr; })) return nullptr;
    clickOn(frame->rowView(tag));
  }
  Page* page = nullptr;
  spinUntil(
      [&] {
        page = qobject_cast<Page*>(frame->m_pConfigureBaseView());
        return page && !frame->overlayShowing();
      },
      10000);
  spinFor(500);
  return page;
}

// Opens the list with a click on its key and chooses a row other than the current one.
bool chooseAnotherRow(BaseNSComboBox* combo, const QString& name) {
  clickOn(combo->chooseButton());
  platform::Popover* list = combo->myPopover();
  if (!list || !spinUntil([&] { return list->isVisible(); }) || !combo->itemTable()) return fail(name + ": the list did not open");
  spinFor(300);
  const int row = combo->selectIndex() == 0 ? 1 : 0;
  clickRow(combo->itemTable(), row);
  check(combo->selectIndex() == row, name + ": the click chose the row");
  const bool open = combo->myPopover() && combo->myPopover()->isVisible();
  check(open, name + ": the list stays open after the choice");
  return open;
}

// Escape closes the open list and gives the keyboard back to the window;
// the list lies inside the main window; after a choice, a click on a check
// box outside the list ticks it.
void checkComboList(Client& c, BaseNSComboBox* combo, BaseNSCheckBox* box, const QString& name) {
  if (!combo || !box) {
    fail(name + ": no combo box or check box");
    return;
  }
  clickOn(combo->chooseButton());
  platform::Popover* list = combo->myPopover();
  if (!list || !spinUntil([&] { return list->isVisible(); })) {
    fail(name + ": the list did not open");
    return;
  }
  spinFor(300);
  const WId id = list->winId();
  check(mappedOnServer(id), name + ": the open list is mapped");
  check(c.window->frameGeometry().contains(list->frameGeometry()),
        QString("%1: the list (%2,%3 %4x%5) lies inside the main window").arg(name).arg(list->x()).arg(list->y())
            .arg(list->width()).arg(list->height()));
  shoot("controls-" + name + "-open.png");
  xdo({"key", "Escape"});
  spinFor(300);
  check(!mappedOnServer(id), name + ": Escape closed the list (its window is no longer mapped)");
  check(!combo->myPopover(), name + ": the combo box knows its list is closed");
  check(QGuiApplication::focusWindow() == c.window->windowHandle(), name + ": the main window has the keyboard again");

  // A choice, then a click in the list's window below its last row: the
  // click goes to the window under it, which closes the list.
  if (!chooseAnotherRow(combo, name)) return;
  shoot("controls-" + name + "-chosen.png");
  const QRect window = combo->myPopover()->frameGeometry();
  NewTableView* table = combo->itemTable();
  const QRect first = table->visualRect(table->model()->index(0, 0));
  const QRect last = table->visualRect(table->model()->index(table->model()->rowCount() - 1, 0));
  const int rowsTop = table->viewport()->mapToGlobal(first.topLeft()).y();
  const int rowsBottom = table->viewport()->mapToGlobal(last.bottomLeft()).y();
  const int emptyY = rowsBottom + 6 < window.bottom() ? (rowsBottom + window.bottom()) / 2
                     : rowsTop - 6 > window.top()     ? (window.top() + rowsTop) / 2
                                                      : -1;
  if (emptyY >= 0) {
    clickAt(QPoint(window.center().x(), emptyY));
    check(!combo->myPopover(), name + ": a click beside the list's rows went through to the page and closed the list");
    if (combo->myPopover()) combo->closePopOver();
    spinFor(200);
  } else {
    cannotCheck(name + ": a click beside the list's rows (they fill the list's window)");
  }

  // A choice, then a click on the check box: the box is ticked, the list closed.
  if (!chooseAnotherRow(combo, name)) return;
  const bool before = box->GetCheckState();
  const QRect boxRect = onScreen(box->checkImageView());
  const bool covered = combo->myPopover() && combo->myPopover()->frameGeometry().intersects(boxRect);
  check(!covered, name + ": the open list leaves the check box under it visible");
  clickAt(boxRect.center());
  check(box->GetCheckState() != before, name + ": the click after the choice went to the check box");
  check(!combo->myPopover(), name + ": that click closed the list");
  box->SetCheckState(before);
}

void checkSubStream(Client& c, ConfigureView* frame) {
  auto* page = showPage<ROV3NetworkItemView>(frame, configure::ConfigPageTag::Network,
                                             configure::ConfigPageTag::NetworkSubStream);
  if (!page) {
    fail("no sub-stream page");
    return;
  }
  shoot("controls-substream.png");
  checkComboList(c, page->streamView().resolutionCombo(0), page->streamView().chooseAllBox(), "substream-resolution");
}

// A table row's number (left of its check box), the check box and the text
// field share a middle.
void checkRowLevel(const QImage& screen, BaseNSCheckBox* box, QWidget* field, const QString& row) {
  if (!box || !field) {
    fail(row + ": no check box or text field");
    return;
  }
  const QRect text = onScreen(field);
  const QRect doc = onScreen(field->parentWidget());
  const QRect boxRect = onScreen(box->checkImageView());
  // The band of the row between its separator lines, left of the check box.
  const QRect numberBand(doc.left(), text.top() - 2, boxRect.left() - doc.left() - 4, text.height() + 4);
  const double number = inkMiddle(screen, numberBand);
  check(number >= 0 && std::abs(number - middleOf(text)) <= 2,
        QString("%1: the number's middle %2 px from the text field's").arg(row).arg(number - middleOf(text)));
  check(std::abs(middleOf(boxRect) - middleOf(text)) <= 2,
        QString("%1: the check box's middle %2 px from the text field's").arg(row).arg(middleOf(boxRect) - middleOf(text)));
}

void checkSerialPage(Client& c, ConfigureView* frame) {
  auto* page =
      showPage<ROV3PTZItemView>(frame, configure::ConfigPageTag::PTZ, configure::ConfigPageTag::PtzSerialPort);
  if (!page || !page->m_pSerialEnable(0)) {
    fail("no serial page");
    return;
  }
  shoot("controls-serial.png");
  const QImage screen = screenImage();
  for (int ch = 0; ch < 2; ++ch)
    checkRowLevel(screen, page->m_pSerialEnable(ch), page->m_pSerialAddress(ch), QString("serial row %1").arg(ch + 1));
  BaseNSLimitText* address = page->m_pSerialAddress(0);
  BaseNSLimitText* all = page->m_pSerialAddressAll();
  if (address && all) {
    const QRect a = onScreen(address), b = onScreen(all);
    check(a.left() == b.left() && a.width() == b.width(),
          QString("serial: the choose-all address field (%1 wide at %2) lines up with the rows' (%3 at %4)")
              .arg(b.width()).arg(b.left()).arg(a.width()).arg(a.left()));
  } else {
    cannotCheck("serial: the choose-all address field lines up with the rows' (a field is missing)");
  }
  BaseNSCheckBox* enable = page->m_pSerialEnable(0);
  BaseNSCheckBox* enableAll = page->m_pSerialEnableAll();
  if (enable && enableAll)
    check(onScreen(enable->checkImageView()).left() == onScreen(enableAll->checkImageView()).left(),
          "serial: the choose-all enable box lines up with the rows'");
  else
    cannotCheck("serial: the choose-all enable box lines up with the rows' (a box is missing)");
  checkComboList(c, page->m_pSerialProtocol(0), page->m_pSerialEnable(0), "serial-protocol");
}

// The focus, zoom and iris labels under a view read against what is under them.
void checkPtzLabels(QWidget* view, const QString& what) {
  const QImage screen = screenImage();
  for (const char* key : {"LiveView_Ptz_Focus", "LiveView_Ptz_Zoom", "LiveView_Ptz_Iris"}) {
    const QString text = GlobalFunctions::GetLocalString(QString::fromLatin1(key));
    BaseNSLable* label = nullptr;
    for (BaseNSLable* l : view->findChildren<BaseNSLable*>())
      if (l->stringValue() == text) label = l;
    if (label)
      checkContrast(screen, textRect(label, text, Qt::AlignTop), 4.5, QString("%1: the label %2").arg(what, text));
    else
      fail(QString("%1: no label %2").arg(what, text));
  }
}

// How much of a line view's width its line covers on the screen: the share
// of the view's top row whose pixels differ from those just above the view.
double lineCoverage(const QImage& screen, platform::ImageView* line) {
  const QRect r = onScreen(line).intersected(screen.rect().adjusted(0, 3, 0, 0));
  if (r.isEmpty()) return 0;
  int drawn = 0;
  for (int x = r.left(); x <= r.right(); ++x)
    if (std::abs(qGray(screen.pixel(x, r.top())) - qGray(screen.pixel(x, r.top() - 3))) > 20) ++drawn;
  return double(drawn) / r.width();
}

// The separator lines drawn by a view's direct children.
QList<platform::ImageView*> separators(QWidget* view) {
  QList<platform::ImageView*> lines;
  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_item_line"));
  for (auto* v : view->findChildren<platform::ImageView*>(Qt::FindDirectChildrenOnly))
    if (v->image() == image && v->isVisible()) lines.append(v);
  return lines;
}

void checkLines(QWidget* view, const QString& what) {
  const QList<platform::ImageView*> lines = separators(view);
  if (lines.isEmpty()) {
    fail(what + ": no separator lines");
    return;
  }
  const QImage screen = screenImage();
  double least = 1;
  for (auto* line : lines)
    if (onScreen(line).intersects(onScreen(view->parentWidget()))) least = std::min(least, lineCoverage(screen, line));
  check(least >= 0.95, QString("%1: every separator line spans its row (the shortest covers %2 %)").arg(what)
                           .arg(int(least * 100)));
}

// The PTZ pad over the live picture of the preset dialog: its focus, zoom
// and iris labels read over the video. The preset list's separator lines
// span their rows before the dialog and after it closed.
void checkPtzPad(ConfigureView* frame) {
  auto* page = showPage<ROV3PTZItemView>(frame, configure::ConfigPageTag::PTZ, configure::ConfigPageTag::PtzAdvanced);
  if (!page || !page->setButton(0, 0)) {
    fail("no PTZ advanced page");
    return;
  }
  shoot("controls-ptz-advanced.png");
  clickOn(page->setButton(0, 0));
  if (!spinUntil([&] { return page->presetSetButton(0) && page->presetSetButton(0)->isVisible(); })) {
    fail("no preset list");
    return;
  }
  QWidget* list = page->presetSetButton(0)->parentWidget();
  shoot("controls-preset-list.png");
  const QImage listed = screenImage();
  for (int row = 0; row < 2; ++row)
    checkRowLevel(listed, page->m_pPresetEnable(row), page->m_pPresetName(row), QString("preset row %1").arg(row + 1));
  checkLines(list, "the preset list");
  clickOn(page->presetSetButton(0));
  BaseActionButton* add = nullptr;
  Player_UI* tile = nullptr;
  const bool shown = spinUntil(
      [&] {
        add = page->padButton(1609);
        tile = page->m_pPtzVideoView() ? page->m_pPtzVideoView()->findChild<Player_UI*>() : nullptr;
        return add && tile && tile->imageView()->hasPicture();
      },
      10000);
  if (!shown) {
    fail("no PTZ pad over a live picture");
    return;
  }
  spinFor(500);
  shoot("controls-ptz-pad.png");
  checkPtzLabels(add->parentWidget(), "PTZ pad over video");
  page->CancelPresetVideoSet();
  spinFor(500);
  if (list->isVisible()) checkLines(list, "the preset list after the preset dialog closed");
  else fail("the preset list did not come back after the preset dialog");
}

void checkSchedulePage(ConfigureView* frame) {
  auto* page = showPage<ROV3ScheduleItemView>(frame, configure::ConfigPageTag::Schedule,
                                              configure::ConfigPageTag::ScheduleRecord);
  if (!page) {
    fail("no schedule page");
    return;
  }
  const QString title = GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Action");
  BaseNSButton* copy = nullptr;
  for (BaseNSButton* b : page->findChildren<BaseNSButton*>())
    if (b->text() == title && b->isVisible()) copy = b;
  if (!copy) {
    fail("no Copy key on the schedule page");
    return;
  }
  shoot("controls-schedule.png");
  checkContrast(screenImage(), textRect(copy, title, Qt::AlignVCenter), 4.5, "schedule page: the Copy key's text");
}

void checkInformationPage(Client& c) {
  clickOn(c.main->operationButton());
  clickOn(c.main->menuButton(CMSMainView::kInformation));
  InformationView* info = nullptr;
  spinUntil([&] { return (info = qobject_cast<InformationView*>(c.main->currentPage())) != nullptr; }, 10000);
  if (!info || !info->tabBarView()) {
    fail("no information page");
    return;
  }
  spinFor(800);
  shoot("controls-information.png");
  if (info->tabBarView()->items().size() < 3) fail("information page: fewer than three tabs");
  for (const auto& item : info->tabBarView()->items()) {
    if (!item || !item->imageView() || !item->titleLable()) {
      cannotCheck("information page: a tab's icon and title (a tab without them)");
      continue;
    }
    const double icon = iconContrast(item->imageView());
    check(icon >= 3, QString("information page: the icon of tab %1: contrast %2 (at least 3)").arg(item->title())
                         .arg(icon, 0, 'f', 2));
    const double title = textOnFace(item->titleLable());
    check(title >= 4.5, QString("information page: the title of tab %1 against everything under it: contrast %2 "
                                "(at least 4.5)").arg(item->title()).arg(title, 0, 'f', 2));
  }
}

void checkLivePage(Client& c) {
  clickOn(c.main->operationButton());
  clickOn(c.main->menuButton(CMSMainView::kLive));
  auto* live = qobject_cast<LiveView*>(c.main->liveView());
  if (!live || !spinUntil([&] { return live->isVisible(); })) {
    fail("no live page");
    return;
  }
  VideoViewManager* grid = live->visibleGrid();
  if (!grid) {
    fail("no tile grid");
    return;
  }
  live->BtnAction(1);
  c.main->hub().ServerListView_Delegate_PlayChannel(c.item, 0);
  if (!spinUntil([&] { return grid->player(0) && grid->player(0)->imageView()->hasPicture(); }, 10000)) {
    fail("the tile shows no picture");
    return;
  }
  grid->grid().tile(0)->SetSeleted(true);
  BaseNSLable* alarm = live->alarmLine();
  if (alarm) {
    spinFor(300);
    checkContrast(screenImage(), textRect(alarm, alarm->stringValue(), Qt::AlignTop), 4.5, "live page: the alarm line");
  } else {
    cannotCheck("live page: the alarm line's contrast (no alarm line)");
  }
  clickOn(live->toolbarKey(105));
  if (!spinUntil([&] { return live->popover() && live->popover()->isVisible(); })) {
    fail("no PTZ panel");
    return;
  }
  spinFor(500);
  shoot("controls-ptz-panel.png");
  checkPtzLabels(live->popover(), "PTZ panel");
  live->popover()->closePopover();
}

// ---- the trees' texts against their rows, the configuration tree reached
// with the wheel and the knob, the serial table's numbers on its grey

// The tree's scroll view above a row, and whether the row shows whole.
BaseNSScrollView* treeScroll(QWidget* row) {
  for (QWidget* p = row; p; p = p->parentWidget())
    if (auto* s = qobject_cast<BaseNSScrollView*>(p)) return s;
  return nullptr;
}

bool rowShown(QWidget* row) {
  BaseNSScrollView* scroll = row ? treeScroll(row) : nullptr;
  if (!scroll) return false;
  return scroll->viewport()->rect().contains(QRect(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size()));
}

// With Record, Schedule and Alarm open the rows run past the tree's foot:
// the wheel brings the last one into sight, the knob dragged up the first.
void checkTreeReach(ConfigureView* frame) {
  const int groups[] = {configure::ConfigPageTag::Record, configure::ConfigPageTag::Schedule,
                        configure::ConfigPageTag::Alarm};
  for (int group : groups) {
    NSActionColorView* row = frame->rowView(group);
    if (!row || !rowShown(row)) return fail(QString("tree: group %1 is not in sight to open").arg(group)), void();
    clickOn(row);
  }
  NSActionColorView* first = frame->rowView(configure::ConfigPageTag::Local);
  NSActionColorView* last = frame->rowView(configure::ConfigPageTag::User);
  BaseNSScrollView* scroll = treeScroll(last);
  if (!first || !last || !scroll || !scroll->scroller()) return fail("tree: no rows or no scroller"), void();
  shoot("controls-tree-open.png");
  for (NSActionColorView* row : frame->rowViews()) {
    const QLabel* title = row ? row->findChild<QLabel*>() : nullptr;
    if (title && title->wordWrap())
      check(title->heightForWidth(title->width()) <= title->fontMetrics().height() * 3 / 2,
            QString("tree: the title \"%1\" keeps to one line").arg(title->text()));
  }
  const QPoint over = scroll->viewport()->mapToGlobal(scroll->viewport()->rect().center());
  for (int k = 0; k < 30 && !rowShown(last); ++k)
    xdo({"mousemove", QString::number(over.x()), QString::number(over.y()), "click", "5"});
  check(rowShown(last), "tree: the wheel brings the last row into sight");
  MMScroller* knob = scroll->scroller();
  const QPoint onKnob = knob->mapToGlobal(knob->knobRect().center().toPoint());
  const QPoint top = knob->mapToGlobal(QPoint(knob->width() / 2, 0));
  xdo({"mousemove", QString::number(onKnob.x()), QString::number(onKnob.y())});
  check(knob->knobAlpha() > 0, "tree: the knob shows under the pointer");
  xdo({"mousedown", "1"});
  xdo({"mousemove", QString::number(top.x()), QString::number(onKnob.y() - (onKnob.y() - top.y()) / 2)});
  xdo({"mousemove", QString::number(top.x()), QString::number(top.y())});
  xdo({"mouseup", "1"});
  check(rowShown(first), "tree: the knob dragged up brings the first row into sight");
  shoot("controls-tree-knob.png");
  for (int group : groups)
    if (NSActionColorView* row = frame->rowView(group); row && rowShown(row)) clickOn(row);
}

// The channel numbers of the serial table read on its grey.
void checkSerialNumbers(ConfigureView* frame) {
  QWidget* page = frame->m_pConfigureBaseView();
  int measured = 0;
  for (BaseNSLable* label : page ? page->findChildren<BaseNSLable*>() : QList<BaseNSLable*>()) {
    if (!label->isVisible() || (label->stringValue() != "1" && label->stringValue() != "2")) continue;
    const double c = textOnFace(label);
    check(c >= 4.5, QString("serial: the channel number %1 against its row: contrast %2 (at least 4.5)")
                        .arg(label->stringValue()).arg(c, 0, 'f', 2));
    ++measured;
  }
  if (!measured) cannotCheck("serial: the channel numbers' contrast (no number shown)");
}

// The device tree's device name and channel titles read on their rows.
void checkDeviceTree(Client& c) {
  ServerListView* panel = c.main->serverList();
  const QString name = c.item->m_strDeviceName();
  BaseNSLable* device = nullptr;
  for (BaseNSLable* l : panel->findChildren<BaseNSLable*>())
    if (l->isVisible() && l->stringValue() == name) device = l;
  if (!device) return fail("device tree: no row with the device's name"), void();
  clickOn(device->parentWidget());  // opens the device: its channels show
  spinFor(300);
  QList<BaseNSLable*> texts;
  for (BaseNSLable* l : panel->findChildren<BaseNSLable*>())
    if (l->isVisible() && (l->stringValue() == name || l->stringValue().contains('1'))) texts << l;
  shoot("controls-device-tree.png");
  for (BaseNSLable* l : texts) {
    const double contrast = textOnFace(l);
    check(contrast >= 4.5, QString("device tree: \"%1\" against its row: contrast %2 (at least 4.5)")
                               .arg(l->stringValue()).arg(contrast, 0, 'f', 2));
  }
}

// ---- end of those checks

// ---- the keyboard on the login forms and alerts, the device tree's double click

QWidget* focused() { return QApplication::focusWidget(); }

// The alert of the alert service that is open, or null.
platform::AlertWindow* openAlert() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* alert = qobject_cast<platform::AlertWindow*>(w); alert && alert->isVisible()) return alert;
  return nullptr;
}

// Types a text into the field with the focus, replacing what it held.
void typeOver(const QString& text) {
  xdo({"key", "ctrl+a", "BackSpace"});
  xdo({"type", "--delay", "40", text});
}

// An alert of the service is up: the key closes it (its window is unmapped on
// the server), the keyboard is back in the main window, and the answer is the
// one expected of the key.
void answerAlertWithKey(Client& c, const char* key, const QString& what) {
  platform::AlertWindow* alert = nullptr;
  if (!spinUntil([&] { return (alert = openAlert()) != nullptr; })) {
    fail(what + ": no alert came up");
    return;
  }
  spinFor(300);
  const WId id = alert->winId();
  QStringList press{"key"};
  press << QString::fromLatin1(key).split(' ');
  xdo(press);
  spinFor(300);
  check(!mappedOnServer(id), QString("%1: %2 closed the alert").arg(what, key));
  check(!platform::AlertService::isOpen() || openAlert() != alert, what + ": the alert service knows it is answered");
  check(spinUntil([&] { return QGuiApplication::focusWindow() == c.window->windowHandle(); }),
        what + ": the main window has the keyboard again");
}

// Logging in with the keys: the user name field has the focus (after an
// alert, the password field has it again and Backtab goes to the user name),
// Tab goes to the password, which stays masked, and Return logs in.
bool logInWithKeys(Client& c, const QString& user, const QString& password, const QString& what,
                   bool afterAlert = false) {
  LoginView* login = c.main->loginView();
  if (!login || !login->userNameField()) return fail(what + ": no login form");
  if (afterAlert) {
    check(spinUntil([&] { return focused() == login->passwordField(); }), what + ": the password field has the focus again");
    xdo({"key", "shift+Tab"});
  }
  check(spinUntil([&] { return focused() == login->userNameField(); }), what + ": the user name field has the focus");
  typeOver(user);
  xdo({"key", "Tab"});
  check(focused() == login->passwordField(), what + ": Tab went to the password field");
  typeOver(password);
  check(login->userNameField()->text() == user,
        QString("%1: the user name field holds \"%2\" (\"%3\")").arg(what, user, login->userNameField()->text()));
  check(login->passwordField()->text() == password && login->passwordField()->displayText() != password,
        what + ": the password field holds the password, masked");
  shoot("controls-" + QString(what).replace(QChar(' '), QChar('-')) + ".png");
  xdo({"key", "Return"});
  spinUntil([&] { return c.main->liveView() != nullptr || platform::AlertService::isOpen(); }, 5000);
  return c.main->liveView() != nullptr;
}

// The device tree's rows on the screen.
QRect treeRow(Client& c, int row) {
  NSMyOutLineView* tree = c.main->serverList()->m_pServerListTable();
  return row < tree->rows().size() && tree->rows()[row].m_pItem ? onScreen(tree->rows()[row].m_pItem) : QRect();
}

// A double click on a channel row opens the channel and tells nothing; a
// later click on it tells that it is open, and Return and Escape close that alert.
void checkTreeDoubleClick(Client& c) {
  ServerListView* panel = c.main->serverList();
  NSMyOutLineView* tree = panel ? panel->m_pServerListTable() : nullptr;
  if (!tree || tree->rows().isEmpty() || !panel->isVisible()) {
    fail("device tree: not on the screen");
    return;
  }
  if (tree->rows().size() < 2) clickAt(treeRow(c, 0).center());  // opens the device
  if (!spinUntil([&] { return tree->rows().size() >= 4; })) {
    fail("device tree: the device shows no channel rows");
    return;
  }
  const QString uuid = c.item->m_strDeviceUUID();
  const int row = 3;  // the third channel
  if (c.main->hub().IsDevicePlaying(uuid, row - 1)) {
    cannotCheck("device tree: a double click on a closed channel (the third channel is open already)");
    return;
  }
  const QRect r = treeRow(c, row);
  xdo({"mousemove", QString::number(r.center().x()), QString::number(r.center().y()), "click", "--repeat", "2",
       "--delay", "80", "1"});
  spinFor(500);
  shoot("controls-tree-double-click.png");
  check(c.main->hub().IsDevicePlaying(uuid, row - 1), "device tree: the double click opened the channel");
  check(!panel->isAlertWindowOpen(), "device tree: the double click told nothing (\"" +
                                         (panel->alertLabel() ? panel->alertLabel()->text() : QString()) + "\")");
  if (panel->isAlertWindowOpen()) panel->CloseAlertWindow();
  for (const char* key : {"Return", "Escape"}) {
    spinFor(600);
    clickAt(r.center());
    const bool told = panel->isAlertWindowOpen();
    check(told, QString("device tree: a later click on the open channel tells it (before %1)").arg(key));
    if (!told) continue;
    const WId id = panel->alertWindow()->winId();
    spinFor(300);
    shoot(QString("controls-tree-alert-%1.png").arg(key));
    xdo({"key", key});
    check(!mappedOnServer(id) && !panel->isAlertWindowOpen(), QString("device tree: %1 closed the alert").arg(key));
  }
}

// After a log-off, with the keys only: two wrong passwords, each alert
// closed with Return; the reset offer declined with Escape, then with Return,
// then taken with Tab to Reset and Space; the create form filled in with Tab
// (on to its Create key, whose title reads on it) and sent with Return; the
// login with Return.
void checkFormsWithKeys(Client& c) {
  clickOn(c.main->operationButton());
  clickOn(c.main->menuButton(CMSMainView::kLogoff));
  if (!spinUntil([&] { return c.main->loginView() && c.main->loginView()->isVisible(); })) {
    fail("log-off: no login form");
    return;
  }
  spinFor(500);
  const char* answers[] = {"Return", "Return", "Escape", "Return", "Tab space"};
  for (int attempt = 1; attempt <= int(std::size(answers)); ++attempt) {
    const QString what = QString("wrong login %1").arg(attempt);
    if (logInWithKeys(c, "operator", "wrong", what, attempt > 1)) {
      fail(what + ": a wrong password logged in");
      return;
    }
    if (attempt == LoginView::kResetOfferAttempts) shoot("controls-reset-offer.png");
    answerAlertWithKey(c, answers[attempt - 1], what);
    if (attempt > LoginView::kResetOfferAttempts && attempt < int(std::size(answers)))
      check(c.main->loginView() && c.main->loginView()->loginPanel() && QFile::exists(AccountRecord::path()),
            QString("%1: %2 at the reset offer kept the account").arg(what, answers[attempt - 1]));
  }
  LoginView* login = c.main->loginView();
  if (!login || !spinUntil([&] { return login->createPanel() != nullptr; })) {
    fail("reset: the create form did not come up");
    return;
  }
  check(spinUntil([&] { return focused() == login->registerUserNameField(); }), "create form: the user name field has the focus");
  xdo({"type", "--delay", "40", "keys"});
  for (BaseNSText* field : {login->registerPasswordField(), login->registerPasswordCheckField()}) {
    xdo({"key", "Tab"});
    check(focused() == field, "create form: Tab went to the next field");
    xdo({"type", "--delay", "40", "typed"});
    check(field->text() == "typed" && field->displayText() != "typed", "create form: the password is masked");
  }
  check(login->registerUserNameField()->text() == "keys", "create form: the user name holds what was typed");
  xdo({"key", "Tab"});
  check(focused() == login->createButton(), "create form: Tab went on to the Create key");
  shoot("controls-create-form.png");
  for (const QString& low : screencheck::lowContrastKeys(c.window)) fail("create form: " + low);
  xdo({"key", "Return"});
  check(spinUntil([&] { return login->loginPanel() != nullptr; }), "create form: Return created the account");
  check(spinUntil([&] { return focused() == login->userNameField(); }), "login form after creation: the focus is in it");
  xdo({"key", "Return"});
  check(spinUntil([&] { return c.main->liveView() != nullptr; }, 5000), "login form after creation: Return logged in");
}

bool run() {
  AppDelegate delegate(std::make_shared<LiveMainViewParts>());
  delegate.applicationDidFinishLaunching();
  Client c;
  c.main = delegate.mainView();
  c.window = delegate.window();
  if (!c.main || !c.window || !spinUntil([&] { return c.window->isVisible() && c.main->loginView(); }))
    return fail("the window did not come up");
  // The remembered password comes from the keyring a moment after the form.
  if (!spinUntil([&] { return !c.main->loginView()->passwordField()->text().isEmpty(); }))
    return fail("the remembered password did not come");
  spinFor(500);
  if (!logInWithKeys(c, "operator", "pw", "login")) {
    fail("login: the keys did not log in");
    // The rest of the checks go on after a login as the pointer makes it.
    if (platform::AlertService::isOpen() && openAlert()) clickOn(openAlert()->findChild<QPushButton*>());
    if (LoginView* login = c.main->loginView()) {
      login->userNameField()->setText("operator");
      login->passwordField()->setText("pw");
      clickOn(login->loginButton());
    }
  }
  linktest::flushDeferredDeletes();
  c.item = c.main->serverList()->FindDeviceItem(kDevice);
  if (!c.item || !spinUntil([&] { return c.item->m_bConnected(); }, 10000)) return fail("the recorder did not log in");
  checkDeviceTree(c);
  checkTreeDoubleClick(c);
  ConfigureView* frame = openConfiguration(c);
  if (!frame) return fail("no configuration page");
  checkTreeReach(frame);
  checkSubStream(c, frame);
  checkSerialPage(c, frame);
  checkSerialNumbers(frame);
  checkPtzPad(frame);
  checkSchedulePage(frame);
  checkInformationPage(c);
  checkLivePage(c);
  checkFormsWithKeys(c);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Every check here clicks with xdotool: without it none can run.
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
    if (underCi()) return fail("xdotool is missing: no check can run") ? 0 : 1;
    err() << "xdotool is not installed\n";  // the test's skip line
    return 1;
  }
  if (QProcess::execute(QStringLiteral("xdotool"), {"version"}) != 0) return fail("xdotool does not run") ? 0 : 1;
  const QString home = screenrig::prepareHome("client-controls-home");
  sim::SimRov3Recorder sim;
  sim.config().videoInputs = 4;
  sim.config().ptzMask = 0x0F;
  if (!screenrig::startRecorder(sim, home)) return fail("no simulated recorder") ? 0 : 1;
  screenrig::writeDeviceList(kDevice, sim.httpPort());
  screenrig::writeAccount();
  const bool reached = run();
  err() << g_failures << " checks failed\n";
  return reached && g_failures == 0 ? 0 : 1;
}
