/*
 * Builds views and the controls their static factories add, then finds the children by type and
 * compares frames, fonts, colours and texts with numbers worked out from the input. The overlay
 * and the alert window are followed through showing, showing again and closing, because both keep
 * state in the view between calls. The main view held by GlobalFunctions and the screen size for
 * tests are shared by the whole process, so a test that sets one puts it back before it ends.
 */
#include "ui/BaseView_UI.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/Fonts.h"
#include "platform/ImageView.h"
#include "platform/Layer.h"
#include "platform/Screen.h"
#include "platform/Spinner.h"
#include "TestEnvironment.h"
#include "ViewQueries.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"

using platform::Rect;
using platform::ViewFrame;

namespace {
// The view is shown because a child reports itself visible only when its parents are. The caller
// owns the view, and the children added to it go with it.
std::unique_ptr<BaseView_UI> shownView(double w, double h) {
  auto view = std::make_unique<BaseView_UI>(Rect{0, 0, w, h});
  view->show();
  return view;
}
}  // namespace

TEST(BaseView, StartsWithItsColourAndNoOverlay) {
  BaseView_UI view({0, 0, 10, 10});
  EXPECT_FLOAT_EQ(view.red(), 0.86f);
  EXPECT_FLOAT_EQ(view.alpha(), 1.0f);
  EXPECT_FALSE(view.IsProgressShowing());
  // A colour given without alpha must leave the view opaque.
  view.setBackgroundColor(0.1f, 0.2f, 0.3f);
  EXPECT_FLOAT_EQ(view.blue(), 0.3f);
  EXPECT_FLOAT_EQ(view.alpha(), 1.0f);
}

TEST(BaseView, OverlayCoversTheViewWithTheSpinnerInTheMiddle) {
  auto view = shownView(400, 300);
  view->ShowProgressControl();
  ASSERT_TRUE(view->IsProgressShowing());
  BaseView_UI* overlay = view->progressView();
  EXPECT_EQ(ViewFrame::frame(overlay), (Rect{0, 0, 400, 300}));
  // The 60 by 60 spinner is centred: (400 - 60) / 2 = 170 across and (300 - 60) / 2 = 120 down.
  EXPECT_EQ(ViewFrame::frame(view->progressIndicator()), (Rect{170, 120, 60, 60}));
  EXPECT_EQ(view->progressIndicator()->parentWidget(), overlay);
  EXPECT_TRUE(view->progressIndicator()->isTurning());
  EXPECT_DOUBLE_EQ(platform::Layer::cornerRadius(overlay), 6);
  EXPECT_NEAR(platform::Layer::effectiveOpacity(view->progressIndicator()), 0.49, 1e-9);
  EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
  ASSERT_TRUE(overlay->backgroundImageView());
  ASSERT_TRUE(overlay->backgroundImageView()->image());
  // Compares the objects, not their pixels: the overlay must not hold the very image that GetImage
  // hands to everyone else.
  EXPECT_NE(overlay->backgroundImageView()->image(), GlobalFunctions::GetImage("progress_view_bg")) << "a fresh image";
  // childAt gives the topmost, innermost child at a point; (5, 5) is well clear of the spinner, so
  // the overlay's background has to be the answer.
  EXPECT_EQ(view->childAt(5, 5), overlay->backgroundImageView()) << "the overlay lies above everything";
}

TEST(BaseView, OverlayShownTwiceIsGoneAfterOneHide) {
  auto view = shownView(400, 300);
  // A control that was there before the overlay; it must still be there, and alone, once the
  // overlay is hidden.
  auto* below = BaseView_UI::AddLableToView({0, 0, 100, 20}, "below", 0, view.get());
  view->ShowProgressControl();
  view->ShowProgressControl();
  EXPECT_EQ(childrenOf<BaseView_UI>(view.get()).size(), 1) << "the second overlay replaces the first";
  view->HideProgressControl();
  EXPECT_FALSE(view->IsProgressShowing());
  EXPECT_TRUE(childrenOf<BaseView_UI>(view.get()).isEmpty());
  EXPECT_EQ(childrenOf<BaseNSLable>(view.get()), QList<BaseNSLable*>{below});
  // Hiding when nothing is shown must do no harm.
  view->HideProgressControl();
  EXPECT_FALSE(view->IsProgressShowing());
}

