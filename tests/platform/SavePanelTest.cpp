/*
 * Tests the save dialog in two ways: first with the real Qt dialog, which the test finds among the
 * top-level widgets and answers itself, then with a presenter in its place that keeps the answer
 * callback for later. In both, begin returns before the answer comes. The presenter is shared by
 * the whole process, so the test that sets it must clear it.
 */
#include "platform/SavePanel.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <gtest/gtest.h>

#include "TestEnvironment.h"

using platform::SavePanel;

namespace {
// An answered dialog may still exist, hidden, until its deferred deletion runs, so only a visible
// one counts as open. Null means there is none.
QFileDialog* openDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
  }
  return nullptr;
}
}  // namespace

TEST(SavePanel, OpensOurOwnDialogAndReportsThePathLater) {
  const QString dir = testenv::scratchDir("save");
  QWidget owner;
  owner.show();
  QStringList answers;
  SavePanel::begin(&owner, {"Copy", dir, "picture.tiff", {}, {}}, [&answers](const QString& path) { answers << path; });
  QFileDialog* dialog = openDialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(answers.isEmpty()) << "begin returns before an answer";
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_NE(dialog->windowModality(), Qt::NonModal);
  dialog->selectFile(dir + "/chosen.tiff");
  // QFileDialog declares accept() protected. The cast reaches the public one of QDialog, and the
  // virtual call still runs the file dialog's own override.
  static_cast<QDialog*>(dialog)->accept();
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0], dir + "/chosen.tiff");

  // The choices the request offers, the one it names shown first, the name kept.
  const QStringList filters{"PNG picture (*.png)", "TIFF picture (*.tiff *.tif)", "All files (*)"};
  SavePanel::begin(&owner, {"Copy", dir, "picture.tiff", filters, filters[1]},
                   [&answers](const QString& path) { answers << path; });
  ASSERT_TRUE(openDialog());
  EXPECT_EQ(openDialog()->nameFilters(), filters);
  EXPECT_EQ(openDialog()->selectedNameFilter(), filters[1]);
  EXPECT_EQ(openDialog()->selectedFiles().value(0), dir + "/picture.tiff");
  openDialog()->reject();
  ASSERT_EQ(answers.size(), 2);

  SavePanel::begin(&owner, {"Copy", dir, "", {}, {}}, [&answers](const QString& path) { answers << path; });
  ASSERT_TRUE(openDialog());
  openDialog()->reject();
  ASSERT_EQ(answers.size(), 3);
  EXPECT_TRUE(answers[2].isEmpty()) << "cancel gives an empty path";
  // No event loop runs in this test, so deferred deletions are carried out here, while the owner
  // still exists.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SavePanel, AnswerIsDroppedWhenTheOwnerIsGone) {
  std::function<void(const QString&)> answer;
  SavePanel::setPresenter([&answer](const SavePanel::Request&, std::function<void(const QString&)> done) { answer = done; });
  auto owner = std::make_unique<QWidget>();
  int calls = 0;
  SavePanel::begin(owner.get(), {}, [&calls](const QString&) { ++calls; });
  owner.reset();
  ASSERT_TRUE(answer);
  // The kept callback can still be called after its owner is destroyed, but it must not reach the
  // caller's function, so the count stays 0.
  answer("/somewhere");
  EXPECT_EQ(calls, 0);
  // The presenter holds a reference to the local variable above and must not stay installed once
  // the test returns.
  SavePanel::setPresenter({});
}
