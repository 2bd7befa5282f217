#include <QApplication>

#include "app/AppDelegate.h"
#include "app/ScreenshotHook.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  AppDelegate delegate;
  delegate.applicationDidFinishLaunching();
  ScreenshotHook::arm(delegate.window());
  return app.exec();
}