// Titles and lines are children of the parent, not of the bar, so their positions include the
// bar's own offset of (10, 50). Each column begins where the one before ends: 10, then 10 + 100 =
// 110, then 110 + 150 = 260. The widths add up to 330, and the bar still keeps the 400 it was
// given.
TEST(BaseView, TableHeaderPlacesTitlesAndLinesInTheParent) {
  auto parent = shownView(600, 200);
  const QList<TableHeaderItem> items{{"Name", 100}, {"Address", 150}, {"Port", 80}};
  NSColorView* bar = BaseView_UI::AddTableHeaderToView({10, 50, 400, 40}, items, parent.get());
  ASSERT_TRUE(bar);
  EXPECT_EQ(ViewFrame::frame(bar), (Rect{10, 50, 400, 40}));
  EXPECT_NEAR(bar->red(), 0.32, 1e-6);
  const auto labels = childrenOf<BaseNSLable>(parent.get(), 1);
  ASSERT_EQ(labels.size(), 3);
  EXPECT_EQ(xsOf(asWidgets(labels)), (QList<double>{10, 110, 260}));
  EXPECT_EQ(ViewFrame::frame(labels[1]), (Rect{110, 50, 150, 30}));
  EXPECT_EQ(labels[2]->text(), "Port");
  EXPECT_TRUE(labels[0]->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(labels[0]->textColor(), BaseView_UI::paleColor());
  EXPECT_TRUE(labels[0]->font().bold());
  const auto lines = childrenOf<platform::ImageView>(parent.get(), 1);
  // Lines stand only between columns, at the left edge of the second and the third, so three
  // columns have two lines. They take the bar's full height of 40, while the titles take 30.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(ViewFrame::frame(lines[0]), (Rect{110, 50, 2, 40}));
  EXPECT_EQ(ViewFrame::frame(lines[1]), (Rect{260, 50, 2, 40}));
  EXPECT_TRUE(lines[0]->image());

  // With a single column there is nothing to divide, so no line is drawn.
  auto single = shownView(600, 200);
  BaseView_UI::AddTableHeaderToView({0, 0, 200, 30}, {{"Only", 120}}, single.get());
  EXPECT_EQ(childrenOf<BaseNSLable>(single.get(), 1).size(), 1);
  EXPECT_TRUE(childrenOf<platform::ImageView>(single.get(), 1).isEmpty());
}

// Unlike the table header, the ruler puts its labels and lines inside the bar, so their positions
// start from the bar's corner and the 10 of its own frame does not appear in them.
TEST(BaseView, TimeRulerLabelsAndLines) {
  auto parent = shownView(800, 100);
  BaseView_UI::AddTimeLableToView({0, 10, 600, 40}, parent.get());
  const auto bars = childrenOf<NSColorView>(parent.get());
  ASSERT_EQ(bars.size(), 1);
  const auto labels = childrenOf<BaseNSLable>(bars[0], 1);
  ASSERT_EQ(labels.size(), 6);
  // Six labels share the width: 600 / 6 = 100 each. The next one starts 3 further on, which leaves
  // room for the 2 wide line, so label i is at i * 103 and the line after it at i * 103 + 100. The
  // last label has no line after it, which makes five lines.
  EXPECT_EQ(xsOf(asWidgets(labels)), (QList<double>{0, 103, 206, 309, 412, 515}));
  for (auto* label : labels) EXPECT_EQ(ViewFrame::frame(label).width, 100);
  EXPECT_EQ(labels[0]->text(), "00:00");
  EXPECT_EQ(labels[5]->text(), "20:00");
  const auto lines = childrenOf<platform::ImageView>(bars[0], 1);
  EXPECT_EQ(xsOf(asWidgets(lines)), (QList<double>{100, 203, 306, 409, 512}));
  EXPECT_EQ(ViewFrame::frame(lines[0]), (Rect{100, 0, 2, 30}));
}

// The left width is taken off before the rest is shared out: (700 - 100) / 6 = 100, so the labels
// keep their step of 103 but start at 100. One more line closes the left part, ending where the
// first label begins: 98 + 2 = 100. The line after the first label is then the second one, at 100
// + 100 = 200.
TEST(BaseView, TimeRulerWithLeftWidth) {
  auto parent = shownView(800, 100);
  BaseView_UI::AddTimeLableToView({0, 0, 700, 40}, 100, parent.get());
  const auto bar = childrenOf<NSColorView>(parent.get()).value(0);
  ASSERT_TRUE(bar);
  EXPECT_EQ(xsOf(asWidgets(childrenOf<BaseNSLable>(bar, 1))), (QList<double>{100, 203, 306, 409, 512, 615}));
  const auto lines = childrenOf<platform::ImageView>(bar, 1);
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(ViewFrame::frame(lines[0]), (Rect{98, 0, 2, 40}));
  EXPECT_EQ(ViewFrame::frame(lines[1]).x, 200);
}

// While the alert is open a further message is dropped, so the operator reads the first one to its
// end. Closing only hides the window; the next message reuses the same window and label, until
// ReleaseAllResource gives the window up.
TEST(BaseView, AlertWindowKeepsItsFirstTextUntilClosed) {
  BaseView_UI view({0, 0, 100, 100});
  view.showAlertWindow("first");
  ASSERT_TRUE(view.alertWindow());
  EXPECT_TRUE(view.isAlertWindowOpen());
  EXPECT_TRUE(view.alertWindow()->isVisible());
  EXPECT_EQ(view.alertWindow()->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(view.alertWindow()->size(), QSize(300, 100));
  view.showAlertWindow("second");
  EXPECT_EQ(view.alertLabel()->text(), "first");
  // The key is looked up beside the label, since the two share a parent inside the alert window.
  // Its x of 100 centres it: (300 - 100) / 2.
  auto* close = childrenOf<BaseNSButton>(view.alertLabel()->parentWidget()).value(0);
  ASSERT_TRUE(close);
  EXPECT_EQ(ViewFrame::frame(close), (Rect{100, 10, 100, 30}));
  EXPECT_EQ(close->title(), GlobalFunctions::GetLocalString("Button_title_Close"));
  close->click();
  EXPECT_FALSE(view.isAlertWindowOpen());
  EXPECT_FALSE(view.alertWindow()->isVisible());
  platform::ModalWindow* window = view.alertWindow();
  view.showAlertWindow("third");
  EXPECT_EQ(view.alertWindow(), window);
  EXPECT_EQ(view.alertLabel()->text(), "third");
  view.ReleaseAllResource();
  EXPECT_FALSE(view.alertWindow());
}

// The alert keeps its size and modality and opens over the main window,
// wherever that window is; without a main view, over the view's own window.
TEST(BaseView, AlertWindowOpensCentredOnTheMainWindow) {
  auto mainView = shownView(800, 600);
  auto other = shownView(300, 200);
  // The first round registers the main view and lets another view ask; the second registers none
  // and lets the main view ask for itself. The alert belongs over the main view in both, so the
  // same checks serve.
  for (BaseView_UI* registered : {mainView.get(), static_cast<BaseView_UI*>(nullptr)}) {
    GlobalFunctions::SetParentPoint(registered);
    for (const QPoint place : {QPoint(0, 0), QPoint(350, 220), QPoint(-150, 60)}) {
      // Packs both coordinates into one number for the trace: (350, 220) reads 3500220.
      SCOPED_TRACE(place.x() * 10000 + place.y());
      mainView->move(place);
      BaseView_UI* asking = registered ? other.get() : mainView.get();
      asking->showAlertWindow("This channel is already open.");
      platform::ModalWindow* alert = asking->alertWindow();
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->size(), QSize(300, 100));
      EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
      EXPECT_TRUE(mainView->frameGeometry().contains(alert->frameGeometry()))
          << alert->frameGeometry().x() << "," << alert->frameGeometry().y();
      // Centres are whole pixels, so halving can round differently for the two windows; the
      // offsets across and down may add up to 2.
      const QPoint off = alert->frameGeometry().center() - mainView->frameGeometry().center();
      EXPECT_LE(off.manhattanLength(), 2);
      // An alert left open would keep its place and text when asked again, and the next position
      // would not be tested.
      asking->CloseAlertWindow();
    }
  }
  GlobalFunctions::SetParentPoint(nullptr);
}

// Return and Escape press the window's only key, as its click does.
TEST(BaseView, AlertWindowClosesOnReturnAndOnEscape) {
  BaseView_UI view({0, 0, 100, 100});
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    view.showAlertWindow("This channel is already open.");
    // Keyboard focus is given only in an active window, so the key is pressed after the window has
    // become active. Where no widget has the focus even then, the window itself receives the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.alertWindow()));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view.alertWindow();
    QTest::keyClick(target, key);
    EXPECT_FALSE(view.isAlertWindowOpen());
    EXPECT_FALSE(view.alertWindow()->isVisible());
  }
}

