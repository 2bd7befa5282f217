#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Geometry.h"
#include "platform/ImageView.h"
#include "ui/BaseUISwitchDelegate.h"

// An on/off image switch, 94 by 27, centred vertically in the frame it is
// given. setOn tells the delegate on every call, whoever calls it; a press
// calls setOn with the opposite state.
class BaseNSSwitch : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kWidth = 94;
  static constexpr double kHeight = 27;

  explicit BaseNSSwitch(const platform::Rect& frame);

  void setOn(bool on);
  bool isOn() const { return m_bSelected; }
  BaseUISwitchDelegate* deleagte() const { return m_deleagte; }
  void setDeleagte(BaseUISwitchDelegate* delegate) { m_deleagte = delegate; }
  platform::ImageView* switchImageView() const { return m_pSwitchImage; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPointer<platform::ImageView> m_pSwitchImage;
  bool m_bSelected = false;
  BaseUISwitchDelegate* m_deleagte = nullptr;
};
