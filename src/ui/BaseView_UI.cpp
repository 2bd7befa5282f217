/*
 * Builds labels, text fields, buttons and images into any parent view, and gives each view its own
 * busy overlay and message window. The static factories check the parent, construct and style the
 * control, and hand it to ViewFrame::addSubview; the table header and the time ruler are put
 * together from those same factories. The overlay is rebuilt each time it is shown. The message
 * window is built at the first message, only hidden when closed, and kept until
 * ReleaseAllResource, with m_bAlertWindowClose deciding whether it may open.
 */
#include "ui/BaseView_UI.h"

#include <QFontMetrics>
#include <QLoggingCategory>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ImageRegistry.h"
#include "platform/ImageView.h"
#include "platform/Layer.h"
#include "platform/ModalWindow.h"
#include "platform/Screen.h"
#include "platform/Spinner.h"
#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSText.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"

// Warnings and worse are logged by default; debug and info lines need a logging rule to appear.
Q_LOGGING_CATEGORY(lcBaseView, "cms.ui.view", QtWarningMsg)

using platform::Rect;
using platform::ViewFrame;

namespace {

constexpr double kSpinnerSide = 60;
constexpr double kOverlayRadius = 6;
constexpr double kOverlayOpacity = 0.7;
// The size is the smallest the window takes. The origin only holds until showAlertWindow centres
// the window before opening it.
const Rect kAlertWindowFrame{100, 100, 300, 100};
// The message stands above the close key, inset from the window's sides.
constexpr double kAlertTextBottom = 40;
// The gap above the message. With the least text height the sum is 40 + 50 + 10 = 100, the usual
// window height, so the window starts to grow once the text is taller than 50.
constexpr double kAlertTextTop = 10;
constexpr double kAlertTextInset = 10;
constexpr double kAlertLeastTextHeight = 50;

// The colour of table headers and time rulers.
void paintAsHeaderBar(NSColorView* bar) { bar->setBackgroundColor(0.32f, 0.27f, 0.25f); }

// Returns the pointer with its concrete type, so a factory can add the control and return it in
// one statement.
template <typename Control>
Control* addControl(Control* control, QWidget* view) {
  ViewFrame::addSubview(view, control);
  return control;
}

// Called before anything is constructed, so a missing parent leaves no ownerless widget behind.
bool haveParent(QWidget* view, const char* failure) {
  if (view) return true;
  qCWarning(lcBaseView) << failure;
  return false;
}

}  // namespace

BaseView_UI::BaseView_UI(const Rect& frame) { ViewFrame::setFrame(this, frame); }

// The message window is no child of this view but held by a unique_ptr, so it is dropped here,
// while the other members still exist.
BaseView_UI::~BaseView_UI() { ReleaseAllResource(); }

int32_t BaseView_UI::tag() const { return platform::ViewTag::tag(this); }

void BaseView_UI::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }

// Keeps the alpha that was set last, 1.0 if none was.
void BaseView_UI::setBackgroundColor(float red, float green, float blue) { setBackgroundColor(red, green, blue, m_alpha); }

// Stores the parts without clamping them and asks for a repaint; nothing in this class paints
// them, a subclass reads them when it draws.
void BaseView_UI::setBackgroundColor(float red, float green, float blue, float alpha) {
  m_red = red;
  m_green = green;
  m_blue = blue;
  m_alpha = alpha;
  update();
}

void BaseView_UI::AddBackgroundImage(std::shared_ptr<platform::NamedImage> image) {
  // The bounds are read at this moment, so the view needs its frame before the background is
  // added.
  m_pBackgroundImage = AddImageViewToView(ViewFrame::bounds(this), std::move(image), 0, this);
}

QColor BaseView_UI::brownColor() { return platform::Colors::rgb(0.255, 0.204, 0.165); }

QColor BaseView_UI::paleColor() { return platform::Colors::rgb(0.92, 0.91, 0.90); }

// ---- factories ----