// A message that does not fit the window's line wraps, and the window grows
// for its lines (and for a word longer than a line, up to the screen's width);
// one that fits keeps the usual size.
TEST(BaseView, AlertWindowShowsItsWholeMessage) {
  // A fixed screen makes the widest window allowed, 1024, the same on every machine.
  platform::Screen::setSizeForTests(QSize(1024, 768));
  BaseView_UI view({0, 0, 100, 100});
  // The last text has a stretch of over 100 characters without a space, which cannot be broken
  // between words and so puts the window's width to the test, not only its height.
  const struct {
    QString text;
    bool usualSize;
  } cases[] = {{"Done.", true},
               {GlobalFunctions::GetLocalString("ServerList_Invalid_Device_Title"), false},
               {QString("The device list could not be written, so the change is kept only until the client quits; "
                        "free some space and save the device again."),
                false},
               {"/home/operator/" + QString(100, 'x') + "/DeviceList.plist", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    view.showAlertWindow(c.text);
    platform::ModalWindow* window = view.alertWindow();
    BaseNSLable* label = view.alertLabel();
    ASSERT_TRUE(window && label);
    EXPECT_EQ(label->text(), c.text);
    const QRect room = label->contentsRect();
    // Measures the text at the label's real inner width, with a height so large that it sets no
    // limit; the result is the height the wrapped text needs.
    const QSize text = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap | Qt::AlignHCenter, c.text)
                           .size();
    // The message is whole in either of two ways: wrapped with all its lines inside the label, or
    // on one line no wider than the label.
    const bool wrapsWhole = label->wordWrap() && text.height() <= room.height();
    EXPECT_TRUE(wrapsWhole || QFontMetrics(label->font()).horizontalAdvance(c.text) <= room.width())
        << text.width() << "x" << text.height() << " in " << room.width() << "x" << room.height();
    // The label's inner area is mapped to window coordinates, since a label larger than its window
    // would hold the text and still have it cut off.
    EXPECT_TRUE(window->rect().contains(QRect(label->mapTo(window, room.topLeft()), room.size())));
    EXPECT_LE(window->width(), 1024);
    if (c.usualSize) {
      EXPECT_EQ(window->size(), QSize(300, 100));
    }
    auto* close = childrenOf<BaseNSButton>(label->parentWidget()).value(0);
    ASSERT_TRUE(close);
    EXPECT_FALSE(QRect(label->mapTo(window, QPoint()), label->size()).intersects(QRect(close->mapTo(window, QPoint()), close->size())))
        << "the message stays clear of the close key";
    // One pixel is allowed for the halves lost when an odd width is divided.
    EXPECT_LE(std::abs(close->geometry().center().x() - window->width() / 2), 1);
    // Needed before the next case, because an open alert would go on showing this text.
    view.CloseAlertWindow();
  }
  platform::Screen::setSizeForTests(std::nullopt);
}

