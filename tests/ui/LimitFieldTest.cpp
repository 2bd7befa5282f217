/*
 * Checks the limited input fields. InputLimits judges a text and returns a verdict with a message
 * key, alertText turns that verdict into the message, and the fields run the check on what the
 * operator types or pastes. A text that fails empties the field and raises an alert, which
 * ControlsWindow records and the test answers by hand. Text set from code goes in unchecked. The
 * MAC edit is tested apart from this, for its layout and for the way it writes and reads
 * hexadecimal parts.
 */
#include <QApplication>
#include <QClipboard>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "ScreenChecks.h"
#include "TestEnvironment.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSPasswordEdit.h"
#include "ui/BaseUIMacEdit.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"
#include "ui/InputLimits.h"

namespace {

InputLimits digits() {
  InputLimits l;
  l.m_bNumberLimit = true;
  return l;
}
// Turns on the range alone, so a sign or leading blanks are still read as part of the number; a
// test that wants them refused sets m_bNumberLimit too.
InputLimits range(int32_t lo, int32_t hi) {
  InputLimits l;
  l.m_bNumberRangeLimit = true;
  l.m_NumberMinValue = lo;
  l.m_NumberMaxValue = hi;
  return l;
}
// Both bounds count bytes of the UTF-8 form, not characters, and hi itself still passes.
InputLimits length(int32_t lo, int32_t hi) {
  InputLimits l;
  l.m_bLengthLimit = true;
  l.m_iMinLength = lo;
  l.m_iMaxLength = hi;
  return l;
}
// Letters only: with this flag "aBcDeF" passes, while "AB1" fails on its digit.
InputLimits hex() {
  InputLimits l;
  l.m_bCharacterLimit = true;
  return l;
}

}  // namespace

TEST(InputLimits, VerdictsTable) {
  InputLimits digitsAndRange = range(0, 255);
  digitsAndRange.m_bNumberLimit = true;
  // Two rules need care when rows are added. A length of 11 characters at 3 bytes each is 33 and
  // fails a maximum of 32, while 10 of them make 30 and pass. A number too big for 32 bits is
  // clamped, so 99999999999999 reads as 2147483647 and passes a range ending there, but
  // 99999999999 fails one ending at 65535.
  const struct {
    const char* name;
    InputLimits limits;
    QString text;
    const char* key;  // empty: passes
  } cases[] = {
      {"digits pass", digits(), "0123456789", ""},
      {"letter among digits", digits(), "12a", "Edit_Limit_Digit"},
      {"blank among digits", digits(), "1 2", "Edit_Limit_Digit"},
      {"multibyte digit-like", digits(), QString::fromUtf8("１２"), "Edit_Limit_Digit"},
      {"hex letters pass", hex(), "aBcDeF", ""},
      {"digit fails letters", hex(), "AB1", "Edit_Limit_Char"},
      {"32 ASCII bytes pass", length(0, 32), QString(32, 'x'), ""},
      {"33 ASCII bytes fail", length(0, 32), QString(33, 'x'), "Edit_Limit_Length"},
      {"11 three-byte characters are 33 bytes", length(0, 32), QString(11, QChar(0x4E2D)), "Edit_Limit_Length"},
      {"10 three-byte characters are 30 bytes", length(0, 32), QString(10, QChar(0x4E2D)), ""},
      {"empty below a minimum", length(2, 8), "", "Edit_Limit_Length"},
      {"null text counts as empty", length(2, 8), QString(), "Edit_Limit_Length"},
      {"in range", digitsAndRange, "255", ""},
      {"above range", digitsAndRange, "256", "Edit_Limit_NumberRange"},
      {"empty reads 0", digitsAndRange, "", ""},
      {"beyond 32 bits saturates high", range(0, 2147483647), "99999999999999", ""},
      {"beyond 32 bits fails a small range", range(0, 65535), "99999999999", "Edit_Limit_NumberRange"},
      {"negative saturates low", range(-5, 5), "-99999999999", "Edit_Limit_NumberRange"},
      {"leading blanks and sign", range(-5, 5), "  -3", ""},
      {"digits checked before the range", digitsAndRange, "-1", "Edit_Limit_Digit"},
  };
  for (const auto& c : cases) {
    const InputLimits::Verdict v = c.limits.check(c.text);
    // The key is empty exactly when the text passes, so one column of the table gives both
    // expectations.
    EXPECT_EQ(v.ok, QString(c.key).isEmpty()) << c.name;
    EXPECT_EQ(v.key, QString(c.key)) << c.name;
  }
}

