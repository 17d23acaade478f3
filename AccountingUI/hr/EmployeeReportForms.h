// The two sheets of the HR and payroll reports: the further criteria of a report, and the company's
// payroll rates.
#pragma once

#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingUI/framework/FormSheet.h"
#include "employees/Records.h"

#include <QMap>

class QComboBox;
class QLineEdit;

namespace ui {

class DateField;

// The criteria the report's bar does not show; which ones depends on the kind. It hands the edited
// options back through `done` (none when cancelled) and sends nothing itself.
class EmployeeReportOptionsView : public FormSheet {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<kit::EmployeeReportOptions>)>;

    EmployeeReportOptionsView(QWidget *parent, Components::Schemas::EmployeeReport report,
                              kit::EmployeeReportOptions options, Done done);

    const Components::Schemas::EmployeeReport report;
    const kit::EmployeeReportOptions started;
    QLineEdit *const name;
    DateField *from = nullptr; // none on the payroll sheet
    DateField *to = nullptr;
    QMap<QString, QLineEdit *> ranges; // "numberFrom", "numberTo", "amountFrom", "amountTo"
    QLineEdit *typeName = nullptr;
    QLineEdit *author = nullptr;
    QComboBox *gender = nullptr;
    QMap<QString, QLineEdit *> personal; // by text key

    // The options as typed: a bad number, amount or half-typed day is refused, the first in the sheet's
    // order.
    kit::EmployeeReportOptions edited() const;

private:
    QCoro::Task<void> submit();
    Done answer;
};

// The company's three payroll rates; a blank rate is saved as 0.
class PayrollRatesForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(Components::Schemas::PayrollRates)>;

    PayrollRatesForm(QWidget *parent, const Components::Schemas::PayrollRates &rates, Save save,
                     std::function<void()> cancel);

    static const QStringList &rateKeys();
    QList<QLineEdit *> inputs;

    // The rates in the server's form; a rate that is no amount is refused ("client.amountInvalid").
    Components::Schemas::PayrollRates edited() const;

private:
    QCoro::Task<void> submit();
    Save saving;
};

} // namespace ui
