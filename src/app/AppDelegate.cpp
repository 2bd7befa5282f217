#include "app/AppDelegate.h"

#include <QApplication>

#include "app/CMSMainView.h"
#include "app/LiveMainViewParts.h"
#include "app/ShellLog.h"
#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"

AppDelegate::AppDelegate(std::shared_ptr<MainViewParts> parts)
    : m_parts(parts ? std::move(parts) : std::make_shared<LiveMainViewParts>()) {
  connect(qApp, &QGuiApplication::lastWindowClosed, this,
          [this] { applicationShouldTerminateAfterLastWindowClosed(); });
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { applicationShouldTerminateAfterLastWindowClosed(); });
}

AppDelegate::~AppDelegate() { applicationShouldTerminateAfterLastWindowClosed(); }

void AppDelegate::applicationDidFinishLaunching() {
  GlobalFunctions::ReadLocalConfigure();
  m_window = std::make_unique<QWidget>();
  // Our window has a close and a minimise button only and cannot be resized.
  m_window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint);
  m_window->setFixedSize(kWindowWidth, kWindowHeight);
  const QString title = GlobalFunctions::GetLocalString(QStringLiteral("Application_title"));
  QApplication::setApplicationDisplayName(title);
  m_window->setWindowTitle(title);
  m_pMainView = new CMSMainView({0, 0, double(kWindowWidth), double(kWindowHeight)}, m_parts);
  platform::ViewFrame::addSubview(m_window.get(), m_pMainView);
  m_window->show();
  m_window->raise();
  m_window->activateWindow();
  qCInfo(lcShell) << "Started";
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
  if (!m_bQuitPrepared && m_pMainView) {
    m_bQuitPrepared = true;
    m_pMainView->PrepareForQuit();
  }
  return true;
}
