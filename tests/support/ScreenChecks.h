#pragma once

// What an operator sees wrong on a screen, read off the real widgets: a
// control cut off by an edge of what holds it, a text wider than the room it
// is drawn in or running under a key, a scroll view that hides that it
// scrolls, and the contrast of a text (a label's, a key's title) against
// what lies behind it.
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
#include <vector>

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

// The widget on top at a point of the window with `leftOut` taken away and
// `seen` found there as any widget is (some texts let the pointer through).
inline QWidget* topAt(QWidget* seen, QWidget* leftOut, QPoint at) {
  constexpr auto through = Qt::WA_TransparentForMouseEvents;
  const bool seenThrough = seen->testAttribute(through), outThrough = leftOut->testAttribute(through);
  seen->setAttribute(through, false);
  leftOut->setAttribute(through, true);
  QWidget* top = seen->window()->childAt(at);
  seen->setAttribute(through, seenThrough);
  leftOut->setAttribute(through, outThrough);
  return top;
}

// Whether the screen shows both a label and a key where the two overlap (a
// part of the window): not so when something else lies over either there,
// as a dialog over the page it covers.
inline bool drawnTogether(QWidget* label, QWidget* key, const QRect& overlap) {
  auto within = [](const QWidget* w, const QWidget* top) { return top == w || w->isAncestorOf(top); };
  const QPoint at = overlap.center();
  return within(key, topAt(key, label, at)) && within(label, topAt(label, key, at));
}

// Texts wider than where they are drawn, or drawn under a key of the same
// page (a key that a dialog covers with the text is not).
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
        if (k.intersects(inWindow) && drawnTogether(label, key, k & inWindow))
          out << QStringLiteral("text under a key: ") + describe(label) + " / " + describe(key);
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
    // Fields, whether or not the operator may edit them; a password shows no text.
    if (auto* edit = qobject_cast<QLineEdit*>(w);
        edit && edit->echoMode() == QLineEdit::Normal && !edit->text().isEmpty()) {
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

// ---- text against what lies under it, titles with marks run into them

// The part of a rectangle (in w's coordinates) that the screen shows: cut by
// every widget above w, scroll areas' viewports included.
inline QRect shownPart(const QWidget* w, QRect r) {
  QPoint offset(0, 0);
  const QWidget* child = w;
  for (const QWidget* p = w->parentWidget(); p && child != w->window(); child = p, p = p->parentWidget()) {
    offset += child->pos();
    r &= QRect(-offset, p->size());
  }
  return r;
}

// The colour a label draws its text in.
inline QColor textColour(const QLabel* label) { return label->palette().color(label->foregroundRole()); }

// Labels whose text colour stands below 4.5:1 against some pixel under its
// text, the window drawn without the label. Texts over a live picture (a
// tile's caption) read on whatever the camera sends and are left out, as are
// texts on two lines.
inline QStringList lowContrastTexts(QWidget* window) {
  QStringList out;
  QList<QLabel*> labels;
  forVisible(window, [&](QWidget* w) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || label->text().trimmed().isEmpty() || label->textFormat() == Qt::RichText || label->wordWrap()) return;
    for (QWidget* p = label->parentWidget(); p; p = p->parentWidget())
      if (QString::fromLatin1(p->metaObject()->className()) == QLatin1String("Player_UI")) return;
    labels << label;
  });
  for (QLabel* label : labels) {
    QRect text = labelTextRect(label);
    text.setHeight(std::min(text.height(), label->fontMetrics().height()));
    text.moveTop(label->contentsRect().top() + (label->contentsRect().height() - text.height()) / 2);
    text = shownPart(label, text);
    if (text.isEmpty()) continue;
    const QRect inWindow(label->mapTo(window, text.topLeft()), text.size());
    // A label that something else covers (a busy overlay) is not read here.
    if (QWidget* top = window->childAt(inWindow.center()); top && top != label && !label->isAncestorOf(top)) continue;
    label->hide();
    const QImage under = window->grab(inWindow).toImage();
    label->show();
    const double ink = luminance(textColour(label));
    std::vector<double> ratios;
    for (int y = 0; y < under.height(); ++y)
      for (int x = 0; x < under.width(); ++x) {
        const double l = luminance(QColor(under.pixel(x, y)));
        ratios.push_back((std::max(ink, l) + 0.05) / (std::min(ink, l) + 0.05));
      }
    // Where it reads least, leaving out a line or an outline that runs
    // through a small part of the text.
    const auto low = ratios.begin() + qsizetype(ratios.size() / 10);
    std::nth_element(ratios.begin(), low, ratios.end());
    const double least = *low;
    if (least < 4.5) out << QStringLiteral("text at %1:1 on what lies under it: ").arg(least, 0, 'f', 2) + describe(label);
  }
  return out;
}

// Keys with a title on a key image (the skinned keys) whose title colour
// stands below 4.5:1 against some pixel under its text, the window drawn with
// the title left out, read as the labels are. A key that is switched off is
// meant to look so and is left out.
inline QStringList lowContrastKeys(QWidget* window) {
  QStringList out;
  QList<BaseNSButton*> keys;
  forVisible(window, [&](QWidget* w) {
    auto* key = qobject_cast<BaseNSButton*>(w);
    if (key && !key->text().isEmpty() && key->image() && key->isEnabled()) keys << key;
  });
  for (BaseNSButton* key : keys) {
    QRect text = key->fontMetrics().boundingRect(key->rect(), Qt::AlignCenter, key->text()) & key->rect();
    text = shownPart(key, text);
    if (text.isEmpty()) continue;
    const QRect inWindow(key->mapTo(window, text.topLeft()), text.size());
    if (QWidget* top = window->childAt(inWindow.center()); top && top != key && !key->isAncestorOf(top)) continue;
    const QColor ink = key->textColor();
    key->setTextColor(Qt::transparent);
    const QImage under = window->grab(inWindow).toImage();
    key->setTextColor(ink);
    const double inkLight = luminance(ink);
    std::vector<double> ratios;
    for (int y = 0; y < under.height(); ++y)
      for (int x = 0; x < under.width(); ++x) {
        const double l = luminance(QColor(under.pixel(x, y)));
        ratios.push_back((std::max(inkLight, l) + 0.05) / (std::min(inkLight, l) + 0.05));
      }
    const auto low = ratios.begin() + qsizetype(ratios.size() / 10);
    std::nth_element(ratios.begin(), low, ratios.end());
    if (*low < 4.5) out << QStringLiteral("key title at %1:1 on its key: ").arg(*low, 0, 'f', 2) + describe(key);
  }
  return out;
}

// Buttons with a title and no icon that draw a mark beside the title (a
// list's arrow run into the month's name): ink wider than the title.
inline QStringList marksBesideTitles(QWidget* root) {
  QStringList out;
  forVisible(root, [&](QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || b->text().isEmpty() || !b->icon().isNull()) return;
    const QImage drawn = b->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) ++counts[drawn.pixel(x, y)];
    QRgb face = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      if (it.value() > most) most = it.value(), face = it.key();
    int left = drawn.width(), right = -1;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (std::abs(qGray(drawn.pixel(x, y)) - qGray(face)) > 60) left = std::min(left, x), right = std::max(right, x);
    const int title = b->fontMetrics().horizontalAdvance(b->text());
    if (right >= left && right - left + 1 > title + 4)
      out << QStringLiteral("a mark beside the title (%1 drawn for a title %2 wide): ").arg(right - left + 1).arg(title) +
                 describe(b);
  });
  return out;
}

}  // namespace screencheck
