// Texts the work schedule screens build from the server's words and people.
#pragma once

#include "AccountingKit/Texts.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace ui {

// The text of "schedule." and the word (a day digit, a kind of day); the word itself when the tables lack it.
QString scheduleWord(const kit::Texts &t, QStringView word);
inline QString scheduleWord(const kit::Texts &t, QChar digit) {
    return scheduleWord(t, QStringView(&digit, 1));
}

// A day the server sent as ISO text, as the tables show days; empty when absent or no day.
QString scheduleDay(const std::optional<QString> &iso);

// An employee as the schedule shows one: the code, two spaces, the name in the interface language.
QString schedulePerson(const kit::Texts &t, const QString &code, const QString &nameAr,
                       const std::optional<QString> &nameEn);

} // namespace ui