TEST(InputLimits, AlertTextCarriesTheBounds) {
  InputLimits::Verdict v = length(0, 32).check(QString(40, 'x'));
  EXPECT_EQ(InputLimits::alertText(v), GlobalFunctions::GetLocalString("Edit_Limit_Length") + "(0-32)");
  v = range(0, 255).check("256");
  EXPECT_EQ(InputLimits::alertText(v), GlobalFunctions::GetLocalString("Edit_Limit_NumberRange") + "(0-255)");
  // A digit verdict has no bounds to show, so its message is the bare text without "(min-max)".
  v = digits().check("x");
  EXPECT_EQ(InputLimits::alertText(v), GlobalFunctions::GetLocalString("Edit_Limit_Digit"));
}

TEST(BaseNSLimitText, TypingABadCharacterEmptiesTheFieldAndAlertsOnce) {
  ControlsWindow env;
  BaseNSLimitText* field = BaseView_UI::AddSpecialEditToView({10, 10, 200, 24}, "", "hint", 5, &env.window);
  EXPECT_EQ(field->tag(), 0);  // the factory leaves the tag
  field->SetupNumberLimit();
  field->setFocus();
  // The check runs after each key: "1" and "12" pass, then "12a" fails and takes the good digits
  // with it.
  QTest::keyClicks(field, "12a");
  EXPECT_EQ(field->getText(), "");
  ASSERT_EQ(env.alerts->shown().size(), 1);
  EXPECT_EQ(env.alerts->current().message, GlobalFunctions::GetLocalString("Edit_Limit_Digit"));
  // Showing an alert sets the flag to 0, and this is what holds back a second alert while the
  // first is open.
  EXPECT_EQ(field->m_bAlertClose, 0);

  // A failure while its alert is open shows nothing and re-arms the next one.
  QTest::keyClicks(field, "b");
  EXPECT_EQ(field->getText(), "");
  EXPECT_EQ(env.alerts->shown().size(), 1);
  EXPECT_EQ(field->m_bAlertClose, 1);
  env.alerts->answer(1);
  QTest::keyClicks(field, "c");
  EXPECT_EQ(env.alerts->shown().size(), 2);
  env.alerts->answer(1);
  // The answer alone puts the flag back to 1; no further failure came in between.
  EXPECT_EQ(field->m_bAlertClose, 1);
}

TEST(BaseNSLimitText, RangeAndPasteAndCodeText) {
  ControlsWindow env;
  BaseNSLimitText* field = BaseView_UI::AddSpecialEditToView({10, 10, 200, 24}, "7", "", 0, &env.window);
  field->SetupNumberLimit();
  field->SetupNumberRangeLimit(0, 255);
  field->setFocus();
  // Text set from code leaves the cursor at the start, so without this the 5 would go in front of
  // the 7 and make 57.
  field->end(false);
  QTest::keyClicks(field, "5");  // 75 passes
  EXPECT_EQ(field->getText(), "75");
  QTest::keyClicks(field, "6");  // 756 fails
  EXPECT_EQ(field->getText(), "");
  ASSERT_EQ(env.alerts->shown().size(), 1);
  EXPECT_EQ(env.alerts->current().message, GlobalFunctions::GetLocalString("Edit_Limit_NumberRange") + "(0-255)");
  env.alerts->answer(1);

  // The three escaped bytes are one character in UTF-8 and not a digit, so the whole paste is
  // refused and its "12" does not stay either.
  QApplication::clipboard()->setText(QString::fromUtf8("12\xe4\xb8\xad"));
  field->paste();  // a paste through the editing path is checked as well
  EXPECT_EQ(field->getText(), "");

  // Text from code is neither checked nor refused; nil keeps it.
  field->setText("999");
  EXPECT_EQ(field->text(), "999");
  field->setText(QString());
  EXPECT_EQ(field->text(), "999");
  // setHoldText leaves the placeholder as the factory set it, which is empty here.
  field->setHoldText("ignored");
  EXPECT_EQ(field->placeholderText(), "");
}

TEST(BaseNSPasswordEdit, MasksAndAlertsOnEveryFailure) {
  ControlsWindow env;
  BaseNSPasswordEdit* field = BaseView_UI::AddLimitPasswordEditToView({10, 10, 200, 24}, "ab", "", 4, &env.window);
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  EXPECT_EQ(field->tag(), 4);
  field->SetupLengthLimit(0, 4);
  field->setFocus();
  field->end(false);
  // "ab" and "cd" make 4 bytes, exactly the maximum, and still pass.
  QTest::keyClicks(field, "cd");
  EXPECT_EQ(field->text(), "abcd");
  QTest::keyClicks(field, "e");
  EXPECT_EQ(field->text(), "");
  // "1234" fits again and the 5 fails, this time with the first alert still unanswered.
  QTest::keyClicks(field, "12345");
  // No open-alert guard here: the second failure's alert waits behind the first.
  EXPECT_EQ(env.alerts->shown().size(), 1);
  EXPECT_EQ(platform::AlertService::waitingCount(), 1);
  // The answer brings up the waiting alert, so the shown list grows to 2 without a new failure.
  env.alerts->answer(1);
  EXPECT_EQ(env.alerts->shown().size(), 2);
  EXPECT_EQ(env.alerts->current().message, GlobalFunctions::GetLocalString("Edit_Limit_Length") + "(0-4)");
}

