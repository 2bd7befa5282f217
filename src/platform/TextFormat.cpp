#include "platform/TextFormat.h"

namespace platform {

namespace {

QString integerText(const QVariant& arg) {
  bool ok = false;
  const qlonglong value = arg.toLongLong(&ok);
  return QString::number(ok ? value : 0);
}

}  // namespace

QString TextFormat::fill(const QString& format, std::initializer_list<QVariant> args) {
  QString result;
  result.reserve(format.size() + 16);
  auto next = args.begin();
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    const QChar marker = i + 1 < format.size() ? format[i + 1] : QChar();
    if (c != u'%') {
      result += c;
    } else if (marker == u'%') {
      result += u'%';
      ++i;
    } else if ((marker == u'd' || marker == u'@') && next != args.end()) {
      result += marker == u'd' ? integerText(*next) : next->toString();
      ++next;
      ++i;
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace platform
