#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>

#include "ui/BaseSkinEdgeView.h"
#include "ui/BaseSkinBgView.h"
#include "ui/NSActionColorView.h"
#include "ui/ViewClickDelegate.h"

// The window content shown until the main view exists: the skinned panels,
// labels, fields and buttons of the UI kit, laid out as the pages use them.
class FoundationView : public BaseSkinBgView, public ViewClickDelegate {
  Q_OBJECT
 public:
  explicit FoundationView(const platform::Rect& frame);
  void ViewDelegate_Click(NSActionColorView* view, int32_t tag) override;

 private:
  void buildSideBar();
  void buildPanel();
  void showBusy();

  QList<NSActionColorView*> m_rows;
  QPointer<BaseSkinEdgeView> m_pPanel;
  QTimer m_busyTimer;
};
