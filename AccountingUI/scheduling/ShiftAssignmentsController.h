// Which employee works which shift over which period: the list, with the period sheet for one assignment.
#pragma once

#include "AccountingUI/scheduling/ScheduleList.h"
#include "scheduling/Records.h"

namespace ui {

class ShiftAssignmentsController : public ScheduleList<Components::Schemas::AssignmentView> {
    Q_OBJECT

public:
    explicit ShiftAssignmentsController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    static QList<Grid::Column> assignmentColumns();

    // The employees and shifts offered in the sheet, as last loaded.
    QList<Components::Schemas::SchedulePerson> people;
    QList<Components::Schemas::WorkShiftView> shifts;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    QCoro::Task<QList<Components::Schemas::AssignmentView>> load() override;
    Grid::Row gridRow(const Components::Schemas::AssignmentView &assignment) const override;
    void open(const std::optional<Components::Schemas::AssignmentView> &assignment) override;

protected:
    QCoro::Task<void> remove(Components::Schemas::AssignmentView assignment) override;
};

} // namespace ui
