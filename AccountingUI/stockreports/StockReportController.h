// The stock report in one of three layouts: the items with their prices and stock, the stock as of a day
// and the movements over a period. The bar edits the text, store, shown items and order; the search command
// opens every option. A row opens its item's movement; commands open the item's card, turn the whole report
// into a stock voucher or an invoice, or change one field of all its items.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/StockOptionsView.h"
#include "items/Records.h"
#include "records/Invoicing.h"
#include "stock/Records.h"
#include "stockreports/Records.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kit {
struct InvoiceDraft;
struct StockDraft;
} // namespace kit

namespace ui {

class StockReportController : public ReportController {
    Q_OBJECT

public:
    StockReportController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::StockLayout layout,
                          kit::StockOptions options, kit::ReportFilter filter,
                          std::optional<StockChoices> handed = std::nullopt, QWidget *parent = nullptr);

    const Components::Schemas::StockLayout layout;
    kit::StockOptions options;
    std::optional<Components::Schemas::StockReport> report;
    QLineEdit *const textField;
    QComboBox *const store;
    QComboBox *const showChoice;
    QComboBox *const sort;
    QLabel *const more;
    TotalPair count;
    TotalPair quantity;
    TotalPair value;
    QList<Components::Schemas::StoreInfo> stores;
    QList<Components::Schemas::ItemListInfo> lists;
    bool listsArrived = false;
    Grid table;

    static QList<Grid::Column> columns(Components::Schemas::StockLayout layout);
    // A cell of a row as the layout shows it; formatted only when the grid asks for it.
    static QString cellText(const Components::Schemas::StockRow &row, Components::Schemas::StockLayout layout,
                            int column);
    // The reply in the grid and the totals line.
    void showReport(Components::Schemas::StockReport reply);

    StockBar bar() const;
    void showOptions();
    void readOptions();
    bool hasSelectedRow() const;
    void openItem();
    void openItemMovement();

    // The commands that act on the whole report (StockReportCommands.cpp).
    CommandList documentCommands();
    CommandList changeCommands();
    bool canMake(const QString &permission) const;
    bool mayChangeItems() const;
    // The store of a new document: strict documents take goods out of one definite store.
    std::optional<Components::Schemas::StoreInfo> documentStore(bool strict) const;
    kit::StockDraft stockDraft(Components::Schemas::StockVoucherKind kind) const;
    kit::InvoiceDraft invoiceDraft(Components::Schemas::InvoiceKind kind) const;
    void makeStockVoucher(Components::Schemas::StockVoucherKind kind);
    void makeInvoice(Components::Schemas::InvoiceKind kind);
    // Runs `make`, which makes a draft of the rows: false, with the refusal on the message line and a
    // beep, when it refuses.
    bool madeDraft(const std::function<void()> &make);
    void openItemsChange(Components::Schemas::ItemsChangeOf what);
    static QCoro::Task<void> saveItemsChange(QPointer<StockReportController> screen,
                                             std::shared_ptr<kit::CompanyBooks> books, QList<QString> itemIds,
                                             Components::Schemas::ItemsChangeOf what,
                                             std::optional<QString> entry, std::optional<kit::Decimal> value);

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return table; }
    QList<QWidget *> totalsViews() override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    bool showsDateFields() const override;
    bool usesFromDate() const override;
    bool showsBranches() const override { return false; }
    CommandList moreCommands() override;
    void search() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadLists(std::optional<StockChoices> handed);
    QCoro::Task<void> reloadAndFocus();
    std::optional<kit::Day> reportFrom() const;
    std::optional<kit::Day> reportTo() const;
};

} // namespace ui
