#include <QApplication>

#include "app/AppDelegate.h"
#include "app/LiveMainViewParts.h"
#include "app/QuitOnSignal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The desktop entry's name, so the desktop matches the window to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("cms-client"));
  AppDelegate delegate(std::make_shared<LiveMainViewParts>());
  delegate.applicationDidFinishLaunching();
  QuitOnSignal::install();
  return app.exec();
}
