#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

namespace platform {

// A transient panel beside an anchor: a frameless top-level tool window that
// closes when the operator presses anywhere outside it or presses Escape.
// Presses on an application-modal window (an alert) and on a panel opened
// from this one do not count as outside; Escape closes the panel opened
// last first. It stays above the window it was opened from (that window
// holds it while it is shown). On closing, the window it was opened from
// gets the keyboard back. It does not own its content: on close the content is
// taken out again, so its owner can show it once more later.
class Popover : public QWidget {
  Q_OBJECT
 public:
  explicit Popover(QWidget* parentPopover = nullptr);
  ~Popover() override;

  // The view shown in the panel; the panel takes its size.
  void setContentView(QWidget* content);
  QWidget* contentView() const { return m_content; }
  // Called once after the panel has closed (not when it is destroyed open).
  void setClosedHandler(std::function<void()> closed) { m_closed = std::move(closed); }

  // Shows the panel above the anchor rectangle (Qt coordinates of anchor),
  // or below it when there is no room above, always inside the anchor's
  // window and screen.
  void showRelativeTo(QWidget* anchor, const QRect& anchorRect);
  // Shows the panel as a drop-down list of the anchor rectangle: under it,
  // left edges aligned, above it only when there is no room below.
  void showUnder(QWidget* anchor, const QRect& anchorRect);
  void closePopover();
  bool isShown() const { return isVisible(); }

  // Where the panel goes for an anchor rectangle in global coordinates and
  // the area it must stay in: centred on the anchor and above it when it
  // fits, else below, moved inside the area.
  static QPoint placement(const QRect& anchorGlobal, const QSize& size, const QRect& area);
  // Where a drop-down list goes: under the anchor with its left edge, else
  // above it, else on the side with more room; moved inside the area.
  static QPoint listPlacement(const QRect& anchorGlobal, const QSize& size, const QRect& area);
  // The area a panel opened from the anchor stays in: the anchor's window
  // on its screen (only the screen for a panel opened from a panel).
  static QRect areaFor(QWidget* anchor);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showAt(QWidget* anchor, const QRect& anchorRect,
              QPoint (*place)(const QRect& anchorGlobal, const QSize& size, const QRect& area));
  bool isInsideOrChild(QWidget* widget) const;
  bool pressedOutside(QWidget* widget) const;
  void detachContent();

  QPointer<QWidget> m_content;
  QPointer<Popover> m_parentPopover;
  QPointer<QWidget> m_anchorWindow;
  std::function<void()> m_closed;
  bool m_filtering = false;
};

}  // namespace platform
