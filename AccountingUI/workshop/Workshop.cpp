/*
 * Holds what the workshop's cards share: turning a browsing direction into the server's step,
 * opening a report, and building titles, yes/no choices and fields.
 */
#include "AccountingUI/workshop/Workshop.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/workshop/MaintenanceReportController.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

S::MaintenanceStep maintenanceStep(CardBase::Direction direction) {
    return stepFor<S::MaintenanceStep>(direction);
}

void showMaintenanceReport(ScreenController *from, const std::shared_ptr<kit::CompanyBooks> &books,
                           S::MaintenanceReport kind) {
    // Without an app or open books the call quietly does nothing.
    if (!from->app || !from->app->openBooks())
        return;
    // An open report of the same kind is brought forward instead of opening a second one; a report
    // of another kind does not count.
    if (from->app->bringForward([kind](const ScreenController *screen) {
            const auto *report = qobject_cast<const MaintenanceReportController *>(screen);
            return report && report->report == kind;
        }))
        return;
    from->app->push(new MaintenanceReportController(books, kind));
}

QList<CardField::Entry> yesNoEntries(bool withNone) {
    QList<CardField::Entry> entries;
    // The empty entry comes first and lets the choice be left unanswered.
    if (withNone)
        entries.append({QString(), QString()});
    entries.append({u"no"_s, kit::text(u"maintenance.no"_s)});
    entries.append({u"yes"_s, kit::text(u"maintenance.yes"_s)});
    return entries;
}

QString numberedTitle(const QString &key, std::optional<qint32> number) {
    const QString title = kit::text(key);
    // With a number 12 the title ends in " 12"; without one it stands alone.
    return number ? title + u' ' + QString::number(*number) : title;
}

FieldRef makeField(const QString &label, CardField::Kind kind, CardField::Getter get, CardField::Setter set) {
    return std::make_shared<CardField>(label, std::move(kind), std::move(get), std::move(set));
}

FieldRef fixedField(const QString &label, std::function<QString()> shown) {
    // The setter throws its value away, so the field can only show what the function returns.
    return makeField(
        label, CardField::Kind::fixed, [shown] { return std::optional(shown()); },
        [](std::optional<QString>) {});
}

} // namespace ui
