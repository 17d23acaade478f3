// The workshop's reports in their four kinds (job cards, workshop customers, service sheets, recalls): the
// server's table for a period, a search text and, for job cards and service sheets, the open ones only; a
// row opens its record. The customers kind also exports every customer and imports them.
#pragma once

#include "AccountingKit/works/WorksOptions.h"
#include "AccountingUI/framework/TableReport.h"
#include "workshop/Records.h"

class QCheckBox;

namespace ui {

class MaintenanceReportController : public TableReportController {
    Q_OBJECT

public:
    MaintenanceReportController(std::shared_ptr<kit::CompanyBooks> books,
                                Components::Schemas::MaintenanceReport report, QWidget *parent = nullptr);

    const Components::Schemas::MaintenanceReport report;
    QLineEdit *const text;
    QCheckBox *const open;
    DateField *const first;
    DateField *const last;

    // The options as the controls hold them; the controls a kind does not show keep their first state.
    kit::MaintenanceOptions readOptions() const;
    bool mayImport() const;

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    ScreenController *freshCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QLineEdit *> inputFields() override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<kit::TypedFile> typedFile(Components::Schemas::ReportFormat format) override;
    bool usesFromDate() const override { return false; }
    bool showsDateFields() const override { return false; }
    bool showsBranches() const override { return false; }
    CommandList moreCommands() override;
    void search() override;
    QLineEdit *firstField() override { return text; }

    QCoro::Task<void> importCustomers();

private:
    MaintenanceReportController *copyControls();
};

} // namespace ui
