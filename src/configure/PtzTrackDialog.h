#pragma once

#include <QPointer>

#include "platform/Geometry.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseSkinBgView.h"
#include "ui/ComboItem.h"

class COMBOBOXNOTIFY;

// The track dialog: the channel, the preview tile with the pad under it,
// start/stop recording and return at the top. Placed on the page first,
// then built.
class PtzTrackDialog : public BaseSkinBgView {
 public:
  static constexpr int kViewTag = 1302;
  static constexpr int kChannelTag = 1202;

  explicit PtzTrackDialog(const platform::Rect& frame);

  // Builds the dialog on the channel; the combo reports to the delegate
  // with kChannelTag. Returns the tile's frame.
  platform::Rect build(const ComboItemArray& channels, int channel, COMBOBOXNOTIFY* delegate);
  // The record button's title and the channel list follow the recording.
  void showRecording(bool recording);
  // Closes the combo's list and detaches it from the delegate.
  void detachCombo();

  BaseNSButton* returnButton() const { return m_return; }
  BaseNSButton* recordButton() const { return m_record; }
  BaseNSComboBox* channelCombo() const { return m_channel; }

 private:
  QPointer<BaseNSButton> m_return, m_record;
  QPointer<BaseNSComboBox> m_channel;
};
