/*
 * Wraps the caller's callback in a check of owner and stillMeant, then hands it to the injected
 * presenter or to a real file dialog. The check runs when the answer arrives, not when the panel
 * opens. The dialog answers with one path string, empty for a cancel.
 */
#include "platform/SavePanel.h"

#include <QFileDialog>
#include <QLoggingCategory>

namespace platform {

Q_LOGGING_CATEGORY(lcSavePanel, "cms.platform.savepanel", QtWarningMsg)

namespace {

SavePanel::Presenter& injectedPresenter() {
  static SavePanel::Presenter presenter;
  return presenter;
}

void openDialog(QWidget* owner, const SavePanel::Request& request, std::function<void(const QString&)> done) {
  auto* dialog = new QFileDialog(owner ? owner->window() : nullptr, request.title, request.directory);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  if (!request.nameFilters.isEmpty()) dialog->setNameFilters(request.nameFilters);
  if (!request.fileName.isEmpty()) dialog->selectFile(request.fileName);
  if (!request.selectedFilter.isEmpty()) dialog->selectNameFilter(request.selectedFilter);
  // Both connections below copy the lambda, so the callback sits behind a shared pointer; emptying
  // it through one copy silences the other.
  auto shared = std::make_shared<std::function<void(const QString&)>>(std::move(done));
  // Exactly one of the two signals ends the dialog; the first one answers.
  auto answer = [shared](const QString& path) {
    if (!*shared) return;
    // Taken out before the call, so a signal raised while the callback runs finds nothing to
    // report.
    auto report = std::move(*shared);
    *shared = nullptr;
    report(path);
  };
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, answer);
  QObject::connect(dialog, &QDialog::rejected, dialog, [answer] { answer(QString()); });
  dialog->open();
}

}  // namespace

void SavePanel::begin(QWidget* owner, const Request& request, std::function<void(const QString&)> onChosen,
                      std::function<bool()> stillMeant) {
  // Follows the owner without keeping it alive and turns null when it is destroyed; an owner that
  // is null from the start therefore also drops the answer.
  QPointer<QWidget> guard(owner);
  auto done = [guard, onChosen = std::move(onChosen), stillMeant = std::move(stillMeant)](const QString& path) {
    if (!guard || (stillMeant && !stillMeant())) {
      qCDebug(lcSavePanel) << "save panel answer dropped: its view or subject is gone";
      return;
    }
    onChosen(path);
  };
  if (injectedPresenter()) injectedPresenter()(request, std::move(done));
  else openDialog(owner, request, std::move(done));
}

void SavePanel::setPresenter(Presenter presenter) { injectedPresenter() = std::move(presenter); }

}  // namespace platform
