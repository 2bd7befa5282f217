/*
 * Keeps a list of handlers under names and runs those whose name is posted. post hands the work to
 * the application's thread when called from another one; deliver then calls the handlers by id.
 * Nothing locks the list, so observers are to be added and removed on the main thread.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::instance() {
  static NotificationCenter held;
  return held;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QString& name, QObject* context,
                                                               std::function<void()> handler) {
  prune();
  const ObserverId id = m_nextId++;
  // A QPointer whose object has died reads null, just like one that was given none; hasContext
  // tells the two apart.
  m_observers.push_back({id, name, context != nullptr, QPointer<QObject>(context), std::move(handler)});
  return id;
}

void NotificationCenter::removeObserver(ObserverId id) {
  m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                   [id](const Observer& o) { return o.id == id; }),
                    m_observers.end());
}

void NotificationCenter::removeObservers(const QObject* context) {
  // Given null, this drops observers whose context has died and keeps those added without one.
  m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                   [context](const Observer& o) { return o.hasContext && o.context == context; }),
                    m_observers.end());
}

void NotificationCenter::post(const QString& name) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is no thread to queue to, so delivery runs on the
  // caller's.
  if (app && QThread::currentThread() != app->thread()) {
    QMetaObject::invokeMethod(app, [name] { NotificationCenter::instance().deliver(name); }, Qt::QueuedConnection);
    return;
  }
  deliver(name);
}

void NotificationCenter::deliver(const QString& name) {
  // Handlers may add or remove observers, which moves the vector's elements, so the ids are
  // collected first and looked up again before each call. An observer added meanwhile waits for
  // the next post.
  std::vector<ObserverId> ids;
  for (const Observer& o : m_observers) {
    if (o.name == name) ids.push_back(o.id);
  }
  for (ObserverId id : ids) {
    const Observer* observer = find(id);
    if (!observer || (observer->hasContext && !observer->context)) continue;
    const std::function<void()> handler = observer->handler;  // the handler may remove itself
    handler();
  }
  prune();
}

const NotificationCenter::Observer* NotificationCenter::find(ObserverId id) const {
  for (const Observer& o : m_observers) {
    if (o.id == id) return &o;
  }
  return nullptr;
}

void NotificationCenter::prune() {
  m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                   [](const Observer& o) { return o.hasContext && !o.context; }),
                    m_observers.end());
}

}  // namespace platform
