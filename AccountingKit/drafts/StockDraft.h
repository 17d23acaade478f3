// The editable stock voucher: stock in and out, transfers between two stores, counts and disposals.
// Line amounts round to 3 decimals, halves away from zero; the voucher's sums add them unrounded.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "accounts/Records.h"
#include "items/Records.h"
#include "records/Invoicing.h"
#include "salesreports/Records.h"
#include "stock/Records.h"
#include "stockreports/Records.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

struct InvoiceDraft;
struct OrderDraft;

struct StockDraft {
    struct Line {
        QUuid id = QUuid::createUuid();
        std::optional<QString> itemId; // none marks an empty line
        QString code;
        QString name;
        std::optional<QString> nameEn;
        QString unit;
        Decimal quantity; // on a counted line: counted less bonus less on hand
        Decimal bonus;
        std::optional<Decimal> actual; // the counted quantity
        std::optional<Decimal> onHand; // what the books held when it was counted
        Decimal cost;
        Decimal sale;
        Decimal taxPercent;
        std::optional<Decimal> pieces;

        Line() = default;
        // The item found for the code the user typed; `units` are the company's item list entries.
        Line(const Components::Schemas::ItemView &item, QStringView code,
             const QList<Components::Schemas::ItemListInfo> &units);
        explicit Line(const Components::Schemas::StockLineView &line);

        // Sets the counted quantity, and the quantity moved from it.
        void count(std::optional<Decimal> counted);
        bool isEmpty() const { return !itemId.has_value(); }
        Decimal costWithTax() const;
        bool operator==(const Line &) const = default;
    };

    Components::Schemas::StockVoucherKind kind{};
    std::optional<Day> date;
    std::optional<qint64> number;
    std::optional<Components::Schemas::StoreInfo> store; // a transfer's sending store
    std::optional<Components::Schemas::StoreInfo> toStore;
    std::optional<Components::Schemas::AccountInfo> party;
    std::optional<Components::Schemas::AccountInfo> salesman;
    std::optional<Components::Schemas::CostCentreInfo> costCentre;
    Components::Schemas::StockValuation valuation = Components::Schemas::StockValuation::purchase;
    std::optional<QString> orderId;
    std::optional<QString> invoiceId;
    QString notes;
    QList<Line> lines{Line()};
    QString requestId; // fixed for the draft's life

    StockDraft(Components::Schemas::StockVoucherKind kind, std::optional<Day> date,
               std::optional<Components::Schemas::StoreInfo> store);
    StockDraft(const Components::Schemas::StockVoucherView &view,
               const QList<Components::Schemas::StoreInfo> &stores,
               const QList<Components::Schemas::AccountInfo> &accounts,
               const QList<Components::Schemas::CostCentreInfo> &costCentres);
    // One line per listed row or good taken; none or more than a thousand is refused.
    StockDraft(const QList<Components::Schemas::StockRow> &rows, Components::Schemas::StockVoucherKind kind,
               std::optional<Day> date, std::optional<Components::Schemas::StoreInfo> store);
    StockDraft(const QList<Components::Schemas::ReportedGood> &goods,
               Components::Schemas::StockVoucherKind kind, std::optional<Day> date,
               std::optional<Components::Schemas::StoreInfo> store);

    Decimal total(const Line &line) const;
    // The tax on the line's amount, rounded to 3 decimals.
    Decimal tax(const Line &line) const;
    Decimal total() const;
    Decimal tax() const;
    Decimal quantity() const;
    Decimal bonus() const;
    bool isEmpty() const;
    std::optional<qsizetype> other(const Line &line) const;

    // The invoice a voucher of that kind becomes: a sale for stock out, a sale return for stock in.
    static std::optional<Components::Schemas::InvoiceKind>
    invoice(Components::Schemas::StockVoucherKind kind);
    // The invoice of the saved voucher `id`; none for transfers, counts and disposals.
    std::optional<InvoiceDraft> invoice(const QString &id, std::optional<Day> on) const;

    // The stock a movement report ends with, less what the document `without` (its type and id: ids of
    // different kinds of document may be the same) moved in the report's period: a saved count is
    // measured against the stock without its own movement.
    struct Document {
        QString type; // as the report names it ("stockCount")
        QString id;
    };
    static Decimal stockWithout(const Components::Schemas::MovementReport &report,
                                const std::optional<Document> &without);

    // The record the saving operations send; raises the first failed check as a ServerError and changes
    // nothing.
    Components::Schemas::StockVoucherInput input() const;

    bool operator==(const StockDraft &) const = default;
};

} // namespace kit
