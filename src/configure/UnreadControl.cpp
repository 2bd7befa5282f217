/*
 * Blanks and disables a control while noting its previous input state, which restore() later puts
 * back. Text is not saved, so the page must fill in the value itself.
 */
#include "configure/UnreadControl.h"

#include "platform/ImageView.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseNSText.h"

#include <QLineEdit>

UnreadControl::Before UnreadControl::show(QWidget* control) {
  Before before;
  if (!control) return before;
  before.enabled = control->isEnabled();
  if (auto* combo = qobject_cast<BaseNSComboBox*>(control)) {
    // Read before SetEnable(false), which would change the answer. For the same reason a second
    // show() without a restore() would record the blanked state.
    before.own = combo->chooseButton() && combo->chooseButton()->isEnabled();
    combo->SetEnable(false);
    if (combo->comboText()) combo->comboText()->setStringValue(QString());
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->clear();
  } else if (auto* toggle = qobject_cast<BaseNSSwitch*>(control)) {
    // isVisibleTo() asks about the image's own state relative to the switch, so it holds even
    // while the page is not on screen.
    before.own = toggle->switchImageView() && toggle->switchImageView()->isVisibleTo(toggle);
    if (toggle->switchImageView()) toggle->switchImageView()->hide();
  } else if (auto* box = qobject_cast<BaseNSCheckBox*>(control)) {
    before.own = box->isCheckEnabled();
    box->SetCheckEnable(false);
  }
  control->setEnabled(false);
  return before;
}

void UnreadControl::restore(QWidget* control, const Before& before) {
  if (!control) return;
  control->setEnabled(before.enabled);
  if (auto* combo = qobject_cast<BaseNSComboBox*>(control)) {
    combo->SetEnable(before.own);
  } else if (auto* toggle = qobject_cast<BaseNSSwitch*>(control)) {
    if (toggle->switchImageView()) toggle->switchImageView()->setVisible(before.own);
  } else if (auto* box = qobject_cast<BaseNSCheckBox*>(control)) {
    box->SetCheckEnable(before.own);
  }
}
