#pragma once

#include <QPointer>

#include <vector>

#include "configure/records/PtzPresetEdits.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseSkinBgView.h"

namespace device {
class PresetAtom;
}

// The preset list of a channel: a row per preset (its number, enable,
// name and the set button that opens the preset-set dialog), OK and
// cancel at the top. Placed on the page first, then built.
class PtzPresetListDialog : public BaseSkinBgView {
 public:
  static constexpr int kMaxRows = 160;

  explicit PtzPresetListDialog(const platform::Rect& frame);

  // Builds the dialog of the channel's presets (at most kMaxRows of them);
  // the set buttons carry the presets' indexes as tags.
  void build(int channel, std::vector<device::PresetAtom*> presets);
  // The rows as set.
  std::vector<configure::PtzPresetEdits::Row> rows() const;

  BaseNSButton* okButton() const { return m_ok; }
  BaseNSButton* cancelButton() const { return m_cancel; }
  int rowCount() const { return static_cast<int>(m_name.size()); }
  BaseNSCheckBox* enable(int row) const;
  BaseNSLimitText* name(int row) const;
  BaseNSButton* setButton(int row) const;

 private:
  QPointer<BaseNSButton> m_ok, m_cancel;
  std::vector<QPointer<BaseNSCheckBox>> m_enable;
  std::vector<QPointer<BaseNSLimitText>> m_name;
  std::vector<QPointer<BaseNSButton>> m_set;
};
