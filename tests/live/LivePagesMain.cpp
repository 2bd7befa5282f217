// live-pages: the live page in a real window (run under Xvfb) with one tile
// of a different channel, at a different place, on each of its four pages.
// A click on page 2's dot must put page 2's moving picture on the screen, and
// the dwell tour must show each page in turn. The window's pixels are judged:
// the place of the page's tile changes from one grab to the next, the other
// places of the visible grid stay still. Saves live-page-1.png,
// live-page-2.png and live-dwell-<page>.png into the working folder for a
// person to look at.
#include "LinkTestSupport.h"
#include "LiveWindowRig.h"
#include "devices/DeviceHub.h"
#include "live/DwellTour.h"
#include "live/LiveView.h"
#include "live/TileGrid.h"
#include "live/VideoViewManager.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSPageControl.h"
#include "ui/NewScrollView.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTextStream>

#include <array>
#include <cstdlib>

namespace {

constexpr int kMode = 4;
constexpr int kDwellKey = 109;
// Page i shows channel i in place kPlace[i] of its 2 x 2 grid.
constexpr std::array<int, LiveView::kPages> kPlace = {0, 3, 1, 2};

QTextStream& err() {
  static QTextStream stream(stderr);
  return stream;
}

QImage grabWindow(QWidget& window) {
  return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Share of the pixels of the area that differ clearly between two grabs.
double changed(const QImage& a, const QImage& b, const QRect& area) {
  int differing = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2) {
    for (int x = area.left(); x <= area.right(); x += 2) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      ++all;
      if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48)
        ++differing;
    }
  }
  return all ? double(differing) / all : 0;
}

class Pages {
 public:
  Pages(LiveView& live) : m_live(live) {}

  // Where the visible area of the pages lies in the window.
  QRect viewport() const {
    QWidget* area = m_live.pagedArea()->viewport();
    return QRect(area->mapTo(&m_live, QPoint(0, 0)), area->size());
  }
  // Where the grid's place would be on the screen if its page showed: the
  // same part of the visible area for every page.
  QRect placeOnScreen(int page, int place) const {
    Player_UI* tile = m_live.videoManager(page)->player(place);
    QWidget* grid = m_live.videoManager(page);
    const QRect inGrid(tile->mapTo(grid, QPoint(0, 0)), tile->size());
    return inGrid.translated(viewport().topLeft()).adjusted(4, 4, -4, -4) & viewport();
  }

  // The page shows: its tile's place moves on the screen, the other places
  // stay still. Waits for the stream up to timeoutMs.
  bool shows(int page, const QString& shot, int timeoutMs = 15000) {
    Player_UI* tile = m_live.videoManager(page)->player(kPlace[page]);
    if (!tile || !linktest::spinUntil([&] { return tile->imageView() && tile->imageView()->hasPicture(); }, timeoutMs)) {
      err() << "page " << page + 1 << ": its tile got no picture\n";
      return false;
    }
    bool ok = false;
    QImage before = grabWindow(m_live), after;
    for (int attempt = 0; attempt < 20 && !ok; ++attempt) {
      linktest::spinFor(150);
      after = grabWindow(m_live);
      ok = judge(page, before, after, attempt == 19);
      before = after;
    }
    after.save(shot);
    return ok;
  }

 private:
  bool judge(int page, const QImage& before, const QImage& after, bool report) {
    bool ok = true;
    for (int place = 0; place < kMode; ++place) {
      const double share = changed(before, after, placeOnScreen(page, place));
      const bool moving = place == kPlace[page];
      if (moving ? share < 0.02 : share > 0.005) ok = false;
      if (report)
        err() << "page " << page + 1 << " place " << place << ": " << share * 100 << "% changed, "
              << (moving ? "moving picture expected\n" : "still expected\n");
    }
    return ok;
  }

  LiveView& m_live;
};


// Puts each page's tile on it, then clicks page 2's dot and runs the dwell
// tour through every page; true when every page showed.
bool run(platform::ManualScheduler& clock) {
  LiveWindowRig rig(QDir::currentPath() + "/live-pages-home", LiveView::kPages);
  if (!rig.start()) return false;
  LiveView& live = rig.live();
  // Each page gets its tile while it shows; then back to page 1.
  for (int page = 0; page < LiveView::kPages; ++page) {
    live.PageValueChange(page);
    live.BtnAction(kMode);
    TileGrid& grid = live.videoManager(page)->grid();
    for (int p = 0; p < kMode; ++p) grid.tile(p)->SetSeleted(p == kPlace[page]);
    rig.hub().ServerListView_Delegate_PlayChannel(rig.item(), page);
  }
  live.PageValueChange(0);
  Pages pages(live);
  bool ok = pages.shows(0, "live-page-1.png");

  // The operator clicks page 2's dot.
  BaseNSButton* dot = live.pageControl()->dots().value(1);
  if (!dot) {
    err() << "no dot for page 2\n";
    return false;
  }
  QTest::mouseClick(dot, Qt::LeftButton, {}, dot->rect().center());
  ok = ok && live.currentPage() == 1 && pages.shows(1, "live-page-2.png");

  // The dwell tour from page 2: pages 3, 4, 1 and 2 in turn.
  live.BtnAction(kDwellKey);
  const int64_t period = DwellTour::PeriodMs(platform::LocalSettings::GetDefaultDisplayMode());
  for (int step = 0; ok && step < LiveView::kPages; ++step) {
    clock.advance(period);
    const int page = (2 + step) % LiveView::kPages;
    ok = live.currentPage() == page && pages.shows(page, QString("live-dwell-%1.png").arg(page + 1));
  }
  live.BtnAction(kDwellKey);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::ManualScheduler clock;  // the dwell tour's steps, by hand
  platform::Scheduler::setCurrent(&clock);
  const bool ok = run(clock);
  platform::Scheduler::setCurrent(nullptr);
  if (!ok) err() << "a page did not show\n";
  return ok ? 0 : 1;
}