BaseNSLable* BaseView_UI::AddLableToView(const Rect& frame, const QString& text, int32_t tag, QWidget* view) {
  if (!haveParent(view, "alloc BaseNSLable failed")) return nullptr;
  auto* label = new BaseNSLable(frame);
  label->setFont(platform::Fonts::systemFont(1.2));
  label->setTextColor(brownColor());
  label->setStringValue(text);
  label->setTag(tag);
  return addControl(label, view);
}

BaseNSLable* BaseView_UI::AddTitleLableToView(const Rect& frame, const QString& text, int32_t tag, QWidget* view) {
  if (!haveParent(view, "alloc BaseUI Title Lable failed")) return nullptr;
  auto* label = new BaseNSLable(frame);
  label->setFont(platform::Fonts::boldSystemFont(1.3));
  label->setTextColor(Qt::black);
  label->setStringValue(text);
  label->setTag(tag);
  return addControl(label, view);
}

BaseNSText* BaseView_UI::AddEditToView(const Rect& frame, const QString& text, const QString& /*holdText*/, int32_t tag,
                                       QWidget* view) {
  if (!haveParent(view, "alloc BaseNSText failed")) return nullptr;
  auto* edit = new BaseNSText(frame);
  edit->setFont(platform::Fonts::systemFont(1.2));
  edit->setStringValue(text);
  edit->setTag(tag);
  return addControl(edit, view);
}

BaseNSText* BaseView_UI::AddPasswordEditToView(const Rect& frame, const QString& text, const QString& /*holdText*/,
                                               int32_t tag, QWidget* view) {
  // The parent check, font, text and tag all come from AddEditToView, so a missing parent is
  // logged there and only the null has to be passed on.
  BaseNSText* edit = AddEditToView(frame, text, QString(), tag, view);
  if (!edit) return nullptr;
  edit->setEchoMode(QLineEdit::Password);
  edit->setRoundedBezel(true);
  return edit;
}

BaseNSButton* BaseView_UI::AddButtonToView(const Rect& frame, const QString& text,
                                           std::shared_ptr<platform::NamedImage> normalImage,
                                           std::shared_ptr<platform::NamedImage> highImage, int32_t tag, QWidget* view) {
  if (!haveParent(view, "alloc button failed")) return nullptr;
  // normalImage is copied here because the next line still needs it; highImage has its last use
  // here and is moved.
  auto* button = new BaseNSButton(frame, text, normalImage, std::move(highImage), tag);
  button->setImage(std::move(normalImage));
  button->setTitle(text);
  addControl(button, view);
  button->setTextColor(brownColor());
  button->setFont(platform::Fonts::systemFont(1.2));
  return button;
}

platform::ImageView* BaseView_UI::AddImageViewToView(const Rect& frame, std::shared_ptr<platform::NamedImage> image,
                                                     int32_t tag, QWidget* view) {
  if (!haveParent(view, "alloc imageview failed")) return nullptr;
  auto* imageView = new platform::ImageView;
  ViewFrame::setFrame(imageView, frame);
  platform::ViewTag::setTag(imageView, tag);
  imageView->setImage(std::move(image));
  // The image is drawn at the size of the frame, whatever its own size is.
  imageView->setImageSize(QSizeF(frame.width, frame.height));
  return addControl(imageView, view);
}

void BaseView_UI::AddSperatorLineToView(const Rect& frame, QWidget* view) {
  AddImageViewToView(frame, GlobalFunctions::GetImage(QStringLiteral("serverlist_item_line")), 0, view);
}

// ---- composite headers ----

