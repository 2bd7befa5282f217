// Rebuilding the device outline list (64 devices of 16 channels, all
// expanded) and repainting the day schedule bar through a drag across all
// 1440 cells, offscreen. Each prints its ratio to a peer measured in the
// same run: plain labels stacked in a plain view for the list, a bar that
// fills every cell on its own for the schedule.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "platform/ViewFrame.h"
#include "ui/NSMyOutLineView.h"
#include "ui/ScheduleTimeView.h"

namespace {

constexpr int kDevices = 64;
constexpr int kChannels = 16;
constexpr float kRowHeight = 24;

// Average time per iteration, keyed by the short names given to record, which printRatio must look
// up unchanged. A later record under the same name replaces the earlier figure.
std::map<std::string, double> g_nsPerIteration;

// The clock starts at construction, so each benchmark creates one after its setup, right before
// its loop.
struct Timer {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  double ns() const { return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count(); }
};

void record(const std::string& name, benchmark::State& state, double totalNs) {
  // With no iterations the name stays absent, and printRatio then prints nothing for it.
  if (state.iterations() > 0) g_nsPerIteration[name] = totalNs / double(state.iterations());
}

struct Devices : OUTLINE_VIEW_PROTOCOL {
  int32_t myOutlineView(NSMyOutLineView*, const QString& item) override {
    // The string alone carries the tree: null is the root, a title without a slash is a device,
    // and one with a slash is a channel without children. Child 3 of "Device 2" is "Device 2/3".
    return item.isNull() ? kDevices : item.contains('/') ? 0 : kChannels;
  }
  QString myOutlineView(NSMyOutLineView*, int32_t child, const QString& of) override {
    return of.isNull() ? QString("Device %1").arg(child) : of + QString("/%1").arg(child);
  }
  QWidget* myOutlineView(NSMyOutLineView*, const void*, const QString& item) override {
    // Returned without a parent, so the caller has to place it. The view and pointer arguments are
    // ignored, which lets the plain label peer pass null for both.
    auto* label = new QLabel(item);
    platform::ViewFrame::setFrame(label, {4, 0, 200, kRowHeight});
    return label;
  }
};

void send(QWidget* target, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
  QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
  // sendEvent runs the handler before it returns, so the event can live on the stack and the next
  // step sees its effect.
  QApplication::sendEvent(target, &event);
}

void expandAll(NSMyOutLineView* list) {
  for (int g = 0; g < kDevices; ++g) {
    const QString title = QString("Device %1").arg(g);
    // The rows are searched again for each device, since expanding one adds rows. For the same
    // reason the loop is left right after the click.
    for (const OutLineViewItem& row : list->rows()) {
      if (row.m_Title != title || !row.m_pItem) continue;
      const QPointF at = row.m_pItem->geometry().center();
      send(list, QEvent::MouseButtonPress, at, Qt::LeftButton);
      send(list, QEvent::MouseButtonRelease, at, Qt::NoButton);
      break;
    }
  }
}

void BM_OutlineRebuild(benchmark::State& state) {
  QWidget window;
  window.resize(300, 600);
  window.show();
  Devices devices;
  auto* list = new NSMyOutLineView({0, 0, 260, 600});
  platform::ViewFrame::addSubview(&window, list);
  list->setRowHeight(kRowHeight);
  list->setDelegate(&devices);
  list->reloadData();
  expandAll(list);
  // 64 devices with 16 channels each make 64 * 17 = 1088 rows. A partly expanded list would be
  // less work to rebuild and spoil the ratio.
  if (list->rows().size() != kDevices * (kChannels + 1)) state.SkipWithError("not all groups expanded");
  Timer t;
  for (auto _ : state) {
    list->reloadData();
    // What the event loop does between two rebuilds (both sides pay it).
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(list->rows().size());
  }
  record("outline", state, t.ns());
}

// The floor of the same work: a label per row in a plain view, made and dropped.
void BM_OutlinePeerPlainLabels(benchmark::State& state) {
  QWidget window;
  window.resize(300, 600);
  window.show();
  Devices devices;
  QList<QWidget*> rows;
  Timer t;
  for (auto _ : state) {
    // Dropping the previous rows is part of the timed work. The first pass has none to drop, and
    // the last batch is deleted after the time is recorded.
    qDeleteAll(rows);
    rows.clear();
    const int total = kDevices * (kChannels + 1);
    for (int r = 0; r < total; ++r) {
      auto* row = new QWidget;
      QWidget* label = devices.myOutlineView(nullptr, nullptr, QString("Row %1").arg(r));
      platform::ViewFrame::addSubview(row, label);
      // Row 0 gets the largest offset, 1087 * 24 = 26088, and the last row gets 0.
      platform::ViewFrame::setFrame(row, {0, double(total - r - 1) * kRowHeight, 260, kRowHeight});
      platform::ViewFrame::addSubview(&window, row);
      rows << row;
    }
    QCoreApplication::sendPostedEvents();
  }
  record("outline peer", state, t.ns());
  qDeleteAll(rows);
}

// A bar that fills each of its 1440 cells on its own.
class CellByCellBar : public QWidget {
 public:
  std::array<uint8_t, ScheduleTimeView::kCells> cells{};
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const double w = width() / double(ScheduleTimeView::kCells);
    for (int i = 0; i < ScheduleTimeView::kCells; ++i)
      painter.fillRect(QRectF(i * w, 0, w, height()), cells[size_t(i)] ? QColor(72, 59, 49, 153) : QColor(255, 255, 255, 153));
  }
};

