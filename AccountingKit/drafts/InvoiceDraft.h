// The editable invoice: sales and purchase invoices and their returns, kept by the invoice screen (and by
// the order screen for its goods) as a plain value. Every figure is computed from the fields when asked
// for and never stored; amounts round to 3 decimals, halves away from zero, only where a figure says so.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/trade/QuantityPrices.h"
#include "accounts/Records.h"
#include "invoices/Records.h"
#include "items/Records.h"
#include "orders/Records.h"
#include "salesreports/Records.h"
#include "stockreports/Records.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

struct OrderDraft;
struct StockDraft;

// A discount: an amount, or a percentage of the base it applies to.
struct Discount {
    Decimal value;
    bool isPercent = false;

    Discount() = default;
    Discount(Decimal value, bool isPercent = false) : value(value), isPercent(isPercent) {}
    // What the user typed: "12.5", "10%", "%10", "10٪" or "٪10"; none for text that is not a discount or a
    // percentage above 100. Blank is no discount; zero percent is a zero amount.
    static std::optional<Discount> fromTyped(QStringView text);

    QString shown() const; // empty for no discount
    Decimal of(const Decimal &base) const;

    bool operator==(const Discount &) const = default;
};

struct InvoiceDraft {
    struct PackPrices {
        Decimal sale;
        Decimal wholesale;
        bool operator==(const PackPrices &) const = default;
    };
    using Offer = QuantityPrice;

    class Line {
    public:
        QUuid id = QUuid::createUuid();
        std::optional<QString> itemId; // none marks an empty line
        QString code;
        QString name;
        std::optional<QString> nameEn;
        QString unit;
        Decimal quantity;
        Decimal bonus;
        Decimal price;
        Decimal sale;
        Discount discount;
        Decimal taxPercent;
        QString notes;
        std::optional<Day> expiresOn;
        std::optional<Decimal> available;
        bool isTaxedBySale = false;
        std::optional<Decimal> reorderLevel;
        std::optional<Decimal> pieces;

        Line() = default;
        // The item found for the code the user typed; `units` are the company's unit list.
        Line(const Components::Schemas::ItemView &item, QStringView code,
             const QList<Components::Schemas::ItemListInfo> &units, Components::Schemas::InvoiceKind kind,
             bool isWholesale);
        explicit Line(const Components::Schemas::StockRow &row);
        explicit Line(const Components::Schemas::InvoiceLineView &line);
        explicit Line(const Components::Schemas::OrderLineView &line);

        bool isEmpty() const { return !itemId.has_value(); }
        Decimal gross() const;       // quantity × price, rounded; the bonus is free
        Decimal rawDiscount() const; // before it is cut down to the gross
        Decimal discountAmount() const;
        Decimal total() const;

        // The item's quantity offers; the current price is kept for when no offer applies.
        void take(const QList<Components::Schemas::OfferPrice> &offers);
        // A typed price is never overridden by an offer afterwards.
        void typed(const Decimal &price);

        const std::optional<PackPrices> &packPrices() const { return prices; }

        // Looked-up data (names, unit, stock, prices of the pack, offers) does not make two lines differ.
        bool operator==(const Line &other) const;

    private:
        friend struct InvoiceDraft;
        std::optional<PackPrices> prices;
        QList<Offer> offers;
        Decimal priceWithoutOffer;
    };

    struct Expense {
        QUuid id = QUuid::createUuid();
        std::optional<Components::Schemas::AccountInfo> account;
        Decimal debit;
        Decimal credit;
        QString notes;

        Expense() = default;
        Expense(std::optional<Components::Schemas::AccountInfo> account, Decimal debit, Decimal credit,
                QString notes)
            : account(std::move(account)), debit(debit), credit(credit), notes(std::move(notes)) {}
        bool isEmpty() const { return !account && debit.isZero() && credit.isZero(); }
        bool operator==(const Expense &) const = default;
    };

    struct LineSums {
        Decimal net;
        Decimal tax;
        bool operator==(const LineSums &) const = default;
    };
    struct Sums {
        Decimal total;         // the line totals, after line discounts
        Decimal lineDiscounts; // the line discounts given
        Decimal discount;      // the invoice discount given
        Decimal net;
        Decimal tax;
        QList<LineSums> lines; // one per line, empty lines included
        Decimal grandTotal() const { return net + tax; }
        bool operator==(const Sums &) const = default;
    };
    struct Profit {
        Decimal amount;
        std::optional<Decimal> percent;
        bool operator==(const Profit &) const = default;
    };
    struct Original {
        QString id;
        qint64 number = 0;
        bool operator==(const Original &) const = default;
    };