TEST(BaseView, FactoriesSetLookAndTag) {
  auto parent = shownView(400, 300);
  BaseNSLable* label = BaseView_UI::AddLableToView({10, 10, 100, 20}, "Text", 7, parent.get());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->tag(), 7);
  EXPECT_EQ(label->textColor(), BaseView_UI::brownColor());
  EXPECT_TRUE(label->isVisible());
  BaseNSLable* title = BaseView_UI::AddTitleLableToView({10, 40, 100, 20}, "Title", 8, parent.get());
  EXPECT_TRUE(title->font().bold());
  EXPECT_GT(title->font().pointSizeF(), label->font().pointSizeF());
  EXPECT_EQ(title->textColor(), QColor(Qt::black));
  // Without a parent the factories make nothing and return null.
  EXPECT_EQ(BaseView_UI::AddLableToView({0, 0, 1, 1}, "x", 0, nullptr), nullptr);
  EXPECT_EQ(BaseView_UI::AddEditToView({0, 0, 1, 1}, "x", "", 0, nullptr), nullptr);

  auto image = GlobalFunctions::GetImage("serverlist_item_line");
  ASSERT_TRUE(image);
  const QSizeF own = image->size();
  BaseView_UI::AddSperatorLineToView({0, 100, 320, 2}, parent.get());
  // Fetched before the second image view is added, so the first one found is sure to be the
  // separator.
  auto* line = childrenOf<platform::ImageView>(parent.get(), 0).value(0);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->imageSize(), QSizeF(320, 2)) << "a line is drawn over its whole frame";
  // A later, shorter view of the same image (a dialog's line) leaves the first as it was.
  auto* imageView = BaseView_UI::AddImageViewToView({0, 0, 50, 3}, image, 9, parent.get());
  EXPECT_EQ(imageView->imageSize(), QSizeF(50, 3));
  EXPECT_EQ(line->imageSize(), QSizeF(320, 2));
  // Looks at what is really drawn, near the right end of the 320 wide line. Had the second view
  // shrunk the common image to its own 50, nothing would be painted at 315.
  EXPECT_GT(line->grab().toImage().pixelColor(315, 0).alpha(), 0) << "the first line still reaches its right end";
  EXPECT_EQ(image->size(), own) << "the shared image keeps its own size";
  EXPECT_EQ(platform::ViewTag::tag(imageView), 9);
}

