#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace platform {

// Named notifications inside the application, delivered on the main thread
// in the order observers were added. An observer tied to a context object
// goes away with it; observers may be added or removed while a
// notification is being delivered (a removed one is not called again).
class NotificationCenter {
 public:
  // The login succeeded: the main view opens the live page.
  static constexpr char kShowLiveMessage[] = "_MODLE_SHOW_LIVE_MESSAGE_";
  // The login view reset the account: the main view drops every device.
  static constexpr char kResetAccount[] = "RESET_ACOUNT";
  // The application is about to close.
  static constexpr char kApplicationWillClose[] = "_APPLICATION_WILL_CLOSE_";

  using ObserverId = int;

  static NotificationCenter& instance();

  // The handler runs for each post of name while context (if given) lives.
  ObserverId addObserver(const QString& name, QObject* context, std::function<void()> handler);
  void removeObserver(ObserverId id);
  void removeObservers(const QObject* context);
  // Delivers at once on the main thread; from another thread the delivery is
  // queued to the main thread.
  void post(const QString& name);

 private:
  struct Observer {
    ObserverId id;
    QString name;
    bool hasContext;
    QPointer<QObject> context;
    std::function<void()> handler;
  };
  void deliver(const QString& name);
  const Observer* find(ObserverId id) const;
  void prune();

  ObserverId m_nextId = 1;
  std::vector<Observer> m_observers;
};

}  // namespace platform