    Components::Schemas::InvoiceKind kind{};
    std::optional<Day> date;
    std::optional<qint64> number; // none lets the server number the invoice
    QString reference;
    std::optional<Components::Schemas::StoreInfo> store;
    Components::Schemas::PaymentMode payment = Components::Schemas::PaymentMode::cash;
    std::optional<Components::Schemas::AccountInfo> party;
    QString partyName; // typed when no party account is chosen
    std::optional<Components::Schemas::AccountInfo> salesman;
    std::optional<Components::Schemas::AccountInfo> cashAccount;
    std::optional<Components::Schemas::AccountInfo> cardAccount;
    std::optional<Components::Schemas::CostCentreInfo> costCentre;
    Decimal cash; // paid in cash on a credit or card invoice
    std::optional<Decimal> received;
    Components::Schemas::TradeArea area = Components::Schemas::TradeArea::local;
    Components::Schemas::TaxTreatment treatment = Components::Schemas::TaxTreatment::taxed;
    std::optional<Decimal> taxPercent; // one rate for the whole invoice; none uses each line's
    bool pricesIncludeTax = false;
    bool isWholesale = false;
    bool remembersPrices = false;
    bool isHeld = false;
    Discount discount;
    QString notes;
    std::optional<QString> orderId;
    std::optional<QString> stockVoucherId;
    std::optional<Original> original; // the invoice a return was made from
    QList<Expense> expenses;
    QList<Line> lines{Line()};
    QString requestId; // fixed for the draft's life

    InvoiceDraft(Components::Schemas::InvoiceKind kind, std::optional<Day> date,
                 std::optional<Components::Schemas::StoreInfo> store);
    InvoiceDraft(const Components::Schemas::InvoiceView &view,
                 const QList<Components::Schemas::StoreInfo> &stores,
                 const QList<Components::Schemas::AccountInfo> &accounts,
                 const QList<Components::Schemas::CostCentreInfo> &costCentres);
    // One line per listed row or good; none or more than a thousand is refused.
    InvoiceDraft(const QList<Components::Schemas::StockRow> &rows, Components::Schemas::InvoiceKind kind,
                 std::optional<Day> date, std::optional<Components::Schemas::StoreInfo> store);
    InvoiceDraft(const QList<Components::Schemas::ReportedGood> &goods, Components::Schemas::InvoiceKind kind,
                 std::optional<Day> date, std::optional<Components::Schemas::StoreInfo> store);

    // A return, or a document of the other side, made from this draft of the saved invoice `id`.
    InvoiceDraft turned(Components::Schemas::InvoiceKind into, const QString &id,
                        std::optional<Day> on) const;
    // A quotation of the saved invoice `id`, its line discounts moved to the order.
    OrderDraft quotation(const QString &id, std::optional<Day> on) const;
    // The goods of the saved invoice `id` leaving its store; `items` are the lines' items, services and
    // items missing from it are left out.
    StockDraft stockOut(const QString &id, std::optional<Day> on,
                        const QMap<QString, Components::Schemas::ItemView> &items) const;

    bool isEmpty() const;
    bool isTaxed() const;
    bool isNotTaxed() const { return !isTaxed(); }
    void setNotTaxed(bool notTaxed);
    bool wholesale() const { return isWholesale; }
    void setWholesale(bool on); // switches the lines that know their pack prices
    void use(Components::Schemas::CustomerTax tax);
    // The first other line of the same item.
    std::optional<qsizetype> other(const Line &line) const;

    // Prices each line with offers at what the draft orders of its item in its pack; with `item`, only
    // that item's lines. True when a price changed.
    bool useOffers(const std::optional<QString> &item = std::nullopt);

    Sums sums() const;
    Decimal taxPercentOf(const Line &line) const;
    bool isTaxedBySale(const Line &line) const;
    Decimal quantity() const;
    Decimal bonus() const;
    // The net amount per piece of the line at `index` (quantity and bonus), from the current sums.
    Decimal cost(qsizetype index, const Sums &sums) const;
    Decimal priceWithTax(const Line &line) const;
    std::optional<Decimal> profitPercent(const Line &line) const;
    Profit profit(const Sums &sums) const;
    Decimal expensesTotal() const;

    // The record the create and update operations send; raises the first failed check as a ServerError
    // and changes nothing.
    Components::Schemas::InvoiceInput input(bool allowOverLimit) const;

    bool operator==(const InvoiceDraft &) const = default;
};

bool isSale(Components::Schemas::InvoiceKind kind);
QString area(Components::Schemas::InvoiceKind kind); // "sales" or "purchases"
std::optional<Components::Schemas::InvoiceKind> returned(Components::Schemas::InvoiceKind kind);

} // namespace kit