constexpr int kDragStep = 8;
// Where each repaint draws: the bar rendered as it would be on screen.
QImage g_canvas(1440, 40, QImage::Format_ARGB32_Premultiplied);  // points per drag event: 180 events across the bar

void BM_ScheduleDragRepaint(benchmark::State& state) {
  QWidget window;
  window.resize(1460, 60);
  window.show();
  auto* bar = new ScheduleTimeView({0, 10, 1440, 40});
  platform::ViewFrame::addSubview(&window, bar);
  bar->SetTouchEnable(true);
  Timer t;
  for (auto _ : state) {
    // Clears the whole day, so that each iteration's drag has the same cells to change.
    bar->SetSchedule(0, 86400, false);
    send(bar, QEvent::MouseButtonPress, {0.5, 20}, Qt::LeftButton);
    // Both ends are included: steps of 8 from 0 to 1440 give 181 moves, each followed by a
    // repaint.
    for (int x = 0; x <= 1440; x += kDragStep) {
      send(bar, QEvent::MouseMove, {double(x), 20}, Qt::LeftButton);
      // render paints at once, so repaints are not merged as update requests waiting in the event
      // loop would be.
      bar->render(&g_canvas);
    }
    send(bar, QEvent::MouseButtonRelease, {1440, 20}, Qt::NoButton);
  }
  record("schedule", state, t.ns());
  // 86399 is the last second of the day and so lies in the last of the 1440 cells of 60 seconds.
  if (!bar->GetSchedule(86399)) state.SkipWithError("the drag did not reach the last cell");
}

void BM_SchedulePeerCellByCell(benchmark::State& state) {
  QWidget window;
  window.resize(1460, 60);
  window.show();
  auto* bar = new CellByCellBar;
  platform::ViewFrame::setFrame(bar, {0, 10, 1440, 40});
  platform::ViewFrame::addSubview(&window, bar);
  Timer t;
  for (auto _ : state) {
    bar->cells.fill(0);
    for (int x = 0; x <= 1440; x += kDragStep) {
      // Each move sets all cells before x again: x = 16 sets cells 0 to 15. The bound keeps the
      // index at 1439 or below.
      for (int i = 0; i < std::min(x, ScheduleTimeView::kCells); ++i) bar->cells[size_t(i)] = 1;
      bar->render(&g_canvas);
    }
  }
  record("schedule peer", state, t.ns());
}

BENCHMARK(BM_OutlineRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlinePeerPlainLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleDragRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchedulePeerCellByCell)->Unit(benchmark::kMillisecond);

void printRatio(const char* what, const std::string& ours, const std::string& peer) {
  // A benchmark filter can leave out either side. Checking first also keeps operator[] from
  // inserting a zero to divide by.
  if (!g_nsPerIteration.count(ours) || !g_nsPerIteration.count(peer)) return;
  std::printf("%s: %.2f x the peer (%s)\n", what, g_nsPerIteration[ours] / g_nsPerIteration[peer], peer.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed. A value already set
  // in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("code path: outline list rebuild with %d x %d rows expanded; schedule bar painted in runs of equal cells\n",
              kDevices, kChannels + 1);
  printRatio("outline rebuild", "outline", "outline peer");
  printRatio("schedule drag repaint", "schedule", "schedule peer");
  return 0;
}
