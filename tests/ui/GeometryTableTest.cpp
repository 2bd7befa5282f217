/*
 * Checks layout in two ways: frames and rectangles are compared with exact numbers, and pictures
 * grabbed from the controls are sampled at a few points. The images for the cells are written at
 * run time into a scratch folder, which lets a test choose their size. The picture tests also save
 * what they grabbed into the binary folder for viewing. Their sample points lie where a single
 * colour is expected, clear of text and edges.
 */
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "TestEnvironment.h"
#include "platform/Fonts.h"
#include "platform/ImageRegistry.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"
#include "ui/HoverTableRowView.h"
#include "ui/ImageAndTextCell.h"
#include "ui/NewTableView.h"
#include "ui/TableSourceModel.h"

using platform::Rect;
using platform::ViewFrame;

namespace {

Rect fromQ(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// A blank image of a chosen size, as a named image of a scratch folder.
std::shared_ptr<platform::NamedImage> imageOfSize(int w, int h) {
  // The folder is asked for once and then shared; a size used again writes the same file, such as
  // img_16x32.png, once more.
  static const QString dir = testenv::scratchDir("cells");
  const QString path = QString("%1/img_%2x%3.png").arg(dir).arg(w).arg(h);
  QImage picture(w, h, QImage::Format_ARGB32);
  picture.fill(QColor(200, 30, 30));
  picture.save(path);
  return platform::ImageRegistry::fresh(path);
}

// The measurement is a function, so a control is built only when its rule is reached and a failure
// can name that rule.
struct Geometry {
  const char* rule;
  std::function<Rect()> actual;
  Rect expected;
};

// One cell serves all the rules, and each call replaces its image, so the result has to be used
// before the next call. A width of 0 means no image.
ImageAndTextCell* cellWith(int w, int h) {
  static ImageAndTextCell cell;
  cell.setImage(w ? imageOfSize(w, h) : nullptr);
  return &cell;
}

struct Sheet {
  ControlsWindow env;
};

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Compares red, green and blue separately, each within the slack, which leaves room for rounding
// when colours are blended. Alpha is not looked at.
bool near(const QColor& a, const QColor& b, int slack = 2) {
  return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
         std::abs(a.blue() - b.blue()) <= slack;
}

void keep(const QImage& image, const QString& name) {
  image.save(testenv::binaryDir() + "/grab_" + name + ".png");
}

class Titles : public TableDataSource {
 public:
  int numberOfRowsInTableView() const override { return 4; }
  QString objectValueForRow(int row) const override { return QString("row %1").arg(row); }
};

}  // namespace

TEST(Geometry, RulesTable) {
  Sheet sheet;
  QWidget* w = &sheet.env.window;
  // The space for an image follows its height, not its width: x is 200 - height - 8, so 16x16 lies
  // at 176 and 16x32 at 160, though both are 16 wide. The title ends one short of that, at 2 + 173
  // = 175 and 2 + 157 = 159. Without an image the title gets 200 - 3 = 197.
  const Geometry rules[] = {
      {"cell 16x16: title area", [] { return fromQ(cellWith(16, 16)->titleRectForBounds({0, 0, 200, 30})); },
       {2, 0, 173, 30}},
      {"cell 16x16: image at x + 176, centred", [] { return fromQ(cellWith(16, 16)->imageRectForBounds({0, 0, 200, 30})); },
       {176, 7, 16, 16}},
      {"cell 16x32: title area", [] { return fromQ(cellWith(16, 32)->titleRectForBounds({0, 0, 200, 40})); },
       {2, 0, 157, 40}},
      {"cell 16x32: image at x + 160", [] { return fromQ(cellWith(16, 32)->imageRectForBounds({10, 0, 200, 40})); },
       {170, 4, 16, 32}},
      {"cell without image: title area", [] { return fromQ(cellWith(0, 0)->titleRectForBounds({0, 0, 200, 30})); },
       {2, 0, 197, 30}},
      {"cell size widened by the image", [] {
         // The text width of 100 grows by 3, as it does without an image, and by another 16 for
         // the image: 119.
         const QSizeF s = cellWith(16, 16)->cellSize({100, 20});
         return Rect{0, 0, s.width(), s.height()};
       }, {0, 0, 119, 20}},
      {"cell size without image", [] {
         const QSizeF s = cellWith(0, 0)->cellSize({100, 20});
         return Rect{0, 0, s.width(), s.height()};
       }, {0, 0, 103, 20}},
      {"group cell text centred", [] { return fromQ(ImageAndTextCell::groupTextRect({0, 0, 200, 30}, 16)); },
       {0, 7, 200, 9}},
      {"hover row separator: bottom line", [] {
         // The line is the last of the 30 rows of pixels, so it starts at 29 and is 1 high.
         HoverTableRowView row({0, 0, 240, 30});
         return fromQ(row.separatorRect());
       }, {0, 29, 240, 1}},
      {"hover row selection inset 5.5", [] {
         // The inset counts on both sides: 240 - 11 = 229 wide and 30 - 11 = 19 high.
         HoverTableRowView row({0, 0, 240, 30});
         return fromQ(row.selectionRect());
       }, {5.5, 5.5, 229, 19}},
      {"switch centred in 200x40 at (10, 10)",
       [w] { return ViewFrame::frame(BaseView_UI::AddBaseUISwitchToView({10, 10, 200, 40}, false, 0, w)); },
       {10, 16.5, 94, 27}},
      {"check box: 20 px image, box at (2, 0)",
       [w] { return ViewFrame::frame(BaseView_UI::AddCheckBoxToView({0, 0, 150, 30}, "x", false, 0, w)->checkImageView()); },
       {2, 0, 20, 20}},
      {"check box: label beside the box",
       [w] { return ViewFrame::frame(BaseView_UI::AddCheckBoxToView({0, 0, 150, 30}, "x", false, 0, w)->pTextLable()); },
       {20, -5, 130, 25}},
      {"small check box: 14 px image",
       [w] { return ViewFrame::frame(BaseView_UI::AddCheckBoxToView({0, 0, 150, 30}, "x", true, 0, 0, w)->pTextLable()); },
       {14, 0, 136, 15}},
  };
  // Rules that build a switch or check box add a new one to the same window each time; they
  // overlap there, but only their frames are read. The switch is centred in height alone: 10 + (40
  // - 27) / 2 = 16.5, with x left at 10. The label of a check box takes the width its image
  // leaves, 150 - 20 = 130 or 150 - 14 = 136.
  for (const Geometry& g : rules) EXPECT_EQ(g.actual(), g.expected) << g.rule;
}

TEST(Geometry, CheckBoxWithoutImageUsesA25PointBox) {
  Sheet sheet;
  // The folder applies to the whole process, so it is set back as soon as the box is built. The
  // frames read afterwards are those the box got while no image could be found.
  platform::ImageRegistry::setImagesDir(testenv::scratchDir("no-images"));
  BaseNSCheckBox* box = BaseView_UI::AddCheckBoxToView({0, 0, 150, 35}, "x", true, 0, &sheet.env.window);
  platform::ImageRegistry::setImagesDir(QString());
  // The box is centred in the height, (35 - 25) / 2 = 5, and the label fills the width from 30 on,
  // 150 - 30 = 120.
  EXPECT_EQ(ViewFrame::frame(box->checkImageView()), (Rect{2, 5, 25, 25}));
  EXPECT_EQ(ViewFrame::frame(box->pTextLable()), (Rect{30, 0, 120, 27.5}));
}

TEST(Grabs, HoverRowDrawsBackgroundSelectionAndFadingLine) {
  Sheet sheet;
  auto* plain = sheet.env.add(new HoverTableRowView({0, 0, 240, 30}));
  auto* selected = sheet.env.add(new HoverTableRowView({0, 40, 240, 30}));
  selected->setSelected(true);
  auto* noHighlight = sheet.env.add(new HoverTableRowView({0, 80, 240, 30}));
  noHighlight->setSelected(true);
  // This row is selected as well, but must be drawn like an unselected one.
  noHighlight->setHighlightNone(true);
  const QImage a = plain->grab().toImage(), b = selected->grab().toImage(), c = noHighlight->grab().toImage();
  keep(a, "hover_row");
  keep(b, "hover_row_selected");
  const QColor list = NewTableView::listBackground(), selection = NewTableView::selectionColor();
  EXPECT_TRUE(near(at(a, 120, 10), list));
  EXPECT_TRUE(near(at(b, 120, 10), selection));
  // x 3 lies left of the 5.5 inset, while the point at 120, 10 lies well inside it.
  EXPECT_TRUE(near(at(b, 3, 10), list));  // outside the inset
  EXPECT_TRUE(near(at(c, 120, 10), list));
  // The line: full grey in the middle, faded to nothing at the ends.
  EXPECT_TRUE(near(at(a, 120, 29), QColor::fromRgbF(0.8f, 0.8f, 0.8f)));
  // The slack is wider here because the first pixel of the fade may already hold a trace of the
  // line.
  EXPECT_TRUE(near(at(a, 0, 29), list, 6));
  EXPECT_FALSE(plain->mouseInside());
  EXPECT_TRUE(HoverTableRowView::interiorBackgroundIsLight());
}

TEST(Grabs, TableDrawsItsFirstRowSelectedWhenNoneIs) {
  Sheet sheet;
  Titles titles;
  auto* table = sheet.env.add(new NewTableView({0, 0, 200, 130}));
  table->setModel(new TableSourceModel(&titles, table));
  // Grabbed before anything is selected; the first row must be drawn as selected although no one
  // chose it.
  QImage image = table->grab().toImage();
  keep(image, "table_first_row");
  EXPECT_EQ(table->drawnSelectedRow(), 0);
  // Rows are 30 high, so y 15, 45 and 75 are the middles of rows 0, 1 and 2; x 190 is to the right
  // of the short titles, where only the background shows.
  EXPECT_TRUE(near(at(image, 190, 15), NewTableView::selectionColor()));
  EXPECT_TRUE(near(at(image, 190, 45), NewTableView::listBackground()));
  table->selectRowSilently(2);
  EXPECT_EQ(table->selectedRow(), 2);
  EXPECT_EQ(table->rowViewportPosition(2), 60);
  image = table->grab().toImage();
  keep(image, "table_row_2");
  // Once a row is really selected, the first one must lose the selection colour.
  EXPECT_TRUE(near(at(image, 190, 15), NewTableView::listBackground()));
  EXPECT_TRUE(near(at(image, 190, 75), NewTableView::selectionColor()));
}

TEST(Grabs, CellKinds) {
  const QColor text(Qt::black);
  const struct {
    const char* kind;
    int iw, ih;
    QString title;
    bool drawsSomething;
  } cases[] = {
      {"image and text", 16, 16, "Camera 1", true},
      {"tall image", 16, 32, "Camera 2", true},
      {"group", 0, 0, "Group", true},
      {"empty", 0, 0, "", false},
  };
  for (const auto& c : cases) {
    ImageAndTextCell cell;
    cell.setImage(c.iw ? imageOfSize(c.iw, c.ih) : nullptr);
    // A cell counts as a group when it has a title but no image; with neither it is just empty.
    EXPECT_EQ(cell.isGroupCell(c.title), !c.iw && !c.title.isEmpty()) << c.kind;
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      // The painter has to be finished before the image is saved and its pixels are read, hence
      // the block.
      QPainter painter(&image);
      cell.drawWithFrame(painter, {0, 0, 200, 40}, c.title, platform::Fonts::systemFont(), text);
    }
    keep(image, QString("cell_") + QString(c.kind).replace(' ', '_'));
    bool drawn = false;
    // Looks for a single pixel that is not white and leaves both loops at the first one. The empty
    // cell must leave all 200 x 40 untouched, so it may not paint a background either.
    for (int y = 0; y < 40 && !drawn; ++y)
      for (int x = 0; x < 200 && !drawn; ++x) drawn = image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_EQ(drawn, c.drawsSomething) << c.kind;
    if (c.iw) {
      const QRectF img = cell.imageRectForBounds({0, 0, 200, 40});
      // The middle of the computed rectangle must show the red the test image was filled with,
      // which ties the geometry to what is really drawn.
      EXPECT_EQ(image.pixelColor(img.center().toPoint()), QColor(200, 30, 30)) << c.kind;
    }
  }
}
