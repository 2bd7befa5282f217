// The screen checks' text under a key: told where the screen shows a key
// over a text (or the text over the key), not where a dialog covers either.
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "ScreenChecks.h"
#include "platform/ViewFrame.h"
#include "ui/BaseView_UI.h"

TEST(ScreenChecks, ATextIsUnderAKeyOnlyWhereTheScreenShowsBoth) {
  const struct {
    const char* what;
    bool dialog;         // a dialog over the whole page
    bool textOnDialog;   // else on the page
    bool keyOnDialog;    // else on the page
    bool told;
  } cases[] = {
      {"both on the page", false, false, false, true},
      {"both on the dialog", true, true, true, true},
      {"both on the page the dialog covers", true, false, false, false},
      {"the dialog's key over the page's text", true, false, true, false},
      {"the dialog's text over the page's key", true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ControlsWindow env(400, 300);
    auto* page = env.add(new QWidget);
    platform::ViewFrame::setFrame(page, {0, 0, 400, 300});
    QWidget* dialog = nullptr;
    if (c.dialog) {
      dialog = env.add(new QWidget);
      platform::ViewFrame::setFrame(dialog, {0, 0, 400, 300});
      dialog->setAutoFillBackground(true);
    }
    BaseView_UI::AddLableToView({20, 20, 120, 28}, "Name", 0, c.textOnDialog ? dialog : page);
    BaseView_UI::AddButtonToView({20, 18, 90, 30}, "Add", nullptr, nullptr, 0, c.keyOnDialog ? dialog : page);
    for (QWidget* w : env.window.findChildren<QWidget*>()) w->show();
    const QStringList found = screencheck::cutTexts(&env.window).filter("text under a key");
    EXPECT_EQ(found.size(), c.told ? 1 : 0) << found.join("; ").toStdString();
  }
}
