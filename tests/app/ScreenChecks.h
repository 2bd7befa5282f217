#pragma once

// What an operator sees wrong on a screen, read off the real widgets: a
// control cut off by an edge of what holds it, a text wider than the room it
// is drawn in or running under a key, a scroll view that hides that it
// scrolls, and the contrast of a text against what lies behind it.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseNSSwitch.h"

namespace screencheck {

inline QString describe(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  else if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  else if (auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->text();
  else if (auto* combo = qobject_cast<const BaseNSComboBox*>(w)) text = combo->GetStrValue();
  const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
      .arg(QString::fromLatin1(w->metaObject()->className()), text)
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height());
}

// The scroll area whose viewport w is, or null.
inline QAbstractScrollArea* scrollAreaOfViewport(const QWidget* w) {
  auto* area = w ? qobject_cast<QAbstractScrollArea*>(w->parentWidget()) : nullptr;
  return area && area->viewport() == w ? area : nullptr;
}

// The part of a rectangle (in w's coordinates) left after every widget above
// w has clipped it, up to the window or the viewport of a scroll area (whose
// content is reached by scrolling). Returned in w's coordinates.
inline QRect visiblePart(const QWidget* w, QRect r) {
  QPoint offset(0, 0);
  const QWidget* child = w;
  for (const QWidget* p = w->parentWidget(); p && child != w->window(); child = p, p = p->parentWidget()) {
    offset += child->pos();
    if (scrollAreaOfViewport(p)) break;
    r &= QRect(-offset, p->size());
  }
  return r;
}

inline bool isControl(const QWidget* w) {
  if (qobject_cast<const BaseNSComboBox*>(w->parentWidget())) return false;  // its own text and key
  if (qobject_cast<const BaseNSCheckBox*>(w->parentWidget())) return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const BaseNSComboBox*>(w) ||
         qobject_cast<const BaseNSCheckBox*>(w) || qobject_cast<const BaseNSSwitch*>(w);
}

template <typename Visit>
void forVisible(QWidget* root, Visit visit) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (w->isVisible() && !w->size().isEmpty() && w->window() == root->window()) visit(w);
  }
}

// Controls that an edge of a widget above them cuts (labels: see cutTexts).
inline QStringList clippedControls(QWidget* root) {
  QStringList out;
  forVisible(root, [&](QWidget* w) {
    if (!isControl(w)) return;
    const QRect shown = visiblePart(w, w->rect());
    if (shown.isEmpty()) return;  // scrolled away or covered whole: not this check's
    if (shown != w->rect()) out << QStringLiteral("cut by an edge: ") + describe(w);
  });
  return out;
}

// Where a label draws its text, in its own coordinates.
inline QRect labelTextRect(const QLabel* label) {
  const QRect box = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
  const int advance = label->fontMetrics().horizontalAdvance(label->text());
  const Qt::Alignment a = label->alignment();
  int left = box.left();
  if (a & Qt::AlignHCenter) left = box.center().x() + 1 - advance / 2;
  else if (a & Qt::AlignRight) left = box.right() + 1 - advance;
  return QRect(left, box.top(), advance, box.height());
}

// The room a line edit draws its text in.
inline int lineEditRoom(const QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  const QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  const QMargins m = edit->textMargins();
  return r.width() - m.left() - m.right() - 4;  // two points each side, as the edit keeps them
}

// Texts wider than where they are drawn, or drawn under a key of the same page.
inline QStringList cutTexts(QWidget* root) {
  QStringList out;
  QList<QWidget*> keys;
  forVisible(root, [&](QWidget* w) {
    if (auto* b = qobject_cast<BaseNSButton*>(w); b && !b->text().isEmpty()) keys << b;
  });
  forVisible(root, [&](QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return;
      QRect text = labelTextRect(label);
      if (label->wordWrap()) {
        text = label->contentsRect();
        text.setHeight(label->heightForWidth(label->width()));
      }
      if (visiblePart(label, text) != text || !label->contentsRect().contains(text))
        out << QStringLiteral("text cut: ") + describe(label);
      const QRect inWindow(label->mapTo(label->window(), text.topLeft()), text.size());
      for (QWidget* key : keys) {
        if (key->isAncestorOf(label) || !key->isVisible()) continue;
        const QRect k(key->mapTo(key->window(), QPoint(0, 0)), key->size());
        if (k.intersects(inWindow)) out << QStringLiteral("text under a key: ") + describe(label) + " / " + describe(key);
      }
      return;
    }
    if (auto* b = qobject_cast<BaseNSButton*>(w)) {
      if (!b->text().isEmpty() && b->fontMetrics().horizontalAdvance(b->text()) > b->width())
        out << QStringLiteral("text cut: ") + describe(b);
      return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (!b->text().isEmpty() && b->sizeHint().width() > b->width()) out << QStringLiteral("text cut: ") + describe(b);
      return;
    }
    if (auto* combo = qobject_cast<BaseNSComboBox*>(w)) {
      BaseNSText* text = combo->comboText();
      if (!text || text->text().isEmpty()) return;
      int room = lineEditRoom(text);
      if (BaseNSButton* key = combo->chooseButton(); key && key->isVisible()) room -= std::max(0, text->width() - key->x());
      const int advance = text->fontMetrics().horizontalAdvance(text->text());
      if (advance > room) out << QStringLiteral("text cut (%1 in %2): ").arg(advance).arg(room) + describe(combo);
      return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isReadOnly() && !edit->text().isEmpty()) {
      if (qobject_cast<BaseNSComboBox*>(edit->parentWidget())) return;
      if (edit->fontMetrics().horizontalAdvance(edit->text()) > lineEditRoom(edit))
        out << QStringLiteral("text cut: ") + describe(edit);
    }
  });
  return out;
}

// Skinned scroll views with more to show than they show and no knob in sight.
inline QStringList hiddenScrolling(QWidget* root) {
  QStringList out;
  forVisible(root, [&](QWidget* w) {
    auto* scroll = qobject_cast<BaseNSScrollView*>(w);
    if (!scroll || !scroll->scroller() || scroll->verticalScrollBar()->maximum() <= 0) return;
    if (scroll->scroller()->knobAlpha() <= 0 || scroll->scroller()->knobRect().isEmpty())
      out << QStringLiteral("scrolls without a knob: ") + describe(scroll);
  });
  return out;
}

inline double luminance(QColor c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrast(QColor a, QColor b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in a picture of one cell: its commonest colour is
// the background, the pixel farthest from it in contrast is the text.
inline double textContrast(const QImage& cell) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x) ++counts[cell.pixel(x, y)];
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), background = it.key();
  double best = 1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) best = std::max(best, contrast(QColor(background), QColor(it.key())));
  return best;
}

}  // namespace screencheck
