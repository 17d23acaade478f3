// How much of each item to reorder: the quantity sold over a past period of 1, 3, 6 or 12 months times the
// periods wanted, less what is available, never below zero. The quantities can be corrected in the grid,
// the suggestion is totalled at purchase and sale prices, rendered by the server as the reorder file, and
// turned into a new supplier order.
#pragma once

#include "AccountingKit/drafts/OrderDraft.h"
#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/StockOptionsView.h"
#include "items/Records.h"
#include "stockreports/Records.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class OrderBySalesController : public ReportController {
    Q_OBJECT

public:
    OrderBySalesController(std::shared_ptr<kit::CompanyBooks> books, std::optional<kit::StockOptions> options,
                           int months, const QString &wanted, kit::ReportFilter filter,
                           std::optional<StockChoices> handed = std::nullopt, QWidget *parent = nullptr);

    kit::StockOptions options;
    int months = 1;
    QList<Components::Schemas::StockRow> rows;
    QList<kit::Decimal> required;         // one per row
    std::optional<kit::Day::Period> days; // the period of the last load
    QLineEdit *const textField;
    QLineEdit *const wantedField;
    QComboBox *const store;
    QComboBox *const showChoice;
    QComboBox *const sort;
    QComboBox *const period;
    QLabel *const more;
    TotalPair count;
    TotalPair purchase;
    TotalPair sale;
    QList<Components::Schemas::StoreInfo> stores;
    QList<Components::Schemas::ItemListInfo> lists;
    bool listsArrived = false;
    Grid table;

    // What a row asks for: sold times the periods wanted less available, rounded, never below zero.
    static kit::Decimal requiredOf(const Components::Schemas::StockRow &row, const kit::Decimal &wanted);
    // The `months` months that end on `today`.
    static kit::Day::Period periodEnding(const kit::Day &today, int months);

    StockBar bar() const;
    void showOptions();
    void readOptions();
    void showRows();
    void showTotals();
    std::optional<QString> requiredTyped(int row, const QString &typed);
    // The reorder file's order; "client.nothingRequired" before a load.
    Components::Schemas::OrderBySales order() const;
    // The supplier order of the rows with a quantity to order; none when there is none.
    std::optional<kit::OrderDraft> orderDraft() const;
    void makeOrder();
    bool hasSelectedRow() const;
    // Takes an edit in progress before a file or the order is made, the keys kept in its cell.
    void endEditing();

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override { return {textField, wantedField}; }
    Grid &grid() override { return table; }
    QList<QWidget *> totalsViews() override { return totalViews({count, purchase, sale}); }
    bool showsDateFields() const override { return false; }
    bool showsBranches() const override { return false; }
    bool checkFilterField(QLineEdit *field) override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    void search() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadLists(std::optional<StockChoices> handed);
};

} // namespace ui
