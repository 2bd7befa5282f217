#include <QApplication>

#include "app/AppDelegate.h"
#include "app/LiveMainViewParts.h"
#include "app/QuitOnSignal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  AppDelegate delegate(std::make_shared<LiveMainViewParts>());
  delegate.applicationDidFinishLaunching();
  QuitOnSignal::install();
  return app.exec();
}
