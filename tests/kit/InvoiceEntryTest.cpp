// What the business layer makes of the invoice records while an invoice is entered and shown: the price
// that quantity offers give a line, and the explanation of an electronic document's state.
#include "AccountingKit/Texts.h"
#include "AccountingKit/trade/Electronic.h"
#include "AccountingKit/trade/QuantityPrices.h"

#include "support/Printing.h"

#include <gtest/gtest.h>

namespace S = Components::Schemas;
using kit::Decimal;

namespace {

Decimal number(const char *text) {
    return *Decimal::fromString(QString::fromLatin1(text));
}

S::OfferPrice offer(const char *quantity, const char *price) {
    return {QString::fromLatin1(quantity), QString::fromLatin1(price)};
}

// The offer with the largest quantity that the pieces on the invoice reach wins, in whatever order the
// server listed them; an offer that does not read as numbers never prices a line.
TEST(InvoiceEntryTest, QuantityOffersPriceALine) {
    struct Row {
        const char *name;
        QList<S::OfferPrice> offers;
        const char *pieces;
        std::optional<const char *> price; // absent: the line keeps its own price
    };
    const QList<S::OfferPrice> tenThenFive = {offer("10", "9.0"), offer("5", "9.5")};
    const QList<S::OfferPrice> fiveThenTen = {offer("5", "9.5"), offer("10", "9.0")};
    const std::vector<Row> rows = {
        {"between the two", tenThenFive, "7", "9.5"},
        {"past the larger", tenThenFive, "12", "9.0"},
        {"below both", tenThenFive, "3", std::nullopt},
        {"exactly the quantity", tenThenFive, "10", "9.0"},
        {"listed the other way round", fiveThenTen, "12", "9.0"},
        {"a fraction of a piece short", fiveThenTen, "9.999", "9.5"},
        {"no offers", {}, "100", std::nullopt},
        {"a quantity of zero qualifies for any total", {offer("0", "11"), offer("10", "9")}, "3", "11"},
        {"equal quantities: the first listed", {offer("5", "8"), offer("5", "7")}, "6", "8"},
        {"a corrupt quantity is skipped", {offer("x", "1"), offer("5", "9.5")}, "6", "9.5"},
        {"a corrupt price is skipped", {offer("5", "9.5"), offer("10", "")}, "12", "9.5"},
        {"only corrupt offers", {offer("", "1"), offer("1", "1,5"), offer("1e2", "3")}, "500", std::nullopt},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<Decimal> price =
            kit::priceForQuantity(kit::quantityPrices(r.offers), number(r.pieces));
        if (r.price) {
            ASSERT_TRUE(price.has_value());
            EXPECT_EQ(*price, number(*r.price));
        } else {
            EXPECT_FALSE(price.has_value()) << price->toString().toStdString();
        }
    }
    EXPECT_EQ(kit::quantityPrices({offer("10", "9.0"), offer("bad", "1"), offer("5", "9.50")}),
              (QList<kit::QuantityPrice>{{number("10"), number("9")}, {number("5"), number("9.5")}}));
}

TEST(InvoiceEntryTest, ElectronicStateExplanation) {
    const auto view = [](std::optional<QString> message, std::optional<QString> problem) {
        S::ElectronicView v{S::ElectronicState::refused, QStringLiteral("E-1"), false};
        v.message = std::move(message);
        v.problem = std::move(problem);
        return v;
    };
    const QString problemText = kit::text(u"error.server.error");
    EXPECT_EQ(
        kit::electronicStateText(view(QStringLiteral("Accepted with notes"), QStringLiteral("server.error"))),
        QStringLiteral("Accepted with notes"));
    EXPECT_EQ(kit::electronicStateText(view(QString(), QStringLiteral("server.error"))), problemText);
    EXPECT_EQ(kit::electronicStateText(view(std::nullopt, QStringLiteral("server.error"))), problemText);
    EXPECT_EQ(kit::electronicStateText(view(std::nullopt, std::nullopt)), QString());
    EXPECT_EQ(kit::electronicStateText(view(QString(), std::nullopt)), QString());

    // A problem's text comes without its arguments: what they would fill shows as an ellipsis.
    EXPECT_EQ(kit::elidingPlaceholders(QStringLiteral("Line {line}: {field_2} refused {} {not closed")),
              QStringLiteral("Line \u2026: \u2026 refused {} {not closed"));
    EXPECT_EQ(kit::elidingPlaceholders(QStringLiteral("السطر {line}")), QStringLiteral("السطر \u2026"));
}

} // namespace