TEST(BaseView, CornerViewAndAnimation) {
  auto parent = shownView(400, 300);
  QWidget* panel = BaseView_UI::AddLableToView({10, 10, 100, 50}, "", 0, parent.get());
  BaseView_UI::SetViewToCornerView(panel);
  EXPECT_DOUBLE_EQ(platform::Layer::cornerRadius(panel), 6);
  // The middle of the top edge is far from the corners rounded by 6, so the pixel shows the border
  // itself.
  EXPECT_EQ(pixelAt(panel, 50, 0), QColor(Qt::black));
  BaseView_UI::ShowAnimation({0, 0, 1, 1}, {20, 30, 40, 50}, 0.5f, panel);
  // Checked without running the event loop, so the final frame must be in place as soon as the
  // call returns, whatever the duration.
  EXPECT_EQ(ViewFrame::frame(panel), (Rect{20, 30, 40, 50}));
}

// A title wider than its column is drawn smaller until it fits; one that
// fits keeps the header's font.
TEST(BaseView, TableHeaderTitlesFitTheirColumns) {
  auto parent = shownView(600, 200);
  const QFont bold = platform::Fonts::boldSystemFont();
  const int word = QFontMetrics(bold).horizontalAdvance("Channel");
  // The first column is 4 pixels narrower than the word in the header's font, so its title has to
  // shrink; the second has 40 to spare and must not.
  const QList<TableHeaderItem> items{{"Channel", float(word - 4)}, {"Channel", float(word + 40)}};
  BaseView_UI::AddTableHeaderToView({0, 0, 400, 40}, items, parent.get());
  const auto labels = childrenOf<BaseNSLable>(parent.get(), 1);
  ASSERT_EQ(labels.size(), 2);
  for (BaseNSLable* label : labels) {
    const QMargins m = label->contentsMargins();
    // The room for a title is the label's width less its margins, measured with the font the label
    // ended up with.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() - m.left() - m.right())
        << label->width();
    // Shrinking has a floor: a title keeps at least three quarters of the header's size, so it
    // stays readable.
    EXPECT_GE(label->font().pointSizeF(), bold.pointSizeF() * 0.75);
  }
  EXPECT_LT(labels[0]->font().pointSizeF(), bold.pointSizeF());
  EXPECT_EQ(labels[1]->font().pointSizeF(), bold.pointSizeF());
}
