/*
 * Sets up a QLineEdit whose border comes from a style sheet; setRoundedBezel replaces the whole
 * sheet, though only the corner radius differs.
 */
#include "ui/BaseNSText.h"

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"
#include "ui/TextAlignment.h"

BaseNSText::BaseNSText(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  setFont(platform::Fonts::systemFont(1.2));
  setRoundedBezel(true);
}

// Hides the QLineEdit method of the same name. Its flags replace the earlier ones on both axes, so
// vertical centring is added each time.
void BaseNSText::setAlignment(int alignment) { QLineEdit::setAlignment(TextAlignment::fromCode(alignment) | Qt::AlignVCenter); }

void BaseNSText::setRoundedBezel(bool rounded) {
  setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; border: 1px solid #8c8c8c;"
                               " border-radius: %1px; padding: 0px 3px; }")
                    .arg(rounded ? 5 : 0));
}

int32_t BaseNSText::tag() const { return platform::ViewTag::tag(this); }

void BaseNSText::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }
