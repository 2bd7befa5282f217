/*
 * Gives the panel labels one look: localized text, the bold system font and a single colour.
 */
#include "app/LivePanelLook.h"

#include "platform/Fonts.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

QColor LivePanelLook::LabelColor() { return QColor::fromRgbF(0.28f, 0.27f, 0.25f); }

BaseNSLable* LivePanelLook::AddPanelLabel(const platform::Rect& frame, const char* key, QWidget* view) {
  BaseNSLable* label =
      BaseView_UI::AddLableToView(frame, GlobalFunctions::GetLocalString(QString::fromLatin1(key)), 0, view);
  // Without a label there is nothing to style; the null goes on to the caller.
  if (!label) return nullptr;
  label->setFont(platform::Fonts::boldSystemFont());
  label->setTextColor(LabelColor());
  return label;
}
