// cms-client-screenshot <name.png>: the client as the operator starts it,
// which saves a picture of its window under that name in the working folder
// shortly after it shows, and quits. Run under Xvfb by the window tests.
#include <QApplication>
#include <QTextStream>

#include "ScreenshotHook.h"
#include "app/AppDelegate.h"
#include "app/LiveMainViewParts.h"
#include "app/QuitOnSignal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    QTextStream(stderr) << "usage: cms-client-screenshot <name.png>\n";
    return 2;
  }
  AppDelegate delegate(std::make_shared<LiveMainViewParts>());
  delegate.applicationDidFinishLaunching();
  QuitOnSignal::install([] { QCoreApplication::quit(); });
  if (!ScreenshotHook::arm(delegate.window(), QString::fromLocal8Bit(argv[1]))) return 2;
  return app.exec();
}
