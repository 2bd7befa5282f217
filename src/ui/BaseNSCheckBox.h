#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/ImageView.h"
#include "ui/BaseNSLable.h"
#include "ui/CHECKBOXNOTIFY.h"

// An image check box with its label. A press (or Space while it has the
// focus) toggles it and tells the delegate; while it has the focus a frame
// in its text's colour marks it. SetCheckState from code is silent. Switched off, it shows
// "checkunable" and ignores presses but keeps its state.
class BaseNSCheckBox : public QWidget {
  Q_OBJECT
 public:
  BaseNSCheckBox(const platform::Rect& frame, const QString& title, bool state, int32_t tag);
  BaseNSCheckBox(const platform::Rect& frame, const QString& title, bool state, int32_t tag, int32_t pic);

  void SetCheckState(bool state);
  bool GetCheckState() const { return m_bCheckState; }
  void SetCheckEnable(bool enable);
  bool isCheckEnabled() const { return m_bEnabled; }
  void SetTextColor(const QColor& color);

  BaseNSLable* pTextLable() const { return m_pTextLable; }
  platform::ImageView* checkImageView() const { return m_pCheckImage; }
  CHECKBOXNOTIFY* delegate() const { return m_delegate; }
  void setDelegate(CHECKBOXNOTIFY* delegate) { m_delegate = delegate; }
  int32_t tag() const;
  void setTag(int32_t tag);
  // The name of the image shown now.
  QString imageName() const { return m_imageName; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void InitCheckBoxUI(const QString& title, bool state, int32_t tag);
  void showImage(const QString& name);
  void centreTextOnBox(double boxMiddle, const platform::Rect& labelFrame);
  QString stateImageName(bool state) const;
  void toggleByOperator();

  QPointer<platform::ImageView> m_pCheckImage;
  bool m_bCheckState = false;
  QPointer<BaseNSLable> m_pTextLable;
  CHECKBOXNOTIFY* m_delegate = nullptr;
  int32_t m_iPic = 1;
  bool m_bEnabled = true;
  QString m_imageName;
};
