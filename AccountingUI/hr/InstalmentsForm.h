// The sheet that asks how an advance is repaid: the number of months and the day of the first payment.
// It checks both and hands them back; the card does the splitting.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"
#include "employees/Records.h"

class QLineEdit;

namespace ui {

class DateField;

class InstalmentsForm : public FormSheet {
    Q_OBJECT

public:
    struct Plan {
        int months = 1;
        kit::Day first;
    };
    using Done = std::function<void(std::optional<Plan>)>;

    InstalmentsForm(QWidget *parent, std::optional<kit::Day> first, Done done);

    QLineEdit *const count;
    DateField *const first;

    // 1 to 120 months ("employee.numberInvalid"), then a day ("client.dateInvalid").
    Plan checked() const;

    // The amount over the months, one a month from the first day: every part the amount divided by the
    // months and cut down to three decimals, the last the rest, so that the parts add up to the amount and
    // none is below zero.
    static QList<Components::Schemas::Instalment> split(const std::optional<QString> &amount, int months,
                                                        const kit::Day &first);

private:
    QCoro::Task<void> submit();
    Done answer;
};

} // namespace ui
