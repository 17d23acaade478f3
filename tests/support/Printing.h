// Readable values in failed assertions.
#pragma once

#include "core/Coding.h"

#include <QByteArray>
#include <QString>

#include <ostream>

// GoogleTest finds these printers by argument-dependent lookup, so each must sit in the namespace
// of the type it prints, here the global one.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray &b, std::ostream *os) {
    *os << '"' << b.toStdString() << '"';
}

namespace Components::Schemas {
template <::api::Record T> void PrintTo(const T &record, std::ostream *os) {
    *os << ::api::encodeJson(record).toStdString();
}
} // namespace Components::Schemas
