// The HR and payroll reports: one screen for the ten kinds the server computes as tables, with the
// month, year, section, employee and sort in the bar and further criteria in the options sheet; the
// personal report adds the cards file and the employee import, the payroll report the payslips and the
// payroll rates.
#pragma once

#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingUI/framework/ReportController.h"
#include "employees/Records.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class EmployeeReportController : public ReportController {
    Q_OBJECT

public:
    // Without options a payroll report starts on the working day's month.
    EmployeeReportController(std::shared_ptr<kit::CompanyBooks> books,
                             Components::Schemas::EmployeeReport report,
                             std::optional<kit::EmployeeReportOptions> options = std::nullopt,
                             QWidget *parent = nullptr);

    const Components::Schemas::EmployeeReport report;
    kit::EmployeeReportOptions options;
    std::optional<Components::Schemas::TableView> table;
    QList<Components::Schemas::SectionView> sections;
    Grid shown;
    QLineEdit *const yearField;
    QComboBox *const month;
    QComboBox *const person;
    QComboBox *const section;
    QComboBox *const sort;
    QLabel *const more;

    // The kind's sort choices, in the order the sort choice offers them.
    static QList<Components::Schemas::EmployeeReportSort>
    sortChoices(Components::Schemas::EmployeeReport report);
    // The year as typed: Latin or Arabic digits, blanks around, an optional sign, 1900 to 2200; none for a
    // blank field. Anything else is refused ("employee.monthInvalid").
    static std::optional<qint64> typedYear(const QString &text);

    // Shows a table the server sent: its rows carry no texts, the grid formats those it shows.
    void showReply(Components::Schemas::TableView reply);
    // Writes the options into the bar, and reads the bar back into them.
    void showOptions();
    void readOptions();
    // The link of the selected row: none for the totals row and for rows without one.
    std::optional<Components::Schemas::RowLink> selectedLink() const;
    void openSelectedRow();

    QCoro::Task<void> showPayslips(std::optional<QString> of);
    QCoro::Task<void> editPayrollRates();
    QCoro::Task<void> importEmployees();

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QLineEdit *> inputFields() override { return {yearField}; }
    Grid &grid() override { return shown; }
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<kit::TypedFile> typedFile(Components::Schemas::ReportFormat format) override;
    bool usesFromDate() const override { return false; }
    CommandList moreCommands() override;
    bool showsDateFields() const override { return false; }
    bool showsBranches() const override { return false; }
    void search() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadSections();
    QCoro::Task<void> loadOptions();
    QCoro::Task<void> payslipsJob(qint64 year, qint64 month, std::optional<QString> of);
};

} // namespace ui
