#pragma once

#include <QPointF>
#include <QPointer>

#include "configure/TOUCHPADMESSAGE.h"
#include "configure/TouchPad.h"
#include "ui/BaseNSLable.h"

class QWidget;
class RecordPageHost;
namespace configure {
class OsdRecords;
}

// The overlays sub-page's position dialog: laid over the sub-page's content
// view, a pad standing for the picture on which the operator drags the
// camera name or time stamp of one channel (or of all), the position read
// as percentages, and OK and Cancel. OK keeps the position in the records;
// either way the content view comes back.
class OsdPositionDialog : public TOUCHPADMESSAGE {
 public:
  OsdPositionDialog(RecordPageHost& host, configure::OsdRecords& osd) : m_host(host), m_osd(osd) {}

  bool isOpen() const { return !m_padBase.isNull(); }
  // Hides content and opens the dialog in its place for the camera name
  // (else the time stamp) of channel, channels for the choose-all row.
  void Open(QWidget* content, bool camera, int channel);
  void InitPositionTouchPadUI(double height);
  void OnTouchMessage(QPointF point) override;
  void SavePosition();
  void CancelSavePositon();
  // The pad reports no more.
  void detach();

  QWidget* m_pTouchPadBaseView() const { return m_padBase; }
  TouchPad* m_pTouchPadView() const { return m_pad; }
  BaseNSLable* m_pChannelLable() const { return m_padTitle; }
  BaseNSLable* m_pHLable() const { return m_hLabel; }
  BaseNSLable* m_pVLable() const { return m_vLabel; }

 private:
  RecordPageHost& m_host;
  configure::OsdRecords& m_osd;
  QPointer<QWidget> m_content;
  QPointer<QWidget> m_padBase;
  QPointer<TouchPad> m_pad;
  QPointer<BaseNSLable> m_padTitle, m_hLabel, m_vLabel;
};
