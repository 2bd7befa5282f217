#include "configure/UnreadControl.h"

#include "platform/ImageView.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseNSText.h"

#include <QLineEdit>

void UnreadControl::show(QWidget* control) {
  if (!control) return;
  if (auto* combo = qobject_cast<BaseNSComboBox*>(control)) {
    combo->SetEnable(false);
    if (combo->comboText()) combo->comboText()->setStringValue(QString());
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->clear();
  } else if (auto* toggle = qobject_cast<BaseNSSwitch*>(control)) {
    if (toggle->switchImageView()) toggle->switchImageView()->hide();
  } else if (auto* box = qobject_cast<BaseNSCheckBox*>(control)) {
    box->SetCheckEnable(false);
  }
  control->setEnabled(false);
}

void UnreadControl::restore(QWidget* control) {
  if (!control) return;
  control->setEnabled(true);
  if (auto* combo = qobject_cast<BaseNSComboBox*>(control)) {
    combo->SetEnable(true);
  } else if (auto* toggle = qobject_cast<BaseNSSwitch*>(control)) {
    if (toggle->switchImageView()) toggle->switchImageView()->show();
  } else if (auto* box = qobject_cast<BaseNSCheckBox*>(control)) {
    box->SetCheckEnable(true);
  }
}
