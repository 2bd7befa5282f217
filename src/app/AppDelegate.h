#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/CMSMainView.h"
#include "pages/MainViewParts.h"

// Starts the application: reads the local settings, builds the single window
// (fixed size, no maximise button, not resizable) filled by the main view,
// titles it and shows it. When the last window closes, the live layout is
// saved, every recording in progress is finished and the decode threads are
// stopped before the views go; the application then quits. Ctrl+Q and the
// menu's Quit quit the same way.
class AppDelegate : public QObject {
  Q_OBJECT
 public:
  static constexpr int kWindowWidth = 1200;
  static constexpr int kWindowHeight = 760;

  // Null parts: the real pages that exist.
  explicit AppDelegate(std::shared_ptr<MainViewParts> parts = {});
  ~AppDelegate() override;

  void applicationDidFinishLaunching();
  // What Ctrl+Q and the menu's Quit do: the quit work of a closed window,
  // then the window closed and the application told to quit.
  void quit();
  // True: closing the window quits.
  bool applicationShouldTerminateAfterLastWindowClosed();

  QWidget* window() const { return m_window.get(); }
  CMSMainView* mainView() const { return m_pMainView; }

 private:
  void addQuitKey();

  std::shared_ptr<MainViewParts> m_parts;
  std::unique_ptr<QWidget> m_window;
  QPointer<CMSMainView> m_pMainView;
  bool m_bQuitPrepared = false;
};
