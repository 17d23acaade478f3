// The work schedule roster: one read-only row per employee and day over a period, every employee or one,
// chosen in the period sheet.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/cards/ListController.h"
#include "scheduling/Records.h"

namespace ui {

class ScheduleRosterController : public ListController<Components::Schemas::RosterDay> {
    Q_OBJECT

public:
    // The server answers a row per employee and day: a period is at most a leap year long.
    static constexpr qint64 mostDays = 366;

    // On the week from the books' working day, for every employee.
    explicit ScheduleRosterController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    static QList<Grid::Column> rosterColumns();

    kit::Day start;
    kit::Day end;
    std::optional<QString> employee; // none: every employee
    QList<Components::Schemas::SchedulePerson> people;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    bool mayEdit() const override { return false; }
    // "search", then the list's commands without new and edit.
    CommandList commands() override;
    QCoro::Task<QList<Components::Schemas::RosterDay>> load() override;
    bool servesCells() const override { return true; }
    QString cellText(const Components::Schemas::RosterDay &day, int column) const override;
    QString identity(const Components::Schemas::RosterDay &day) const override;

    // The period sheet; its save takes the period and employee and reloads.
    void choosePeriod();
};

} // namespace ui
