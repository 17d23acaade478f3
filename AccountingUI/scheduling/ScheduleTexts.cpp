/*
 * Turns schedule words, ISO days and people into display text, falling back to the raw word or an
 * empty string.
 */
#include "AccountingUI/scheduling/ScheduleTexts.h"

#include "AccountingKit/Formats.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

QString scheduleWord(const kit::Texts &t, QStringView word) {
    QString key = u"schedule."_s;
    key += word;
    // The word "5" is looked up as "schedule.5"; without such a text, "5" itself is shown.
    return t.find(key).value_or(word.toString());
}

QString scheduleDay(const std::optional<QString> &iso) {
    const std::optional<kit::Day> day = iso ? kit::Day::fromIso(*iso) : std::nullopt;
    return day ? day->shown() : QString();
}

QString schedulePerson(const kit::Texts &t, const QString &code, const QString &nameAr,
                       const std::optional<QString> &nameEn) {
    return code + u"  "_s + t.name(nameAr, nameEn);
}

} // namespace ui
