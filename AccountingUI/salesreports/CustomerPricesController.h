// The special prices of one customer: item code by item code, the price it pays and its discount beside the
// item's ordinary sale price, edited by a user who manages sales and read-only for others, saved whole,
// imported from a spreadsheet or CSV file the server reads, and rendered by the server as a file.
#pragma once

#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/framework/LineList.h"
#include "AccountingUI/framework/SavedLines.h"
#include "accounts/Records.h"
#include "orders/Records.h"

#include <QByteArray>
#include <QUuid>

#include <optional>

namespace ui {

// One item code's price as the screen edits it.
struct CustomerPriceLine {
    QUuid id = QUuid::createUuid();
    std::optional<QString> itemId; // none on a blank line, which is never saved
    QString code;
    QString name;
    std::optional<QString> nameEn;
    kit::Decimal price;
    kit::Decimal sale;
    kit::Discount discount;
    bool operator==(const CustomerPriceLine &) const = default;

    static CustomerPriceLine from(const Components::Schemas::CustomerPriceView &price);
    // A freshly picked item: its ordinary retail sale price, no discount.
    static CustomerPriceLine from(const Components::Schemas::ItemView &item, const QString &code);
};

class CustomerPricesController : public LineListController<CustomerPriceLine, SavedLinesController> {
    Q_OBJECT

public:
    using Line = CustomerPriceLine;

    CustomerPricesController(std::shared_ptr<kit::CompanyBooks> books,
                             Components::Schemas::AccountInfo account, ItemFinder *finder = nullptr,
                             QWidget *parent = nullptr);

    const Components::Schemas::AccountInfo account;

    // What a save sends: one price per line with an item, in line order.
    QList<Components::Schemas::CustomerPriceInput> inputs() const;
    // The file's prices merged into the lines: a price of an item and code already listed replaces its line
    // where it stands, a new one goes at the end, then one blank line.
    void merge(const QList<Components::Schemas::CustomerPriceView> &prices);

    QString screenTitle() const override;
    QString unsavedQuestion() const override;
    ScreenController *freshCopy() override;
    CommandList commands() override;

    QList<LineColumn> columns() const override;
    QList<LineColumn> editableColumns() const override;
    QString headerKey(LineColumn column) const override;
    QCoro::Task<void> enter(Components::Schemas::ItemView item, QString typed, QUuid line) override;
    void setValue(const QString &typed, LineColumn column, int row) override;

protected:
    QString cellText(const Line &line, LineColumn column) const override;
    QCoro::Task<void> loading() override;
    Job saving() override;
    // The import (CustomerPriceImport.cpp): the file's prices merged unless it has rejected rows.
    QCoro::Task<void> readFile(QByteArray bytes) override;

private:
    QCoro::Task<void> sending();
};

} // namespace ui