// A column title wider than its column is drawn smaller, down to three
// quarters of its size, so that the whole word shows.
void BaseView_UI::fitTitle(BaseNSLable* label) {
  // Starts from the label's present font and text, so both must be set before the call. A 12 point
  // title may shrink to 9 in steps of 0.25; one that is still too wide at 9 stays at 9.
  QFont font = label->font();
  const double least = font.pointSizeF() * 0.75;
  const QMargins m = label->contentsMargins();
  const int room = label->width() - m.left() - m.right() - 2 * label->margin();
  // The second test looks one step ahead, so the size never drops below the least. A font set in
  // pixels reports a point size of -1, fails that test at once (-1.25 against -0.75) and is left
  // as it is.
  while (QFontMetrics(font).horizontalAdvance(label->text()) > room && font.pointSizeF() - 0.25 >= least)
    font.setPointSizeF(font.pointSizeF() - 0.25);
  label->setFont(font);
}

// Lays the columns out from left to right by their own widths. With frame.x 10 and widths 100 and
// 150, the labels start at 10 and 110, and the dividing line stands at 110. Labels and lines are
// siblings of the bar, not its children, which is why their frames carry frame.x and frame.y.
NSColorView* BaseView_UI::AddTableHeaderToView(const Rect& frame, const QList<TableHeaderItem>& items, QWidget* view) {
  if (!view) return nullptr;
  auto* bar = new NSColorView(frame);
  paintAsHeaderBar(bar);
  // The bar goes in first so that the titles added after it lie on top.
  addControl(bar, view);
  double offset = 0;
  for (qsizetype i = 0; i < items.size(); ++i) {
    const TableHeaderItem& item = items[i];
    BaseNSLable* label =
        AddLableToView({frame.x + offset, frame.y, item.m_fTitleWidth, 0.75 * frame.height}, item.m_strTitle, 1, view);
    label->setAlignment(2);
    label->setTextColor(paleColor());
    label->setFont(platform::Fonts::boldSystemFont());
    label->setBordered(false);
    // Has to follow setFont, since the shrinking starts from the font the label has by then.
    fitTitle(label);
    offset += item.m_fTitleWidth;
    // Offset already points at the next column here; the last column gets no line after it.
    if (i + 1 < items.size())
      AddImageViewToView({frame.x + offset, frame.y, 2, frame.height}, GlobalFunctions::GetImage("line.png"), 1, view);
  }
  return bar;
}

void BaseView_UI::AddTimeLableToView(const Rect& frame, QWidget* view) { addTimeRuler(frame, 0, false, view); }

void BaseView_UI::AddTimeLableToView(const Rect& frame, float leftWidth, QWidget* view) {
  addTimeRuler(frame, leftWidth, true, view);
}

// Six labels, four hours apart, cover the day. Unlike the table header, everything is added to the
// bar itself, so the coordinates start at 0 and leave out frame.x and frame.y.
void BaseView_UI::addTimeRuler(const Rect& frame, float leftWidth, bool withLeadingLine, QWidget* view) {
  if (!view) return;
  static const char* const kHours[] = {"00:00", "04:00", "08:00", "12:00", "16:00", "20:00"};
  auto* bar = new NSColorView(frame);
  paintAsHeaderBar(bar);
  addControl(bar, view);
  const double w = (frame.width - leftWidth) / 6;
  const double labelHeight = 0.75 * frame.height;
  // Ends exactly where the labels begin: a leftWidth of 80 puts the line from 78 to 80.
  if (withLeadingLine) AddImageViewToView({leftWidth - 2.0, 0, 2, frame.height}, GlobalFunctions::GetImage("line.png"), 1, bar);
  for (int k = 0; k < 6; ++k) {
    // Each step is the label width plus 3, which holds the 2 point line and 1 point of space. With
    // w 100 and leftWidth 0, the second label starts at 103 and the first line at 100.
    const double x = leftWidth + k * (w + 3);
    BaseNSLable* label = AddLableToView({x, 0, w, labelHeight}, QLatin1String(kHours[k]), 1, bar);
    label->setTextColor(paleColor());
    label->setFont(platform::Fonts::boldSystemFont());
    if (k < 5) AddImageViewToView({x + w, 0, 2, labelHeight}, GlobalFunctions::GetImage("line.png"), 1, bar);
  }
}

// ---- busy overlay ----

