// The company's work shifts: the list, and the sheet that creates or changes one shift.
#pragma once

#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/scheduling/ScheduleList.h"
#include "scheduling/Records.h"

#include <QList>

class QCheckBox;
class QLineEdit;

namespace ui {

class WorkShiftsController : public ScheduleList<Components::Schemas::WorkShiftView> {
    Q_OBJECT

public:
    explicit WorkShiftsController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    static QList<Grid::Column> shiftColumns();

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    QCoro::Task<QList<Components::Schemas::WorkShiftView>> load() override;
    Grid::Row gridRow(const Components::Schemas::WorkShiftView &shift) const override;
    void open(const std::optional<Components::Schemas::WorkShiftView> &shift) override;

protected:
    QCoro::Task<void> remove(Components::Schemas::WorkShiftView shift) override;
};

// The sheet of one shift: name, times, break minutes and the seven day switches.
class ShiftForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(Components::Schemas::WorkShiftInput)>;

    // A new shift when none is given.
    ShiftForm(QWidget *parent, const std::optional<Components::Schemas::WorkShiftView> &shift, Save save,
              std::function<void()> cancel);

    QLineEdit *const name;
    QLineEdit *const start;
    QLineEdit *const end;
    QLineEdit *const minutes;
    QList<QCheckBox *> daySwitches; // days 1 to 7

    // The work-day digits, in the order they were switched on after those the shift came with.
    const QString &days() const { return dayDigits; }
    // The shift as typed; break minutes that are no whole number are refused ("schedule.times").
    Components::Schemas::WorkShiftInput input() const;

private:
    void switched(QChar digit, bool on);
    QCoro::Task<void> submit();

    Save saving;
    QString dayDigits;
    qint32 version;
};

} // namespace ui
