#include "app/AppDelegate.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>

#include "app/CMSMainView.h"
#include "app/LiveMainViewParts.h"
#include "app/ShellLog.h"
#include "platform/KeyringWorker.h"
#include "platform/ViewFrame.h"
#include "tile/ClipWriterThread.h"
#include "tile/FinishingWriters.h"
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
  // Clears the keyring had not taken when the client last quit come before
  // every other keyring call.
  platform::KeyringWorker::SettleAtStart();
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
  m_pMainView->setQuitHandler([this] { quit(); });
  addQuitKey();
  m_window->show();
  m_window->raise();
  m_window->activateWindow();
  qCInfo(lcShell) << "Started";
}

// Ctrl+Q, the desktop's Quit key, in every window of the client that no
// alert blocks: it quits as closing the window does (there may be no window
// manager to close it with).
void AppDelegate::addQuitKey() {
  auto* quit = new QAction(GlobalFunctions::GetLocalString(QStringLiteral("Application_Quit")), m_window.get());
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  quit->setShortcutContext(Qt::ApplicationShortcut);
  connect(quit, &QAction::triggered, this, &AppDelegate::quit);
  m_window->addAction(quit);
}

// What closing the window runs, then the window closed, which ends the
// application's loop; a quit also asks every other window to close.
void AppDelegate::quit() {
  if (!m_window) return;
  qCInfo(lcShell) << "Quit asked";
  applicationShouldTerminateAfterLastWindowClosed();
  m_window->close();
  QCoreApplication::quit();
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
  if (!m_bQuitPrepared && m_pMainView) {
    m_bQuitPrepared = true;
    // The window goes first: finishing the clips waits for the record disk,
    // which may not answer for a while.
    if (m_window) m_window->hide();
    m_pMainView->PrepareForQuit();
    // The live page's recordings have stopped, their clips handed to their writers.
    if (const int clips = tile::ClipWriterThread::Unfinished()) {
      qCInfo(lcShell) << "Quit: the window is closed; waiting for the record disk to finish the open clips:" << clips;
      tile::FinishingWriters::WaitUntilFinished();
    }
    // The passwords saved last still reach a keyring that answers.
    platform::KeyringWorker::FinishAtQuit();
  }
  return true;
}
