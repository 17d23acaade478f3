// The offers of the company that match an item code and name, a quantity range and ranges of start and
// end days: listed, rendered by the server as a file, and extended all at once to a later end day.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "orders/Records.h"

#include <optional>

class QLineEdit;

namespace ui {

class OffersReportController : public ReportController {
    Q_OBJECT

public:
    OffersReportController(std::shared_ptr<kit::CompanyBooks> books, kit::ReportFilter filter,
                           QWidget *parent = nullptr);

    QList<Components::Schemas::OfferView> rows;
    QLineEdit *const codeField;
    QLineEdit *const nameField;
    QLineEdit *const quantityFrom;
    QLineEdit *const quantityTo;
    DateField *const startFrom;
    DateField *const startTo;
    DateField *const endFrom;
    DateField *const endTo;
    // The filter of the last load: what the file and the extension cover.
    kit::OfferFilter wanted;
    bool isShown = false;
    TotalPair count;
    Grid table;

    static Grid::Row gridRow(const Components::Schemas::OfferView &offer);
    // The bar as a filter; the fields passed their checks.
    kit::OfferFilter barFilter() const;
    bool hasSelectedRow() const;
    void openItem();
    // Reads the bar, then asks until which day the listed offers go.
    QCoro::Task<void> askExtension();
    QCoro::Task<void> extendChosen(std::optional<kit::Day> day);

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return table; }
    QList<QWidget *> totalsViews() override { return totalViews({count}); }
    bool showsDateFields() const override { return false; }
    bool showsBranches() const override { return false; }
    bool mayExport() const override { return !rows.isEmpty(); }
    bool checkFilterField(QLineEdit *field) override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    void search() override;
    CommandList moreCommands() override;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace ui
