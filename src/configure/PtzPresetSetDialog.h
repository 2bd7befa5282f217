#pragma once

#include <QPointer>

#include "platform/Geometry.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseSkinBgView.h"
#include "ui/ComboItem.h"

class COMBOBOXNOTIFY;

// The preset-set dialog: the channel and the preset to set, the preview
// tile with the pad under them, save and cancel at the top. Placed on the
// page first, then built.
class PtzPresetSetDialog : public BaseSkinBgView {
 public:
  static constexpr int kViewTag = 1300;
  static constexpr int kChannelTag = 1200;
  static constexpr int kIndexTag = 1201;

  explicit PtzPresetSetDialog(const platform::Rect& frame);

  // Builds the dialog on the channel and preset; the combos report to the
  // delegate with kChannelTag and kIndexTag. Returns the tile's frame.
  platform::Rect build(const ComboItemArray& channels, int channel, const ComboItemArray& presets, int presetIndex,
                       COMBOBOXNOTIFY* delegate);
  // Closes the combos' lists and detaches them from the delegate.
  void detachCombos();

  BaseNSButton* saveButton() const { return m_save; }
  BaseNSButton* cancelButton() const { return m_cancel; }
  BaseNSComboBox* channelCombo() const { return m_channel; }
  BaseNSComboBox* indexCombo() const { return m_index; }

 private:
  QPointer<BaseNSButton> m_save, m_cancel;
  QPointer<BaseNSComboBox> m_channel, m_index;
};
