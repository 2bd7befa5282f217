/*
 * Replaces Qt's process-wide message handler while a capture lives, stores lines of "cms."
 * categories and passes other messages to the handler found before. A Qt handler is a plain
 * function without an object, so the lines and the old handler are function statics. Captures must
 * therefore not overlap: a second one would take collect() as its predecessor and forward to
 * itself.
 */
#include "LogCapture.h"

#include <QLoggingCategory>
#include <QtGlobal>
#include <cstring>

namespace {
QStringList& captured() {
  static QStringList lines;
  return lines;
}
QtMessageHandler& previous() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (context.category && std::strncmp(context.category, "cms.", 4) == 0) {
    captured().append(QString::fromUtf8(context.category) + ": " + message);
    return;
  }
  if (previous()) previous()(type, context, message);
}
}  // namespace

LogCapture::LogCapture(Level level) : m_level(level) {
  captured().clear();
  previous() = qInstallMessageHandler(collect);
  // The client's categories print warnings only unless a rule turns more on.
  QLoggingCategory::setFilterRules(m_level == WithDebug ? QStringLiteral("cms.*.info=true\ncms.*.debug=true")
                                                        : QStringLiteral("cms.*.info=true"));
}

LogCapture::~LogCapture() {
  // An empty rule text drops the rules set in the constructor.
  QLoggingCategory::setFilterRules(QString());
  qInstallMessageHandler(previous());
}

const QStringList& LogCapture::lines() const { return captured(); }

void LogCapture::clear() { captured().clear(); }
