#pragma once

#include "ui/NSColorView.h"

#include <QList>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;

// The device editor's face as the keyboard meets it: Tab and Backtab go
// round its controls in the order given (the fields, then the Save key),
// never out of the editor, and Return or Enter, which a field or a key hands
// on, presses the default key. Escape is the pop-over's. Main thread only.
class DeviceEditorFace : public NSColorView {
  Q_OBJECT
 public:
  explicit DeviceEditorFace(const platform::Rect& frame);

  // The controls Tab visits, in order, and the key Return presses.
  void setKeyboard(const QList<QWidget*>& tabOrder, QAbstractButton* defaultKey);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QList<QPointer<QWidget>> m_order;
  QPointer<QAbstractButton> m_default;
};
