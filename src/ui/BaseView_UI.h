#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/ImageView.h"
#include "platform/ModalWindow.h"
#include "platform/NamedImage.h"
#include "platform/ScrollView.h"
#include "platform/Spinner.h"
#include "ui/BaseNSLable.h"
#include "ui/TableHeaderItem.h"

class BaseNSButton;
class BaseNSText;
class NSColorView;

// The base of the client's views: a tag, a stored colour (drawn by the colour
// panels), a background image, a busy overlay with a spinner, a small
// application-modal message window, and the factories that build the skinned
// controls into any parent view. Frames are unflipped (origin bottom left).
class BaseView_UI : public QWidget {
  Q_OBJECT
 public:
  explicit BaseView_UI(const platform::Rect& frame = {});
  ~BaseView_UI() override;

  int32_t tag() const;
  void setTag(int32_t tag);
  void setBackgroundColor(float red, float green, float blue);
  void setBackgroundColor(float red, float green, float blue, float alpha);
  float red() const { return m_red; }
  float green() const { return m_green; }
  float blue() const { return m_blue; }
  float alpha() const { return m_alpha; }
  // An image view over the whole view, showing the image at the view's size.
  void AddBackgroundImage(std::shared_ptr<platform::NamedImage> image);
  platform::ImageView* backgroundImageView() const { return m_pBackgroundImage; }

  // Factories: each builds one control with the frame (in the parent's
  // points), adds it to the parent, which owns it, and returns it; without a
  // parent it logs and returns null.
  static BaseNSLable* AddLableToView(const platform::Rect& frame, const QString& text, int32_t tag, QWidget* view);
  static BaseNSLable* AddTitleLableToView(const platform::Rect& frame, const QString& text, int32_t tag, QWidget* view);
  static BaseNSText* AddEditToView(const platform::Rect& frame, const QString& text, const QString& holdText, int32_t tag,
                                   QWidget* view);
  static BaseNSText* AddPasswordEditToView(const platform::Rect& frame, const QString& text, const QString& holdText,
                                           int32_t tag, QWidget* view);
  static BaseNSButton* AddButtonToView(const platform::Rect& frame, const QString& text,
                                       std::shared_ptr<platform::NamedImage> normalImage,
                                       std::shared_ptr<platform::NamedImage> highImage, int32_t tag, QWidget* view);
  static platform::ImageView* AddImageViewToView(const platform::Rect& frame, std::shared_ptr<platform::NamedImage> image,
                                                 int32_t tag, QWidget* view);
  static void AddSperatorLineToView(const platform::Rect& frame, QWidget* view);
  // Draws a column title smaller where it is wider than its column.
  static void fitTitle(BaseNSLable* label);
  static NSColorView* AddTableHeaderToView(const platform::Rect& frame, const QList<TableHeaderItem>& items,
                                           QWidget* view);
  static void AddTimeLableToView(const platform::Rect& frame, QWidget* view);
  static void AddTimeLableToView(const platform::Rect& frame, float leftWidth, QWidget* view);

  // Factories of the skinned controls (BaseView_UIControls.cpp).
  static class BaseNSLimitText* AddSpecialEditToView(const platform::Rect& frame, const QString& text,
                                                     const QString& holdText, int32_t tag, QWidget* view);
  static class BaseNSPasswordEdit* AddLimitPasswordEditToView(const platform::Rect& frame, const QString& text,
                                                              const QString& holdText, int32_t tag, QWidget* view);
  static class BaseNSCheckBox* AddCheckBoxToView(const platform::Rect& frame, const QString& text, bool state,
                                                 int32_t tag, QWidget* view);
  static class BaseNSCheckBox* AddCheckBoxToView(const platform::Rect& frame, const QString& text, bool state,
                                                 int32_t tag, int32_t pic, QWidget* view);
  static class BaseActionButton* AddActionButtonToView(const platform::Rect& frame, const QString& text,
                                                       std::shared_ptr<platform::NamedImage> normalImage,
                                                       std::shared_ptr<platform::NamedImage> highImage, int32_t tag,
                                                       QWidget* view);
  static platform::ScrollView* AddScrollViewToView(const platform::Rect& frame, int32_t tag, QWidget* view);
  static class BaseNSScrollView* AddBaseScrollViewToView(const platform::Rect& frame, int32_t tag, QWidget* view);
  static class BaseNSScrollView* AddBaseScrollViewToView(const platform::Rect& frame, int32_t tag, bool border,
                                                         QWidget* view);
  static class BaseNSSlider* AddSliderToView(const platform::Rect& frame, float min, float max, int32_t tag,
                                             bool showLable, bool textPosChange, QWidget* view);
  static class BaseNSTabBar* AddBaseNSTabBarToView(const platform::Rect& frame, int32_t tag, QWidget* view);
  static class BaseNSSchedule* AddScheduleToView(const platform::Rect& frame, int32_t tag, QWidget* view);
  static class BaseNSComboBox* AddComboToView(const platform::Rect& frame,
                                              const QList<std::shared_ptr<class ComboItem>>& items, int32_t select,
                                              int32_t tag, QWidget* view);
  static class BaseNSSwitch* AddBaseUISwitchToView(const platform::Rect& frame, bool state, int32_t tag, QWidget* view);

  // Busy overlay.
  void ShowProgressControl();
  void HideProgressControl();
  bool IsProgressShowing() const;
  BaseView_UI* progressView() const { return m_pProgressView; }
  platform::Spinner* progressIndicator() const { return m_iProgressIndicatorView; }

  // The message window: opens with the text unless it is open already.
  void showAlertWindow(const QString& text);
  void CloseAlertWindow();
  void ReleaseAllResource();
  bool isAlertWindowOpen() const { return m_pPOPWindow && m_bAlertWindowClose == 0; }
  platform::ModalWindow* alertWindow() const { return m_pPOPWindow.get(); }
  BaseNSLable* alertLabel() const { return m_strText; }

  // A black border 2 points wide, corner radius 6 and a clip to the corners.
  static void SetViewToCornerView(QWidget* view);
  // Sets the view's frame to the end rectangle at once.
  static void ShowAnimation(const platform::Rect& start, const platform::Rect& end, float time, QWidget* view);
  static void ShowTransformAnimation(float from, float degree, QWidget* view);

  static QColor brownColor();
  static QColor paleColor();

 protected:
  float m_red = 0.86f, m_green = 0.86f, m_blue = 0.86f, m_alpha = 1.0f;

 private:
  void setUpAlertWindow();
  void fitAlertWindow(const QString& text);
  void CreateProgressControl();
  static void addTimeRuler(const platform::Rect& frame, float leftWidth, bool withLeadingLine, QWidget* view);

  QPointer<BaseView_UI> m_pProgressView;
  QPointer<platform::Spinner> m_iProgressIndicatorView;
  int8_t m_bProgressShowing = 0;
  QPointer<platform::ImageView> m_pBackgroundImage;
  std::unique_ptr<platform::ModalWindow> m_pPOPWindow;
  QPointer<QWidget> m_pAlertView;
  QPointer<BaseNSLable> m_strText;
  QPointer<QWidget> m_pAlertClose;
  int8_t m_bAlertWindowClose = 0;
};
