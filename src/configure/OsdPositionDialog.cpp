/*
 * Lays a pad and read-outs over a page's content view and takes a picture position from them. Open
 * hides the content, builds the widgets in its place and loads the stored position; the pad then
 * reports touches through OnTouchMessage, which rewrites the two labels. SavePosition takes the
 * position from those labels, not from the pad, hands the numbers to the records and closes
 * through CancelSavePositon, which deletes the widgets.
 */
#include "configure/OsdPositionDialog.h"

#include "configure/RecordPageHost.h"
#include "configure/records/OsdRecords.h"
#include "configure/records/TouchPadGeometry.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

#include <algorithm>

void OsdPositionDialog::Open(QWidget* content, bool camera, int c) {
  // A second Open while the dialog stands is ignored, since it would overwrite m_padBase and lose
  // the first set of widgets.
  if (!content || m_padBase) return;
  m_content = content;
  const int n = m_host.RecordChannels();
  content->hide();
  InitPositionTouchPadUI(platform::ViewFrame::bounds(content).height);
  if (!m_pad) return;
  if (m_padTitle) {
    m_padTitle->setStringValue(
        c == n
            ? GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_Channel_All")
            : platform::TextFormat::fill(GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_Channel"), {c + 1}));
  }
  m_pad->SetCameraNameOrTimestamp(camera);
  m_pad->SetTouchPadChannel(c);
  // The choose-all row (c equal to n) has no single stored position, so it starts from 0, 0.
  int x = 0, y = 0;
  if (c < n) {
    const auto& info = camera ? m_osd.m_CameraOSD[static_cast<size_t>(c)] : m_osd.m_TimestampOSD[static_cast<size_t>(c)];
    x = info.x;
    y = info.y;
  }
  m_pad->SetPosition(static_cast<float>(x), static_cast<float>(y));
  if (m_hLabel) m_hLabel->setStringValue(QString::number(x));
  if (m_vLabel) m_vLabel->setStringValue(QString::number(y));
}

void OsdPositionDialog::InitPositionTouchPadUI(double height) {
  if (!m_content || !m_content->parentWidget()) return;
  const platform::Rect frame = platform::ViewFrame::frame(m_content);
  m_padBase = new QWidget(m_content->parentWidget());
  platform::ViewFrame::setFrame(m_padBase, {frame.x, frame.y, frame.width, height - 10});
  m_padBase->show();
  BaseView_UI::SetViewToCornerView(m_padBase);
  const double w = frame.width;
  const double h = height - 10;
  // The right column holds the OK and Cancel keys side by side; the pad gives
  // up what they lack of the last 0.3 of the width.
  constexpr double kKeysWidth = 190;
  // At w 600 the keys decide: min(420, 380) gives left 380 and width 190, enough for two 90-wide
  // keys 10 apart. At w 800 the 0.7 share decides: min(560, 580) gives 560 and width 210.
  const double left = std::min(0.7 * w, w - 30 - kKeysWidth);
  const double width = w - 30 - left;
  m_pad = new TouchPad({30, 10, left - 60, h - 20});
  platform::ViewFrame::addSubview(m_padBase, m_pad);
  m_pad->show();
  m_pad->setDelegate(this);
  // y grows upwards here, so each row is placed 40 below the last by subtracting.
  double y = h - 50;
  m_padTitle = BaseView_UI::AddTitleLableToView({left, y, width, 30}, QString(), 1, m_padBase);
  y -= 40;
  BaseView_UI::AddLableToView({left, y, width, 30}, GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_H_Pos"),
                              1, m_padBase);
  y -= 40;
  m_hLabel = BaseView_UI::AddLableToView({left, y, width, 30}, QStringLiteral("0"), 1, m_padBase);
  y -= 40;
  BaseView_UI::AddLableToView({left, y, width, 30}, GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_V_Pos"),
                              1, m_padBase);
  y -= 40;
  m_vLabel = BaseView_UI::AddLableToView({left, y, width, 30}, QStringLiteral("0"), 1, m_padBase);
  y -= 40;
  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  BaseNSButton* ok = BaseView_UI::AddButtonToView(
      {left, y, 90, 31}, GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_OK"), image, image, 0, m_padBase);
  if (ok) {
    ok->setTextColor(BaseView_UI::paleColor());
    QObject::connect(ok, &BaseNSButton::clicked, m_padBase, [this] { SavePosition(); });
  }
  BaseNSButton* cancel =
      BaseView_UI::AddButtonToView({left + 100, y, 90, 31}, GlobalFunctions::GetLocalString("Configure_Record_OSD_Set_Cancel"),
                                   image, image, 0, m_padBase);
  if (cancel) {
    cancel->setTextColor(BaseView_UI::paleColor());
    QObject::connect(cancel, &BaseNSButton::clicked, m_padBase, [this] { CancelSavePositon(); });
  }
}

void OsdPositionDialog::OnTouchMessage(QPointF point) {
  if (!m_pad) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(m_pad);
  const auto percent = configure::TouchPadGeometry::read(point, bounds.width, bounds.height);
  if (m_hLabel) m_hLabel->setStringValue(QString::number(percent.x));
  if (m_vLabel) m_vLabel->setStringValue(QString::number(percent.y));
}

void OsdPositionDialog::SavePosition() {
  if (m_content) m_content->show();
  if (!m_padBase || !m_pad) return;
  const int x = m_hLabel ? m_hLabel->stringValue().toInt() : 0;
  const int y = m_vLabel ? m_vLabel->stringValue().toInt() : 0;
  // The channel count goes along because the pad's channel equals it when the dialog was opened
  // for the choose-all row.
  m_osd.keepPosition(m_pad->GetCameraNameOrTimestamp(), m_pad->GetTouchPadChannel(), m_host.RecordChannels(), x, y);
  CancelSavePositon();
}

void OsdPositionDialog::CancelSavePositon() {
  if (m_content) m_content->show();
  // The pad must stop reporting to this object before it is destroyed with its base.
  detach();
  // Deleting the base takes the pad, labels and keys with it, and the cleared pointer makes
  // isOpen() false so that Open works again. Without an open dialog this deletes null, which does
  // nothing.
  delete m_padBase.data();
  m_pad = nullptr;
  m_padTitle = m_hLabel = m_vLabel = nullptr;
}

void OsdPositionDialog::detach() {
  if (m_pad) m_pad->setDelegate(nullptr);
}
