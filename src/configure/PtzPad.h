#pragma once

#include <QPointer>

#include <map>

#include "ui/BaseView_UI.h"

class BaseActionButton;
class BUTTONACTION;

// The PTZ pad over the preview tile: the direction keys around the centre
// of their pane (tags 1600 to 1608) and the focus, zoom and iris rows
// (1609 to 1614), each key reporting press and release to the delegate.
// Its face is made with it; its keys once it is placed in its container.
class PtzPad : public BaseView_UI {
 public:
  static constexpr double kWidth = 422;
  static constexpr double kHeight = 200;

  // The pad centred at the bottom of the container's bounds.
  static platform::Rect frameIn(const platform::Rect& container);

  explicit PtzPad(const platform::Rect& frame);
  void build(BUTTONACTION* delegate);
  BaseActionButton* key(int tag) const;

 private:
  void addKey(int tag, const platform::Rect& frame, BUTTONACTION* delegate);
  std::map<int, QPointer<BaseActionButton>> m_keys;
};
