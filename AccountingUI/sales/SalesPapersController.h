// The saved papers of one kind (sales routes, exchanges or sale-button pages) as the server lists them,
// narrowed by a search text and, for exchanges, a first and a last day; a row opens its card.
#pragma once

#include "AccountingUI/framework/TableReport.h"
#include "salespapers/Records.h"

namespace ui {

class SalesPapersController : public TableReportController {
    Q_OBJECT

public:
    SalesPapersController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::SalesPaper paper,
                          QWidget *parent = nullptr);

    const Components::Schemas::SalesPaper paper;
    QLineEdit *const text;
    DateField *const first;
    DateField *const last;

    // The title of the paper's card and report.
    static QString titleKey(Components::Schemas::SalesPaper paper);

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    ScreenController *freshCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QLineEdit *> inputFields() override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    bool usesFromDate() const override { return false; }
    bool showsDateFields() const override { return false; }
    bool showsBranches() const override { return false; }
    CommandList moreCommands() override { return {}; }
    void search() override;
    QLineEdit *firstField() override { return text; }

private:
    SalesPapersController *copyControls();
    bool hasDays() const { return paper == Components::Schemas::SalesPaper::exchanges; }
};

} // namespace ui
