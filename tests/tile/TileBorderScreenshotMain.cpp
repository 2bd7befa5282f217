// tile-border-screenshot: two selected tiles in a real window, one showing a
// black picture and one a white picture. Reads the selection ring from the
// screen's pixels on both and saves tile-border.png into the working folder
// for a person to look at. Run under Xvfb by the test of the same name.
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "tile/TilePicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QTextStream>
#include <QThread>
#include <QWidget>

namespace {

constexpr int kWidth = 352;
constexpr int kHeight = 288;
constexpr int kGap = 20;

tile::TilePicture Solid(QColor colour) {
  tile::TilePicture p;
  p.width = kWidth;
  p.height = kHeight;
  p.image = QImage(kWidth, kHeight, QImage::Format_RGB32);
  p.image.fill(colour);
  return p;
}

void Spin(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

// Far from the picture's colour in every way a person sees it: at least 150
// apart in the sum of channel differences and in grey level at least 50.
bool StandsOut(const QColor& ring, const QColor& picture) {
  const int distance = std::abs(ring.red() - picture.red()) + std::abs(ring.green() - picture.green()) +
                       std::abs(ring.blue() - picture.blue());
  return distance >= 150 && std::abs(qGray(ring.rgb()) - qGray(picture.rgb())) >= 50;
}

// Every pixel of the ring (as wide as the tile's selected border) stands out
// from the picture just inside it.
int CheckRing(const QImage& screen, const QRect& tileRect, QTextStream& err, const char* name) {
  const int ring = int(Player_UI::kSelectedBorderWidth);
  const QColor picture = screen.pixelColor(tileRect.center());
  int bad = 0;
  for (int y = tileRect.top(); y <= tileRect.bottom(); ++y) {
    for (int x = tileRect.left(); x <= tileRect.right(); ++x) {
      const bool inRing = x < tileRect.left() + ring || x > tileRect.right() - ring || y < tileRect.top() + ring ||
                          y > tileRect.bottom() - ring;
      if (!inRing) continue;
      const QColor c = screen.pixelColor(x, y);
      if (!StandsOut(c, picture)) {
        if (bad++ < 5)
          err << name << ": ring pixel " << x - tileRect.left() << "," << y - tileRect.top() << " is " << c.name()
              << " beside a picture of " << picture.name() << "\n";
      }
    }
  }
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextStream err(stderr);
  const int tileWidth = kWidth + 2 * int(Player_UI::kInset);
  const int tileHeight = kHeight + 2 * int(Player_UI::kInset);
  QWidget window;
  window.setWindowTitle("Tile border");
  window.setStyleSheet("background: #808080");
  window.resize(3 * kGap + 2 * tileWidth, 2 * kGap + tileHeight);
  Player_UI black({double(kGap), double(kGap), double(tileWidth), double(tileHeight)}, 0, QString());
  Player_UI white({double(2 * kGap + tileWidth), double(kGap), double(tileWidth), double(tileHeight)}, 1, QString());
  for (Player_UI* tile : {&black, &white}) {
    tile->setParent(&window);
    tile->setGeometry(tile == &black ? kGap : 2 * kGap + tileWidth, kGap, tileWidth, tileHeight);
    tile->UpdatePlayerState(2);
    tile->SetSeleted(true);
  }
  black.imageView()->setPicture(Solid(Qt::black));
  white.imageView()->setPicture(Solid(Qt::white));
  window.show();
  Spin(500);
  const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
  if (screen.isNull() || !screen.save("tile-border.png")) {
    err << "the window could not be read from the screen\n";
    return 1;
  }
  const int bad = CheckRing(screen, black.geometry(), err, "black picture") +
                  CheckRing(screen, white.geometry(), err, "white picture");
  if (bad) err << bad << " ring pixels do not stand out\n";
  return bad ? 1 : 0;
}
