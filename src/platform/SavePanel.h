#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform {

// The save panel: a file dialog of our own (not the desktop's), modal to the
// client's window, opened with open() so that no event loop runs inside; begin()
// returns at once and the chosen path (empty when cancelled) reaches the
// callback later, unless the owner is gone or stillMeant() says no.
class SavePanel {
 public:
  struct Request {
    QString title;
    QString directory;
    QString fileName;
    QStringList nameFilters;
    // The filter shown first (one of nameFilters); empty: the first.
    QString selectedFilter;
  };
  using Presenter = std::function<void(const Request&, std::function<void(const QString&)>)>;

  static void begin(QWidget* owner, const Request& request, std::function<void(const QString& path)> onChosen,
                    std::function<bool()> stillMeant = {});
  // Replaces the dialog (tests read the request and answer it); an empty
  // presenter restores the dialog.
  static void setPresenter(Presenter presenter);
};

}  // namespace platform