void BaseView_UI::ShowProgressControl() {
  // Set only while the overlay is being built; IsProgressShowing does not read it but looks at the
  // two widgets.
  m_bProgressShowing = 1;
  CreateProgressControl();
  m_bProgressShowing = 0;
}

void BaseView_UI::CreateProgressControl() {
  // A second show replaces the overlay instead of laying another over it.
  if (m_iProgressIndicatorView) ViewFrame::removeFromSuperview(m_iProgressIndicatorView);
  if (m_pProgressView) ViewFrame::removeFromSuperview(m_pProgressView);
  const Rect bounds = ViewFrame::bounds(this);
  auto* overlay = new BaseView_UI(bounds);
  platform::Layer::setCornerRadius(overlay, kOverlayRadius);
  overlay->AddBackgroundImage(platform::ImageRegistry::freshNamed(QStringLiteral("progress_view_bg"), QStringLiteral("png")));
  overlay->setBackgroundColor(1, 1, 1, 0);
  platform::Layer::setOpacity(overlay, kOverlayOpacity);

  auto* spinner = new platform::Spinner;
  // Centred in the view: bounds of 400 by 300 put the spinner at 170, 120.
  ViewFrame::setFrame(spinner, {(bounds.width - kSpinnerSide) / 2, (bounds.height - kSpinnerSide) / 2, kSpinnerSide,
                                kSpinnerSide});
  platform::Layer::setCornerRadius(spinner, kOverlayRadius);
  platform::Layer::setOpacity(spinner, kOverlayOpacity);
  spinner->startAnimation();
  ViewFrame::addSubview(overlay, spinner);
  ViewFrame::addSubview(this, overlay);
  m_pProgressView = overlay;
  m_iProgressIndicatorView = spinner;
}

void BaseView_UI::HideProgressControl() {
  // The overlay is built synchronously on this thread, so nothing can be
  // half-built here.
  if (m_iProgressIndicatorView) {
    m_iProgressIndicatorView->stopAnimation();
    ViewFrame::removeFromSuperview(m_iProgressIndicatorView);
    // Cleared at once, so IsProgressShowing turns false without waiting for the widget to be
    // destroyed.
    m_iProgressIndicatorView = nullptr;
  }
  if (m_pProgressView) {
    m_pProgressView->hide();
    ViewFrame::removeFromSuperview(m_pProgressView);
    m_pProgressView = nullptr;
  }
  m_bProgressShowing = 0;
}

// Both are QPointers, so this also turns false if either widget is destroyed by other means.
bool BaseView_UI::IsProgressShowing() const { return m_pProgressView && m_iProgressIndicatorView; }

// ---- message window ----

void BaseView_UI::setUpAlertWindow() {
  m_pPOPWindow = std::make_unique<platform::ModalWindow>();
  m_pPOPWindow->setScreenFrame(kAlertWindowFrame);
  m_pAlertView = new QWidget(m_pPOPWindow.get());
  m_pAlertView->setGeometry(0, 0, int(kAlertWindowFrame.width), int(kAlertWindowFrame.height));
  // The parent was made just above, so the factory cannot return null and the button is used
  // unchecked. The frames given here are provisional; fitAlertWindow sets them again for each
  // message.
  BaseNSButton* close = AddButtonToView({100, 10, 100, 30}, GlobalFunctions::GetLocalString("Button_title_Close"),
                                        nullptr, nullptr, 0, m_pAlertView);
  close->setTextColor(Qt::black);
  close->setFont(platform::Fonts::systemFont(1.2));
  connect(close, &QAbstractButton::clicked, this, &BaseView_UI::CloseAlertWindow);
  m_pAlertClose = close;
  m_strText = AddLableToView({0, kAlertTextBottom, 300, kAlertLeastTextHeight}, QString(), 0, m_pAlertView);
  m_strText->setTextColor(Qt::black);
  m_strText->setFont(platform::Fonts::boldSystemFont());
  m_strText->setAlignment(2);
  m_strText->setWordWrap(true);
  // Its only key answers Return and Escape too.
  m_pPOPWindow->setKeyAnswers([this] { CloseAlertWindow(); }, [this] { CloseAlertWindow(); });
  // 1 means built and closed, the only state in which showAlertWindow goes on to open the window.
  m_bAlertWindowClose = 1;
}

