// The sheet of an employee, a shift and a period: a shift assignment's, and without its shift picker the
// roster's choice of period and employee ("—" meaning every employee).
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"
#include "scheduling/Records.h"

#include <QList>

#include <optional>

class QComboBox;

namespace ui {

class DateField;

class SchedulePeriodForm : public FormSheet {
    Q_OBJECT

public:
    struct Chosen {
        std::optional<QString> employee;
        std::optional<QString> shift;
        kit::Day start;
        kit::Day end;
    };
    using Save = std::function<QCoro::Task<void>(Chosen)>;

    struct Setup {
        QString title{};
        // The text key of the confirm button: a search confirms with "Search".
        QString button = QStringLiteral("action.save");
        QList<Components::Schemas::SchedulePerson> people{};
        // None: the sheet has no shift picker.
        std::optional<QList<Components::Schemas::WorkShiftView>> shifts{};
        std::optional<QString> employee{};
        std::optional<QString> shift{};
        std::optional<kit::Day> start{};
        std::optional<kit::Day> end{};
        // The longest period taken, in days counted with both ends; none for no bound.
        std::optional<qint64> mostDays{};
    };

    SchedulePeriodForm(QWidget *parent, Setup setup, Save save, std::function<void()> cancel);

    QComboBox *const employee;
    QComboBox *const shift; // none without a shift picker
    DateField *const start;
    DateField *const end;

private:
    QCoro::Task<void> submit();

    Save saving;
    std::optional<qint64> mostDays;
};

// The days from one day to another, both counted.
qint64 daysCounted(const kit::Day &from, const kit::Day &to);

} // namespace ui
