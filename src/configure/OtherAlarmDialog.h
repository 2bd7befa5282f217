#pragma once

#include <QPointer>

#include <array>

#include "configure/records/AlarmPageBuffers.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseSkinBgView.h"

class AlarmDialogHost;

// The other alarms' dialog: what one alarm type (disk full, IP conflict,
// network lost, disk warning) sets off — buzzer, e-mail (not for the two
// network types; there it keeps its value unseen), the alarm outputs and,
// for a full disk, the free space that raises it. OK stores the controls
// into the page's buffers, Cancel leaves them; both close it through the
// host.
class OtherAlarmDialog : public BaseSkinBgView {
  Q_OBJECT
 public:
  static constexpr int kMax = configure::AlarmCounts::kMax;
  static constexpr double kLineHeight = 40;

  // Over the top of the content area, as high as the type's lines; the
  // table stays in sight around it.
  static platform::Rect FrameIn(const platform::Rect& area, int type, const configure::AlarmCounts& counts);

  OtherAlarmDialog(const platform::Rect& frame, AlarmDialogHost& host, configure::AlarmPageBuffers& buffers, int type,
                   const configure::AlarmCounts& counts);
  ~OtherAlarmDialog() override;

  // OK: the controls' values go into the type's slot of the buffers.
  void Store();

  int m_iTriggerChannel() const { return m_type; }
  BaseNSSwitch* m_pTiggerBuzz() const { return m_buzz; }
  BaseNSSwitch* m_pTiggerEmail() const { return m_email; }
  BaseNSCheckBox* m_pTiggerAlarmOut(int k) const {
    return k >= 0 && k < kMax ? m_outputs[static_cast<size_t>(k)].data() : nullptr;
  }
  BaseNSComboBox* m_pTiggerDiskCombo() const { return m_disk; }
  BaseNSButton* okButton() const { return m_okButton; }
  BaseNSButton* cancelButton() const { return m_cancelButton; }

 private:
  static int lineCount(int type, const configure::AlarmCounts& counts);
  void buildBand();
  void buildBody();

  AlarmDialogHost& m_host;
  configure::AlarmPageBuffers& m_buffers;
  int m_type = 0;
  configure::AlarmCounts m_counts;
  QPointer<BaseNSButton> m_okButton;
  QPointer<BaseNSButton> m_cancelButton;
  QPointer<BaseNSSwitch> m_buzz, m_email;
  std::array<QPointer<BaseNSCheckBox>, kMax> m_outputs;
  QPointer<BaseNSComboBox> m_disk;
};
