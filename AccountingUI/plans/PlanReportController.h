// The instalment plans report in its four kinds (customer plans, instalments due, loans, loan payments):
// the server's table for the kind and the options, the options sheet, the plans file and the import.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/ReportController.h"
#include "plans/Records.h"
#include "records/Tables.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class PlanReportController : public ReportController {
    Q_OBJECT

public:
    PlanReportController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::PlanReport report,
                         kit::PlanReportOptions options, QWidget *parent = nullptr);

    const Components::Schemas::PlanReport report;
    kit::PlanReportOptions options;
    std::optional<Components::Schemas::TableView> table;
    Grid shown;
    QLineEdit *const name;
    QCheckBox *const finished;
    QComboBox *const sort;
    QLabel *const more;

    // The plan kind of the plans file and the import.
    Components::Schemas::PlanKind planKind() const;
    bool showsFinished() const;
    // The grid's columns and rows of a server table.
    static QList<Grid::Column> columnsOf(const Components::Schemas::TableView &table);
    static QList<Grid::Row> rowsOf(const Components::Schemas::TableView &table);

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    ScreenController *freshCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QLineEdit *> inputFields() override { return {name}; }
    Grid &grid() override { return shown; }
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    bool usesFromDate() const override { return false; }
    bool showsDateFields() const override { return false; }
    bool showsBranches() const override { return false; }
    CommandList moreCommands() override;
    // The options sheet.
    void search() override;

    void readBar();
    void showOptions();
    void openDue();
    QCoro::Task<void> importPlans();
    void openRow(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
};

} // namespace ui
