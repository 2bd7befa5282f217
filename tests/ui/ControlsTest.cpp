/*
 * Covers the plain controls: label, text field and button. The tests use bare QWidget parents
 * instead of the ControlsWindow fixture. User input is simulated with QTest, and signal spies or a
 * counting parent tell whether it arrived.
 */
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "ViewQueries.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSText.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using platform::Rect;

namespace {
// Stands behind the label and counts the presses that reach it.
struct PressCounter : QWidget {
  int presses = 0;
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};
}  // namespace

TEST(BaseNSLable, LooksAndLetsPressesThrough) {
  PressCounter parent;
  parent.resize(200, 100);
  auto* label = new BaseNSLable({0, 0, 100, 20});
  platform::ViewFrame::addSubview(&parent, label);
  parent.show();
  EXPECT_EQ(label->textColor(), QColor(Qt::white));
  label->setStringValue("Name");
  EXPECT_EQ(label->stringValue(), "Name");
  const struct {
    int code;
    Qt::Alignment alignment;
  } cases[] = {{0, Qt::AlignLeft}, {1, Qt::AlignRight}, {2, Qt::AlignHCenter}};
  for (const auto& c : cases) {
    label->setAlignment(c.code);
    // alignment() may carry a vertical flag as well, so the horizontal one is tested with & and
    // not for equality.
    EXPECT_TRUE(label->alignment() & c.alignment) << c.code;
  }
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(parent.presses, 1);
}

TEST(BaseNSText, OnlyTypingReportsAChange) {
  QWidget parent;
  parent.resize(200, 100);
  BaseNSText* field = BaseView_UI::AddEditToView({0, 0, 150, 24}, "start", "hint", 3, &parent);
  parent.show();
  // QLineEdit sends textEdited for the user's edits but not for text set by code, which is the
  // difference this test relies on.
  QSignalSpy edits(field, &QLineEdit::textEdited);
  field->setStringValue("silent");
  EXPECT_EQ(edits.count(), 0);
  field->setFocus();
  // Puts the cursor at the end with nothing selected, so the two keys extend "silent" to
  // "silently" instead of replacing text.
  field->end(false);
  QTest::keyClicks(field, "ly");
  EXPECT_EQ(edits.count(), 2);
  EXPECT_EQ(field->stringValue(), "silently");
  EXPECT_EQ(field->tag(), 3);
  // The "hint" handed to the factory above must not turn up.
  EXPECT_TRUE(field->placeholderText().isEmpty()) << "fields show no placeholder";

  BaseNSText* password = BaseView_UI::AddPasswordEditToView({0, 30, 150, 24}, "secret", "", 4, &parent);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(password->stringValue(), "secret");
}

TEST(BaseNSButton, ClickAndSelectState) {
  QWidget parent;
  parent.resize(200, 100);
  auto image = GlobalFunctions::GetImage("serverlist_edit_btn_back");
  BaseNSButton* button = BaseView_UI::AddButtonToView({10, 10, 90, 28}, "Save", image, nullptr, 5, &parent);
  parent.show();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->textColor(), BaseView_UI::brownColor());
  EXPECT_EQ(button->image(), image);
  EXPECT_EQ(button->tag(), 5);
  QSignalSpy clicks(button, &QAbstractButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  // Taken after the click, so that the select state is the only thing that differs between the two
  // pictures.
  const QImage before = button->grab().toImage();
  button->setSelectState(1);
  EXPECT_EQ(button->selectState(), 1);
  EXPECT_EQ(button->grab().toImage(), before) << "the select state changes nothing on screen";
}
