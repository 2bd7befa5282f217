#include <QApplication>

#include "app/AppDelegate.h"
#include "app/LiveMainViewParts.h"
#include "app/QuitOnSignal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The desktop entry's name, so the desktop matches the window to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("cms-client"));
  // Before the window is made: once the client says it has started, a
  // Ctrl-C or a kill quits it cleanly; one that comes while the window is
  // made is taken as the loop starts.
  QuitOnSignal::install();
  AppDelegate delegate(std::make_shared<LiveMainViewParts>());
  delegate.applicationDidFinishLaunching();
  return app.exec();
}