TEST(BaseUIMacEdit, LayoutFormatAndGarbage) {
  ControlsWindow env;
  // With gaps of just 5 each field would be (205 - 5 * 5) / 6 = 30 wide; wider gaps for the dashes
  // make all six equally narrower.
  auto* mac = env.add(new BaseUIMacEdit({10, 10, 205, 24}));
  // Six fields of one width over the whole edit, apart by at least 5 and as
  // much as each "-" between them needs to show whole and readable.
  const platform::Rect first = platform::ViewFrame::frame(mac->field(0));
  const platform::Rect last = platform::ViewFrame::frame(mac->field(5));
  EXPECT_DOUBLE_EQ(first.x, 0);
  EXPECT_DOUBLE_EQ(last.x + last.width, 205);
  for (int i = 1; i < 6; ++i) {
    const platform::Rect f = platform::ViewFrame::frame(mac->field(i));
    const platform::Rect before = platform::ViewFrame::frame(mac->field(i - 1));
    EXPECT_DOUBLE_EQ(f.width, first.width) << i;
    EXPECT_GE(f.x - (before.x + before.width), 5) << i;
  }
  EXPECT_EQ(screencheck::cutTexts(mac), QStringList());
  EXPECT_EQ(screencheck::lowContrastTexts(&env.window), QStringList());
  // A part is written in upper case with at least two digits, and a value above 255 is not cut:
  // 300 shows as "12C".
  const struct {
    int32_t value;
    const char* shown;
  } shown[] = {{10, "0A"}, {0, "00"}, {255, "FF"}, {300, "12C"}};
  for (const auto& c : shown) {
    mac->SetMacAddress(0, c.value);
    EXPECT_EQ(mac->field(0)->stringValue(), c.shown) << c.value;
  }
  // Valid indexes are 0 to 5. One step past either end is ignored when writing and gives 0 when
  // reading.
  mac->SetMacAddress(6, 1);
  mac->SetMacAddress(-1, 1);
  EXPECT_EQ(mac->GetMacAddress(-1), 0);
  EXPECT_EQ(mac->GetMacAddress(6), 0);
  // Reading takes either case, skips a leading blank and uses the first two digits only, so "1234"
  // gives 0x12, which is 18. Empty text or text that does not start with a hexadecimal digit gives
  // 0.
  const struct {
    const char* text;
    int32_t value;
  } read[] = {{"zz", 0}, {"0a", 10}, {" Ff", 255}, {"1234", 0x12}, {"", 0}, {"g1", 0}, {"7", 7}};
  for (const auto& c : read) {
    mac->field(3)->setStringValue(c.text);
    EXPECT_EQ(mac->GetMacAddress(3), c.value) << c.text;
  }
  // The check is on the last field, so a loop that stopped early would show.
  mac->SetViewEnable(false);
  EXPECT_FALSE(mac->field(5)->isEnabled());
}

// A field not being edited shows its text from the start, whether the text
// came from code or the operator typed it and left; 200 points hold an
// address such as "recorder@example.com" whole.
TEST(BaseNSLimitText, AFieldNotBeingEditedShowsItsTextFromTheStart) {
  ControlsWindow env;
  BaseNSLimitText* field = BaseView_UI::AddSpecialEditToView({10, 10, 200, 30}, "", "", 0, &env.window);
  BaseNSLimitText* other = BaseView_UI::AddSpecialEditToView({10, 50, 200, 30}, "", "", 0, &env.window);
  const QString address = "recorder@example.com";
  field->setText(address);
  // The style gets the field's own state and size, so the rectangle it returns is the room left
  // for text inside the frame.
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->rect();
  const QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  EXPECT_LE(field->fontMetrics().horizontalAdvance(address), room.width() - 4) << "room " << room.width();
  EXPECT_EQ(field->cursorPosition(), 0);
  const QString longer = address + address;
  field->setText(longer);
  EXPECT_EQ(field->cursorPosition(), 0) << "a long text shows its start";
  // A widget has focus only in an active window, so without this wait the move to the other field
  // would not count as leaving this one.
  env.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&env.window));
  field->setFocus();
  // The cursor goes to the end before typing, so a position of 0 at the close can only come from
  // leaving the field.
  field->end(false);
  QTest::keyClicks(field, "x");
  other->setFocus();
  EXPECT_FALSE(field->hasFocus());
  EXPECT_EQ(field->cursorPosition(), 0) << "left by the operator, the field shows its start again";
}
