/*
 * Builds a check box from an image view and a label, and swaps the image by name as the state
 * changes. Mouse and Space both end in toggleByOperator, the one path that calls the delegate,
 * while the setters only change the state or the picture. Layout is done once, at construction,
 * from the frame and the image's natural width. The image and label are held in QPointers, so most
 * uses after that check for null first.
 */
#include "ui/BaseNSCheckBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using platform::ViewFrame;

namespace {
constexpr double kDefaultBox = 25;
constexpr double kBoxX = 2;
}  // namespace

BaseNSCheckBox::BaseNSCheckBox(const platform::Rect& frame, const QString& title, bool state, int32_t tag)
    : BaseNSCheckBox(frame, title, state, tag, 1) {}

// Any pic other than 0 counts as 1. With 0 the "_mini" images, a smaller font and a lower label
// are used.
BaseNSCheckBox::BaseNSCheckBox(const platform::Rect& frame, const QString& title, bool state, int32_t tag, int32_t pic)
    : m_iPic(pic == 0 ? 0 : 1) {
  ViewFrame::setFrame(this, frame);
  InitCheckBoxUI(title, state, tag);
}

QString BaseNSCheckBox::stateImageName(bool state) const {
  const QString base = state ? QStringLiteral("checkon") : QStringLiteral("checkoff");
  return m_iPic == 0 ? base + QStringLiteral("_mini") : base;
}

void BaseNSCheckBox::InitCheckBoxUI(const QString& title, bool state, int32_t tag) {
  const platform::Rect bounds = ViewFrame::bounds(this);
  m_bCheckState = state;
  const QString name = stateImageName(state);
  auto image = GlobalFunctions::GetImage(name);
  // A missing image, or one wider than 25, gets a 25 by 25 box centred in the height: a height of
  // 45 gives iy = 10. A narrower image keeps its own width and stays at iy = 0.
  double iy = 0, iw = kDefaultBox;
  if (!image || image->naturalSize().width() > kDefaultBox) {
    iy = (bounds.height - kDefaultBox) / 2;
  } else {
    iw = image->naturalSize().width();
  }
  m_pCheckImage = new platform::ImageView;
  ViewFrame::setFrame(m_pCheckImage, {kBoxX, iy, iw, iw});
  ViewFrame::addSubview(this, m_pCheckImage);
  showImage(name);

  const bool small = m_iPic == 0;
  const platform::Rect labelFrame{iy + iw, small ? iy : iy - 5, bounds.width - iy - iw,
                                  small ? bounds.height / 2 : bounds.height / 2 + 10};
  m_pTextLable = new BaseNSLable(labelFrame);
  m_pTextLable->setStringValue(title);
  m_pTextLable->setTextColor(BaseView_UI::brownColor());
  m_pTextLable->setFont(platform::Fonts::systemFont(small ? 0.8 : 1.2));
  // Presses on the text must fall through to this widget, or only the area outside the label would
  // toggle.
  m_pTextLable->setAttribute(Qt::WA_TransparentForMouseEvents);
  ViewFrame::addSubview(this, m_pTextLable);
  centreTextOnBox(iy + iw / 2, labelFrame);
  setTag(tag);
}

// The label keeps its frame; its line is moved to the height of the box's
// middle, so that box and text stand side by side.
void BaseNSCheckBox::centreTextOnBox(double boxMiddle, const platform::Rect& labelFrame) {
  // Here y grows upwards, so a positive value means the box's middle lies above the label's. A
  // margin moves centred text by half its size, hence the doubling: 1.25 too low gives a bottom
  // margin of 3, which lifts the line by 1.5.
  const double up = boxMiddle - (labelFrame.y + labelFrame.height / 2);
  const QMargins sides = m_pTextLable->contentsMargins();
  const int shift = int(std::lround(2 * std::abs(up)));
  m_pTextLable->setContentsMargins(sides.left(), up < 0 ? shift : 0, sides.right(), up > 0 ? shift : 0);
  // Named through QLabel because BaseNSLable::setAlignment takes a code and always aligns to the
  // top, which would undo the centring.
  m_pTextLable->QLabel::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void BaseNSCheckBox::showImage(const QString& name) {
  m_imageName = name;
  if (m_pCheckImage) m_pCheckImage->setImage(GlobalFunctions::GetImage(name));
}

void BaseNSCheckBox::SetCheckState(bool state) {
  m_bCheckState = state;
  showImage(stateImageName(state));
}

void BaseNSCheckBox::SetCheckEnable(bool enable) {
  m_bEnabled = enable;
  showImage(enable ? stateImageName(m_bCheckState) : QStringLiteral("checkunable"));
}

void BaseNSCheckBox::SetTextColor(const QColor& color) {
  if (m_pTextLable) m_pTextLable->setTextColor(color);
}

int32_t BaseNSCheckBox::tag() const { return platform::ViewTag::tag(this); }

void BaseNSCheckBox::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }

void BaseNSCheckBox::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) toggleByOperator();
}

void BaseNSCheckBox::keyPressEvent(QKeyEvent* event) {
  // Space with a modifier and all other keys go to the base class, so they are not swallowed here.
  if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  toggleByOperator();
}

void BaseNSCheckBox::toggleByOperator() {
  if (!m_bEnabled) return;
  // State and image change before the delegate is told. It receives only the tag, so it has to
  // read the new value back through GetCheckState.
  m_bCheckState = !m_bCheckState;
  showImage(stateImageName(m_bCheckState));
  if (m_delegate) m_delegate->CheckBoxNotify(tag());
}

void BaseNSCheckBox::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen is 2 wide and centred on its path; the inset of 1 keeps the whole stroke inside the
  // widget.
  painter.setPen(QPen(m_pTextLable ? m_pTextLable->textColor() : BaseView_UI::brownColor(), 2));
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}