// The window at its usual size when the message fits; otherwise the message
// wraps and the window grows in height for its lines, and in width (up to the
// screen's) for a word longer than a line.
void BaseView_UI::fitAlertWindow(const QString& text) {
  const QFontMetrics metrics(m_strText->font());
  const QMargins margins = m_strText->contentsMargins();
  const double inset = 2 * kAlertTextInset + margins.left() + margins.right();
  auto textSize = [&](double windowWidth) {
    // The huge height leaves the number of lines unlimited. Wrapping breaks only between words, so
    // a word longer than the line makes the result wider than the rectangle asked for.
    return metrics.boundingRect(QRect(0, 0, int(windowWidth - inset), 1 << 20), Qt::TextWordWrap | Qt::AlignHCenter, text)
        .size();
  };
  double width = kAlertWindowFrame.width;
  const int widest = textSize(width).width();
  // With label margins of 0 the inset is 20 and a line has 280. A word 400 wide then gives a
  // window of 420, or the screen's width if that is less.
  if (widest > width - inset) width = std::min<double>(platform::Screen::size().width(), widest + inset);
  // Measured again at the final width, since a wider window may need fewer lines.
  const double textHeight = std::max<double>(kAlertLeastTextHeight, textSize(width).height());
  const double height = std::max(kAlertWindowFrame.height, kAlertTextBottom + textHeight + kAlertTextTop);
  m_pPOPWindow->setFixedSize(int(width), int(height));
  // Resized before its children are placed, because their frames count from the parent's bottom
  // edge.
  m_pAlertView->setGeometry(0, 0, int(width), int(height));
  ViewFrame::setFrame(m_strText, {kAlertTextInset, kAlertTextBottom, width - 2 * kAlertTextInset, textHeight});
  if (m_pAlertClose) ViewFrame::setFrame(m_pAlertClose, {(width - 100) / 2, 10, 100, 30});
}

void BaseView_UI::showAlertWindow(const QString& text) {
  if (!m_pPOPWindow) setUpAlertWindow();
  // While a message is open a further one is dropped, and the first text stays.
  if (m_bAlertWindowClose != 1 || !m_strText) return;
  m_strText->setStringValue(text);
  fitAlertWindow(text);
  // At its size, over the main window (or this view's own window): a
  // fixed screen place can lie outside the window, and since the alert is
  // modal the window would then ignore every click with nothing to answer.
  m_pPOPWindow->centreOnMainWindow(this);
  m_pPOPWindow->open();
  m_bAlertWindowClose = 0;
}

// Reached from the button and from the Return and Escape answers. The window is hidden, not
// destroyed, so the next message reuses it.
void BaseView_UI::CloseAlertWindow() {
  if (m_pPOPWindow) m_pPOPWindow->hide();
  m_bAlertWindowClose = 1;
}

void BaseView_UI::ReleaseAllResource() {
  // The window takes its child widgets with it, and the QPointers to them become null. The next
  // showAlertWindow builds everything again, which also sets the flag back to 1.
  m_pPOPWindow.reset();
  m_bAlertWindowClose = 0;
}

// ---- helpers on other views ----

void BaseView_UI::SetViewToCornerView(QWidget* view) {
  if (!view) return;
  platform::Layer::setCornerRadius(view, 6);
  platform::Layer::setBorder(view, 2, platform::Colors::rgb(0, 0, 0, 1));
}

void BaseView_UI::ShowAnimation(const Rect& /*start*/, const Rect& end, float /*time*/, QWidget* view) {
  if (view) ViewFrame::setFrame(view, end);
}

void BaseView_UI::ShowTransformAnimation(float, float, QWidget*) {}
