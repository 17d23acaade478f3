// The company's work holidays: the list, and the sheet that adds or changes one holiday.
#pragma once

#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/scheduling/ScheduleList.h"
#include "scheduling/Records.h"

class QLineEdit;

namespace ui {

class DateField;

class WorkHolidaysController : public ScheduleList<Components::Schemas::WorkHolidayView> {
    Q_OBJECT

public:
    explicit WorkHolidaysController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    static QList<Grid::Column> holidayColumns();

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    QCoro::Task<QList<Components::Schemas::WorkHolidayView>> load() override;
    Grid::Row gridRow(const Components::Schemas::WorkHolidayView &holiday) const override;
    void open(const std::optional<Components::Schemas::WorkHolidayView> &holiday) override;

protected:
    QCoro::Task<void> remove(Components::Schemas::WorkHolidayView holiday) override;
};

// The sheet of one holiday: its name and its day.
class HolidayForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(QString name, kit::Day day)>;

    HolidayForm(QWidget *parent, QString name, kit::Day day, Save save, std::function<void()> cancel);

    QLineEdit *const name;
    DateField *const date;

private:
    QCoro::Task<void> submit();

    Save saving;
};

} // namespace ui
