#include <QApplication>
#include <QWidget>

#include "app/FoundationView.h"
#include "app/ScreenshotHook.h"
#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  GlobalFunctions::ReadLocalConfigure();
  const QString title = GlobalFunctions::GetLocalString(QStringLiteral("Application_title"));
  QApplication::setApplicationDisplayName(title);

  constexpr int kWidth = 1024, kHeight = 768;
  QWidget window;
  window.setWindowTitle(title);
  window.setFixedSize(kWidth, kHeight);
  platform::ViewFrame::addSubview(&window, new FoundationView({0, 0, kWidth, kHeight}));
  window.show();
  ScreenshotHook::arm(&window);
  return app.exec();
}
