#pragma once

#include <QPointer>
#include <vector>

#include "configure/records/CruiseEditorRows.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseSkinBgView.h"
#include "ui/ComboItem.h"

// The cruise editor: Preview, Save and Cancel at the top, the name field
// (at most 32 bytes typed) and one row per point with its preset, dwell and
// speed lists. It shows the rows it is given and reads them back; what the
// buttons do is its owner's.
class CruiseEditorDialog : public BaseSkinBgView {
  Q_OBJECT
 public:
  // presets: the channel's presets as (name, number) entries; the editor
  // adds the entry for no preset after them.
  CruiseEditorDialog(const platform::Rect& frame, const QString& name, const ComboItemArray& presets,
                     const std::vector<configure::CruiseEditorRows::Row>& rows);

  QString name() const;
  std::vector<configure::CruiseEditorRows::Row> rows() const;
  int rowCount() const { return static_cast<int>(m_presetCombos.size()); }

  BaseNSLimitText* m_pCruiseNameEdit() const { return m_name; }
  BaseNSComboBox* m_pCruisePresetCombo(int row) const;
  BaseNSComboBox* m_pCruisePresetTimeCombo(int row) const;
  BaseNSComboBox* m_pCruisePresetSpeedCombo(int row) const;
  BaseNSButton* previewButton() const { return m_preview; }
  BaseNSButton* saveButton() const { return m_save; }
  BaseNSButton* cancelButton() const { return m_cancel; }

 private:
  void buildRow(QWidget* document, int row, double y, const std::vector<double>& widths, const ComboItemArray& presets,
                const configure::CruiseEditorRows::Row& start);
  static BaseNSComboBox* comboAt(const std::vector<QPointer<BaseNSComboBox>>& combos, int row);

  QPointer<BaseNSButton> m_preview, m_save, m_cancel;
  QPointer<BaseNSLimitText> m_name;
  std::vector<QPointer<BaseNSComboBox>> m_presetCombos, m_timeCombos, m_speedCombos;
};
