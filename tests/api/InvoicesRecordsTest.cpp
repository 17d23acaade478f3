// The coding rules of the invoice records that are worth showing: which keys an invoice carries as the
// client writes it and what a reply must hold to be read. That every key survives a round trip is in
// InvoicesRoundTripTest.cpp.
#include "core/Coding.h"
#include "invoices/Records.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace S = Components::Schemas;

namespace {

using reply_edits::object;

// The smallest invoice input, which the test below copies and extends: a date, a store and one
// line of item, quantity and price, filled by position. Quantities and prices are text, so 12.5 is
// written just as it stands here. The optional fields are unset, so the first row expects only
// three keys.
const S::InvoiceInput minimalInput{QStringLiteral("2024-03-05"),
                                   QStringLiteral("st1"),
                                   {{QStringLiteral("it1"), QStringLiteral("2"), QStringLiteral("12.5")}}};

// The kind never travels in the invoice: the create query carries it. Which party, payment and expense
// keys appear depends on what the draft holds, and a present empty list of expenses is still written.
TEST(InvoicesRecordsTest, InputsCarryOnlyTheirPresentFields) {
    S::InvoiceInput cash = minimalInput;
    cash.paymentMode = S::PaymentMode::cash;
    // A zero amount is still a present text, so cashAmount goes out as "0"; it is an unset field
    // that leaves its key out.
    cash.cashAmount = QStringLiteral("0");
    cash.cashAccountId = QStringLiteral("box1");
    cash.partyName = QStringLiteral("Walk-in");
    // Assigning an empty list sets the optional. Leaving it unset would drop the key, as in the
    // minimal input.
    cash.expenses = QList<S::InvoiceExpenseInput>{};

    S::InvoiceInput card = minimalInput;
    card.paymentMode = S::PaymentMode::card;
    card.partyAccountId = QStringLiteral("c9");
    // The writer does not filter by payment mode: the cash amount goes out beside the card account
    // although the mode is card.
    card.cashAmount = QStringLiteral("10");
    card.cardAccountId = QStringLiteral("bank1");
    card.expenses = QList<S::InvoiceExpenseInput>{
        {QStringLiteral("e1"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("freight")}};
    // Only this copy gains a sale price. lines is a QList, which detaches when changed, so
    // minimalInput keeps its own line and still fits the update row below.
    card.lines.first().salePrice = QStringLiteral("15");

    const std::vector<reply_edits::Written> rows = {
        {"only the required fields", api::toJson(minimalInput),
         R"({"date":"2024-03-05","storeId":"st1","lines":[{"itemId":"it1","quantity":"2","price":"12.5"}]})"},
        {"cash, a typed party name, no expenses", api::toJson(cash),
         R"({"date":"2024-03-05","storeId":"st1","lines":[{"itemId":"it1","quantity":"2","price":"12.5"}],)"
         R"("paymentMode":"cash","partyName":"Walk-in","cashAmount":"0","cashAccountId":"box1","expenses":[]})"},
        {"card, a party account, an expense row, a sale price on the line", api::toJson(card),
         R"({"date":"2024-03-05","storeId":"st1",)"
         R"("lines":[{"itemId":"it1","quantity":"2","price":"12.5","salePrice":"15"}],"paymentMode":"card",)"
         R"("partyAccountId":"c9","cashAmount":"10","cardAccountId":"bank1",)"
         R"("expenses":[{"accountId":"e1","debit":"5","credit":"0","notes":"freight"}]})"},
        {"update: the input nested whole under invoice, no kind",
         api::toJson(S::InvoiceUpdate{3, minimalInput}),
         R"({"version":3,"invoice":{"date":"2024-03-05","storeId":"st1",)"
         R"("lines":[{"itemId":"it1","quantity":"2","price":"12.5"}]}})"},
        {"approval: the version alone", api::toJson(S::InvoiceVersion{7}), R"({"version":7})"},
        {"void: an empty reason is sent", api::toJson(S::InvoiceVoid{3, QString()}),
         R"({"version":3,"reason":""})"},
    };
    reply_edits::expectWritten(rows);

    // The confirmed re-send past the credit limit differs from the first save in that flag alone.
    S::InvoiceInput first = card;
    // The request id is set before the copy is taken, so both sends carry the same one. If the
    // second had its own id, the two objects would still differ once the flag is removed, and
    // their comparison would fail.
    first.clientRequestId = QStringLiteral("5f0c7c1e-2a4b-4a57-9a51-0d2b8c8f3e11");
    first.allowOverLimit = false;
    S::InvoiceInput confirmed = first;
    confirmed.allowOverLimit = true;
    QJsonObject firstJson = api::toJson(first).toObject();
    QJsonObject confirmedJson = api::toJson(confirmed).toObject();
    // A missing key would give an undefined value, which is not equal to false, so this also shows
    // that the first send writes its false out.
    EXPECT_EQ(firstJson.value(QLatin1StringView("allowOverLimit")), QJsonValue(false));
    EXPECT_EQ(confirmedJson.value(QLatin1StringView("allowOverLimit")), QJsonValue(true));
    firstJson.remove(QLatin1StringView("allowOverLimit"));
    confirmedJson.remove(QLatin1StringView("allowOverLimit"));
    EXPECT_EQ(firstJson, confirmedJson);
    EXPECT_NE(first, confirmed);
}

const char *const viewJson =
    R"({"id":"i7","version":4,"kind":"sale","status":"posted","date":"2024-03-05","number":17,)"
    R"("storeId":"st1","paymentMode":"cash","cashAmount":"0","received":"50","change":"21.25","area":"local",)"
    R"("taxTreatment":"taxed","pricesIncludeTax":false,"isWholesale":false,"rememberPrices":true,)"
    R"("total":"25.00","lineDiscounts":"0","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
    R"("net":"25.00","tax":"3.75","grandTotal":"28.75","author":"sam","createdAt":"2024-03-05T09:00:00.000Z",)"
    R"("electronic":{"state":"sent","number":"E-17","isTotal":false,"sentAt":"2024-03-05T09:01:00.250Z"},)"
    R"("lines":[{"itemId":"it1","code":"1001","name":"Tea","quantity":"2","bonus":"0","price":"12.50",)"
    R"("discount":"0","discountIsPercent":false,"discountAmount":"0","taxPercent":"15","total":"25.00",)"
    R"("net":"25.00","tax":"3.75"}],"expenses":[]})";

TEST(InvoicesRecordsTest, ViewsReadByTheirRules) {
    using namespace reply_edits;
    // Makes a change inside the nested electronic object. nullopt takes the key away, which is not
    // the same as passing a JSON null: isTotal is dropped and fails, while qrCode is set to null
    // and still reads.
    const auto electronic = [](const char *key, std::optional<QJsonValue> value) -> Change {
        return inside("electronic", value ? set(key, *value) : drop(key));
    };
    // Each case is a name, a change to viewJson and the path where reading must fail, or nullopt
    // if the reply must still be read. Optional keys may be missing or null, but a wrong type
    // fails even there: received may be null and not the number 50. Required lists may be empty
    // but not missing. An invoice without an electronic document leaves electronic out or null,
    // and a state of none is refused.
    expectReading<S::InvoiceView>(
        viewJson,
        {
            {"as it is", asItIs(), std::nullopt},
            {"an unknown key", set("companyId", QStringLiteral("c1")), std::nullopt},
            {"received null", set("received", QJsonValue::Null), std::nullopt},
            {"no electronic document", drop("electronic"), std::nullopt},
            {"electronic null", set("electronic", QJsonValue::Null), std::nullopt},
            {"no lines at all", set("lines", QJsonArray()), std::nullopt},
            {"createdAt without fractional seconds", set("createdAt", QStringLiteral("2024-03-05T09:00:00Z")),
             std::nullopt},
            {"an original number without its id", set("originalNumber", 12), std::nullopt},
            {"an empty electronic number", electronic("number", QString()), std::nullopt},
            {"qrCode null", electronic("qrCode", QJsonValue::Null), std::nullopt},
            {"lines missing", drop("lines"), QStringLiteral("lines")},
            {"expenses missing", drop("expenses"), QStringLiteral("expenses")},
            {"a kind with a capital", set("kind", QStringLiteral("Sale")), QStringLiteral("kind")},
            {"an unknown status", set("status", QStringLiteral("deleted")), QStringLiteral("status")},
            {"an amount as a JSON number", set("total", 25), QStringLiteral("total")},
            {"an optional amount as a JSON number", set("received", 50), QStringLiteral("received")},
            {"the tax treatment of a customer", set("taxTreatment", QStringLiteral("exporter")),
             QStringLiteral("taxTreatment")},
            {"an electronic state in other letter case", electronic("state", QStringLiteral("Sent")),
             QStringLiteral("electronic.state")},
            {"an electronic state that is no state", electronic("state", QStringLiteral("none")),
             QStringLiteral("electronic.state")},
            {"electronic without isTotal", electronic("isTotal", std::nullopt),
             QStringLiteral("electronic.isTotal")},
            {"isTotal as text", electronic("isTotal", QStringLiteral("true")),
             QStringLiteral("electronic.isTotal")},
            {"sentAt unreadable", electronic("sentAt", QStringLiteral("soon")),
             QStringLiteral("electronic.sentAt")},
        },
        [](const S::InvoiceView &view, const QJsonObject &body) {
            // The view is compared with the changed body and not with fixed values, so the same
            // check fits every case that reads: received is set where the body holds text and
            // unset where a case made it null.
            EXPECT_EQ(view.received.has_value(), body.value(QLatin1StringView("received")).isString());
            EXPECT_EQ(view.electronic.has_value(), body.value(QLatin1StringView("electronic")).isObject());
            EXPECT_EQ(view.originalId, std::nullopt);
        });

    // Amounts stay text throughout; a conversion to a number and back would lose the last zero of
    // 12.50.
    const S::InvoiceView view = api::decodeJson<S::InvoiceView>(viewJson);
    EXPECT_EQ(view.lines.first().price, QStringLiteral("12.50")); // the text as written
    // Ends the test if either optional is unset, because the next line reads through both.
    ASSERT_TRUE(view.electronic && view.electronic->sentAt);
    // The last 250 is milliseconds, from .250Z in the reply: the fraction must be kept and the Z
    // read as UTC.
    EXPECT_EQ(*view.electronic->sentAt, QDateTime(QDate(2024, 3, 5), QTime(9, 1, 0, 250), Qt::UTC));
    // Only the version changes, from 4 to 5, so it must count in equality and in the hash. Both
    // hashes take seed 0, since hashes made with different seeds cannot be compared.
    S::InvoiceView newer = view;
    newer.version = 5;
    EXPECT_NE(view, newer);
    EXPECT_NE(qHash(view, 0), qHash(newer, 0));
}

TEST(InvoicesRecordsTest, OneBadElementFailsTheWholeReply) {
    struct Row {
        const char *name;
        std::function<void()> read;
        QString failingAt;
    };
    // Keep each text down to a single fault: with two, the path reported would depend on which key
    // is read first.
    const std::vector<Row> rows = {
        {"page with an unknown status",
         [] {
             api::decodeJson<S::InvoicePage>(
                 R"({"totalCount":1,"net":"0","tax":"0","grandTotal":"0","items":[{"id":"i1","kind":"sale",)"
                 R"("status":"draft","date":"d","number":1,"storeId":"s","paymentMode":"cash","total":"0",)"
                 R"("discountAmount":"0","net":"0","tax":"0","grandTotal":"0","author":"a","createdAt":"2024-03-05T09:00:00Z"}]})");
         },
         QStringLiteral("items[0].status")},
        {"page without items",
         [] { api::decodeJson<S::InvoicePage>(R"({"totalCount":0,"net":"0","tax":"0","grandTotal":"0"})"); },
         QStringLiteral("items")},
        {"party without a balance", [] { api::decodeJson<S::InvoiceParty>(R"({"mobile":"07"})"); },
         QStringLiteral("balance")},
        {"party with a tax treatment for its tax kind",
         [] { api::decodeJson<S::InvoiceParty>(R"({"tax":"exported","balance":"0"})"); },
         QStringLiteral("tax")},
        {"item without offers",
         [] { api::decodeJson<S::InvoiceItem>(R"({"discount":"0","discountIsPercent":false})"); },
         QStringLiteral("offers")},
        {"item with an offer price as a JSON number",
         [] {
             api::decodeJson<S::InvoiceItem>(
                 R"({"discount":"0","discountIsPercent":false,"offers":[{"quantity":"5","price":9.5}]})");
         },
         QStringLiteral("offers[0].price")},
        {"lines file without lines", [] { api::decodeJson<S::InvoiceLinesFile>(R"({"errors":[]})"); },
         QStringLiteral("lines")},
        {"lines file without errors", [] { api::decodeJson<S::InvoiceLinesFile>(R"({"lines":[]})"); },
         QStringLiteral("errors")},
        {"profit without lines",
         [] { api::decodeJson<S::InvoiceProfit>(R"({"net":"1","cost":"1","profit":"0","percent":"0"})"); },
         QStringLiteral("lines")},
        {"an input whose tax is a customer's tax kind",
         [] {
             // The counterpart of the party row above: exporter is refused as an input's tax and
             // exported as a party's, so swapping the two enumerations would make both rows fail.
             api::decodeJson<S::InvoiceInput>(R"({"date":"d","storeId":"s","lines":[],"tax":"exporter"})");
         },
         QStringLiteral("tax")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A row passes only by throwing. If the read returns, ADD_FAILURE records that and the
        // loop goes on; an exception of another type is not caught here and would keep the
        // remaining rows from running.
        try {
            r.read();
            ADD_FAILURE() << "read";
        } catch (const api::DecodingError &e) {
            EXPECT_EQ(e.path, r.failingAt);
        }
    }

    // A null creditLimit must read like a missing one. Comparing with a party that has only its
    // balance set also shows that no other field gets a value during reading.
    const auto party = api::decodeJson<S::InvoiceParty>(R"({"balance":"-3","creditLimit":null})");
    EXPECT_EQ(party, (S::InvoiceParty{.balance = QStringLiteral("-3")}));
    const auto bare =
        api::decodeJson<S::InvoiceItem>(R"({"discount":"0","discountIsPercent":true,"offers":[]})");
    EXPECT_EQ(bare.available, std::nullopt);
    EXPECT_EQ(bare.price, std::nullopt);
    EXPECT_EQ(api::decodeJson<S::InvoiceProfit>(R"({"net":"1","cost":"1","profit":"0","lines":[]})").percent,
              std::nullopt);
    // The order of the offers is part of the item.
    const S::OfferPrice ten{QStringLiteral("10"), QStringLiteral("9")};
    const S::OfferPrice five{QStringLiteral("5"), QStringLiteral("9.5")};
    // Builds items alike in all but their offers, so the inequality below can come only from the
    // order.
    const auto item = [](QList<S::OfferPrice> offers) {
        return S::InvoiceItem{std::nullopt, std::nullopt, QStringLiteral("0"), false, std::move(offers)};
    };
    EXPECT_NE(item({ten, five}), item({five, ten}));
}

// The joined names fix the spelling and the order of the cases, so adding, renaming or moving a
// case needs a change here too.
TEST(InvoicesRecordsTest, EnumerationsTravelAsTheirExactNames) {
    EXPECT_EQ(reply_edits::wires<S::InvoiceKind>(),
              QStringLiteral("purchase,purchaseReturn,sale,saleReturn"));
    EXPECT_EQ(reply_edits::wires<S::InvoiceStatus>(), QStringLiteral("held,waiting,posted,voided"));
    EXPECT_EQ(reply_edits::wires<S::TradeArea>(), QStringLiteral("local,abroad"));
    EXPECT_EQ(reply_edits::wires<S::ElectronicState>(), QStringLiteral("waiting,unanswered,refused,sent"));
    EXPECT_EQ(reply_edits::wires<S::ReceiptRoll>(), QStringLiteral("wide,narrow,null"));
    EXPECT_EQ(reply_edits::wires<S::InvoiceStep>(), QStringLiteral("first,previous,next,last"));
    // null is the name of a roll, an ordinary case. Reading it gives a set optional, unlike the
    // nullopt that the next line expects for a name in the wrong letter case.
    EXPECT_EQ(api::fromWire<S::ReceiptRoll>(u"null"), S::ReceiptRoll::null);
    EXPECT_EQ(api::fromWire<S::ReceiptRoll>(u"Wide"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::ElectronicState>(u"sent"), S::ElectronicState::sent);
    EXPECT_EQ(api::fromWire<S::ElectronicState>(u"none"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::InvoiceKind>(u""), std::nullopt);
}

} // namespace
