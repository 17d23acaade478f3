// The reading rules of the voucher and cheque records that are worth showing: what a reply must hold to be
// read, which texts the enumerations take, and that every key survives a round trip.
#include "core/Coding.h"
#include "records/Treasury.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"
#include "treasury/Records.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace S = Components::Schemas;

namespace {

// Used twice in the round trips: as a record of its own and as the only cheque of the full voucher
// view. The number is a text, so "000123" keeps its leading zeros.
const char *const chequeJson =
    R"({"id":"q1","voucherId":"v7","direction":"received","state":"underCollection","number":"000123",)"
    R"("dueDate":"2024-04-01","amount":"100","party":{"id":"a9","code":"2101","nameAr":"زبون"},)"
    R"("bank":{"id":"a5","code":"1201","nameAr":"مصرف"},"holder":{"id":"a6","code":"1202","nameAr":"آخر"},)"
    R"("drawnOn":"Rafidain","drawer":"Ali","voucherNotes":"rent"})";

// The valid reply that the reading cases edit one at a time. The collector and postedAt are filled
// in so that setting them to null is a real change. createdAt has milliseconds and postedAt has
// none; the unedited row expects both forms to be read.
const char *const viewJson =
    R"({"id":"v7","version":3,"kind":"receipt","status":"waiting","date":"2024-03-01","number":12,)"
    R"("branchId":"b1","party":{"id":"a9","code":"2101","nameAr":"زبون"},"total":"350","cashAmount":"250",)"
    R"("cashAccount":{"id":"a1","code":"1101","nameAr":"صندوق"},"otherAmount":"0","chequesAmount":"100",)"
    R"("author":"sam","createdAt":"2024-03-01T09:00:00.000Z","postedAt":"2024-03-02T10:00:00Z",)"
    R"("collector":{"id":"a4","code":"3101","nameAr":"محصل"},"cheques":[)"
    R"({"id":"q1","voucherId":"v7","direction":"received","state":"open","number":"000123",)"
    R"("dueDate":"2024-04-01","amount":"100","party":{"id":"a9","code":"2101","nameAr":"زبون"}}],)"
    R"("lines":[],"commissionPercent":"2","commission":"7","isCommissionTyped":true})";

using reply_edits::drop;
using reply_edits::set;

// The same change made to the first cheque of the voucher.
reply_edits::Change inCheque(reply_edits::Change change) {
    // Errors found after such a change are reported with the element's index, which is why the
    // expected paths begin with cheques[0].
    return reply_edits::inside("cheques", std::move(change));
}

// Each row gives a name, an edit to viewJson and the path where decoding must fail; nullopt means
// that the edited reply must still be read. The number rows sit on both sides of the 32-bit limit:
// 2147483647 is accepted and 2147483648 is refused. The latter is written as a double because it
// does not fit an int.
TEST(TreasuryRecordsTest, VoucherViewsReadByTheirRules) {
    reply_edits::expectReading<S::VoucherView>(
        viewJson,
        {
            {"as it is", reply_edits::asItIs(), std::nullopt},
            {"collector null", set("collector", QJsonValue::Null), std::nullopt},
            {"postedAt null", set("postedAt", QJsonValue::Null), std::nullopt},
            {"an unknown key", set("companyId", QStringLiteral("c1")), std::nullopt},
            {"largest number", set("number", 2147483647), std::nullopt},
            {"cheque without its optional parts", inCheque(drop("bank")), std::nullopt},
            {"cheque holder null", inCheque(set("holder", QJsonValue::Null)), std::nullopt},
            {"cheque under collection", inCheque(set("state", QStringLiteral("underCollection"))),
             std::nullopt},
            // The commission is the server's figure: it must come even without a collector.
            {"no commission", drop("commission"), QStringLiteral("commission")},
            {"no commission, no collector",
             [](QJsonObject &o) {
                 // Both keys go in a single edit. If the commission were required only alongside a
                 // collector, this reply would be read; the row expects it to fail at commission
                 // all the same.
                 o.remove(QLatin1StringView("commission"));
                 o.remove(QLatin1StringView("collector"));
             },
             QStringLiteral("commission")},
            {"no commission percent", drop("commissionPercent"), QStringLiteral("commissionPercent")},
            {"commission typed as text", set("isCommissionTyped", QStringLiteral("true")),
             QStringLiteral("isCommissionTyped")},
            {"kind with a capital", set("kind", QStringLiteral("Receipt")), QStringLiteral("kind")},
            {"unknown status", set("status", QStringLiteral("draft")), QStringLiteral("status")},
            {"number past 32 bits", set("number", 2147483648.0), QStringLiteral("number")},
            {"no cheques", drop("cheques"), QStringLiteral("cheques")},
            {"no lines", drop("lines"), QStringLiteral("lines")},
            {"party null", set("party", QJsonValue::Null), QStringLiteral("party")},
            {"cheque state with an underscore", inCheque(set("state", QStringLiteral("under_collection"))),
             QStringLiteral("cheques[0].state")},
            {"cheque state with a capital", inCheque(set("state", QStringLiteral("UnderCollection"))),
             QStringLiteral("cheques[0].state")},
            {"cheque state unknown", inCheque(set("state", QStringLiteral("bounced"))),
             QStringLiteral("cheques[0].state")},
            {"cheque without its voucher", inCheque(drop("voucherId")),
             QStringLiteral("cheques[0].voucherId")},
            {"cheque direction unknown", inCheque(set("direction", QStringLiteral("Issued"))),
             QStringLiteral("cheques[0].direction")},
        },
        [](const S::VoucherView &view, const QJsonObject &body) {
            // The expectation is taken from the edited body, so the same check serves every row. A
            // null and a missing key both give false from isObject and must both leave the
            // optional empty.
            EXPECT_EQ(view.collector.has_value(), body.value(QLatin1StringView("collector")).isObject());
            EXPECT_EQ(view.postedAt.has_value(), body.value(QLatin1StringView("postedAt")).isString());
            // The size is asserted before first is called, because first must not be used on an
            // empty list. A failed assertion returns from this callback only.
            ASSERT_EQ(view.cheques.size(), 1);
            // The base cheque has no holder and one row sets it to null, so both forms have to end
            // up as an empty optional.
            EXPECT_EQ(view.cheques.first().holder, std::nullopt);
        });
}

// One bad element makes the whole decode throw, even when the elements before it are valid. The
// path in the error tells which element it was, counted from zero: items[1].status is the second
// item, and a list at the root starts directly with the bracket, as in [1].name.
TEST(TreasuryRecordsTest, ListsAndReportsFailWhole) {
    // The first item of each page built below. It has no commission, which a summary may leave
    // out, unlike the full voucher view.
    const char *summary =
        R"({"id":"v1","kind":"payment","status":"posted","date":"2024-03-01","number":1,)"
        R"("party":{"id":"a9","code":"2101","nameAr":"مورد"},"total":"10","cashAmount":"10",)"
        R"("otherAmount":"0","chequesAmount":"0","author":"sam"})";
    // The pieces are joined as plain text, so the caller supplies the commas: items has to begin
    // with one and rest has to end with one. With both empty the result is
    // {"totalCount":2,"items":[...]} holding the summary alone.
    const auto page = [&](const char *items, const char *rest) {
        return QByteArray(R"({"totalCount":2,)") + rest + R"("items":[)" + summary + items + "]}";
    };
    struct Row {
        const char *name;
        // Decoding is wrapped in a callable so that its exception is thrown inside the loop's try
        // block and not while the rows are being built.
        std::function<void()> read;
        std::optional<QString> failingAt;
    };
    const std::vector<Row> rows = {
        {"empty page",
         [] { api::decodeJson<S::VoucherPage>(R"({"totalCount":0,"totalAmount":"0","items":[]})"); },
         std::nullopt},
        {"page of two",
         [&] {
             // The second item carries a commission and the first does not, so the key is optional
             // item by item. Its date is just "d" and is still expected to be read: the record
             // does not check the form of a date.
             api::decodeJson<S::VoucherPage>(page(R"(,{"id":"v2","kind":"receipt",)"
                                                  R"("status":"voided","date":"d","number":2,)"
                                                  R"("party":{"id":"a","code":"c","nameAr":"n"},)"
                                                  R"("total":"1","cashAmount":"1",)"
                                                  R"("otherAmount":"0","chequesAmount":"0",)"
                                                  R"("author":"a","commission":"0.5"})",
                                                  R"("totalAmount":"11",)"));
         },
         std::nullopt},
        {"page without its total amount", [&] { api::decodeJson<S::VoucherPage>(page("", "")); },
         QStringLiteral("totalAmount")},
        {"a summary with an unknown status",
         [&] {
             // The status differs from a valid one only in its capital letter, and the first item
             // is sound. The page must fail nevertheless.
             api::decodeJson<S::VoucherPage>(
                 page(R"(,{"id":"v2","kind":"receipt","status":"Posted","date":"d",)"
                      R"("number":2,"party":{"id":"a","code":"c","nameAr":"n"},)"
                      R"("total":"1","cashAmount":"1","otherAmount":"0",)"
                      R"("chequesAmount":"0","author":"a"})",
                      R"("totalAmount":"11",)"));
         },
         QStringLiteral("items[1].status")},
        {"report without commission",
         [] {
             api::decodeJson<S::VoucherReport>(
                 R"({"total":"0","cashAmount":"0","otherAmount":"0","chequesAmount":"0","rows":[]})");
         },
         std::nullopt},
        {"report without rows",
         [] {
             // The commission is present here, which leaves the missing rows as the only reason to
             // fail. A report with nothing to show has to send an empty list, as the row above
             // does.
             api::decodeJson<S::VoucherReport>(
                 R"({"total":"0","cashAmount":"0","otherAmount":"0","chequesAmount":"0","commission":"1"})");
         },
         QStringLiteral("rows")},
        {"authors, one without a name",
         [] { api::decodeJson<QList<S::VoucherAuthor>>(R"([{"id":"u1","name":"Sam"},{"id":"u2"}])"); },
         QStringLiteral("[1].name")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        try {
            r.read();
            // Reached only when decoding did not throw. The message is streamed only if the check
            // fails, that is when failingAt holds a value, so reading it there is valid.
            EXPECT_FALSE(r.failingAt) << "read, expected to fail at " << r.failingAt->toStdString();
        } catch (const api::DecodingError &e) {
            // An error in a row that should have been read ends the test with the decoder's
            // message. The assertion also guards the next line, which reads failingAt.
            ASSERT_TRUE(r.failingAt) << e.what();
            EXPECT_EQ(e.path, *r.failingAt);
        }
    }
}

// Each comparison covers the spelling, the number and the order of the texts, so adding, renaming
// or moving an enumerator means changing the list here too.
TEST(TreasuryRecordsTest, EnumerationsTravelAsTheirExactNames) {
    EXPECT_EQ(reply_edits::wires<S::VoucherKind>(), QStringLiteral("receipt,payment"));
    EXPECT_EQ(reply_edits::wires<S::TreasuryStatus>(), QStringLiteral("waiting,posted,voided"));
    EXPECT_EQ(reply_edits::wires<S::ChequeDirection>(), QStringLiteral("received,issued"));
    EXPECT_EQ(reply_edits::wires<S::ChequeState>(),
              QStringLiteral("pending,open,underCollection,collected,endorsed,returned,stopped,cancelled"));
    EXPECT_EQ(reply_edits::wires<S::TreasuryStep>(), QStringLiteral("first,previous,next,last"));
    EXPECT_EQ(reply_edits::wires<S::VoucherSort>(),
              QStringLiteral("number,reference,date,amount,party,null"));
    // Matching is case-sensitive. A text that is not known gives nullopt from fromWire, whereas
    // decodeJson throws a DecodingError for it.
    EXPECT_EQ(api::fromWire<S::ChequeDirection>(u"issued"), S::ChequeDirection::issued);
    EXPECT_EQ(api::fromWire<S::ChequeDirection>(u"ISSUED"), std::nullopt);

    // The sort "null" is a text like the others; the JSON null is no sort at all.
    EXPECT_EQ(api::fromWire<S::VoucherSort>(u"null"), S::VoucherSort::null);
    // The raw string keeps its inner quotes, so the decoder sees a JSON string of four letters.
    // Two lines below, the same letters without quotes are the JSON null and must be refused.
    EXPECT_EQ(api::decodeJson<S::VoucherSort>(R"("null")"), S::VoucherSort::null);
    // The expected value is a JSON string. Writing a JSON null here would lose the chosen sort,
    // because it could not be read back.
    EXPECT_EQ(api::toJson(S::VoucherSort::null), QJsonValue(QStringLiteral("null")));
    EXPECT_THROW(api::decodeJson<S::VoucherSort>("null"), api::DecodingError);
    EXPECT_THROW(api::decodeJson<S::VoucherSort>(R"("Null")"), api::DecodingError);
}

// Every key a record has on the wire, written out in full: a misspelt key or a wrong type loses the value.
TEST(TreasuryRecordsTest, EveryKeySurvivesARoundTrip) {
    struct Row {
        const char *name;
        // The records have different types, so each row hides its own behind a function from text
        // to JSON object, and one loop can serve them all.
        std::function<QJsonObject(const QByteArray &)> roundTrip;
        QByteArray json;
    };
    // The argument is passed only for its type, and its value is never read. It is taken by value
    // so that decltype gives the plain record type; the inner lambda needs no capture, since
    // decltype does not evaluate its operand.
    const auto through = [](auto record) {
        return [](const QByteArray &text) {
            return api::toJson(api::decodeJson<decltype(record)>(text)).toObject();
        };
    };
    // Includes nameEn, which the accounts in the other samples leave out, so that this key is
    // covered as well wherever an account is spliced in.
    const QByteArray account = R"({"id":"a1","code":"1101","nameAr":"صندوق","nameEn":"Cash"})";
    // A value that looks empty still has to come back: "cheques":[] and
    // "allowRepeatedCheques":false must not be dropped on writing. The update row shows the
    // opposite case. Its voucher has only four keys, and the optional ones that were never set
    // must not appear in the output, not even as null.
    const std::vector<Row> rows = {
        {"cheque input", through(S::ChequeInput{}),
         R"({"number":"000123","dueDate":"2024-04-01","amount":"100","drawnOn":"Rafidain","drawer":"Ali",)"
         R"("bankAccountId":"a5","id":"q1","payeeAccountId":"a8"})"},
        {"voucher input", through(S::VoucherInput{}),
         R"({"date":"2024-03-01","branchId":"b1","partyAccountId":"a9","total":"350","cashAmount":"250",)"
         R"("cashAccountId":"a1","otherAmount":"0","otherAccountId":"a2","cheques":[],"manualNumber":"M-1",)"
         R"("paidTo":"Ali","notes":"n","costCentreId":"cc1","number":12,"clientRequestId":"r1",)"
         R"("allowRepeatedCheques":false,"collectorId":"a4","commissionPercent":"2","partyBranchId":"pb1",)"
         R"("lines":[{"accountId":"a8","amount":"350","notes":"l","costCentreId":"cc2"}]})"},
        {"update", through(S::VoucherUpdate{}),
         R"({"version":3,"voucher":{"date":"2024-03-01","branchId":"b1","partyAccountId":"a9","total":"1"}})"},
        {"cheque view", through(S::ChequeView{}), chequeJson},
        {"voucher view", through(S::VoucherView{}),
         R"({"id":"v7","version":3,"kind":"payment","status":"voided","date":"2024-03-01","number":12,)"
         R"("manualNumber":"M-1","branchId":"b1","costCentreId":"cc1","party":)" +
             account + R"(,"total":"350","cashAmount":"250","cashAccount":)" + account +
             R"(,"otherAmount":"0","otherAccount":)" + account +
             R"(,"chequesAmount":"100","chequeAccount":)" + account +
             R"(,"paidTo":"Ali","notes":"n","voidReason":"dup","author":"sam",)"
             R"("createdAt":"2024-03-01T09:00:00.000Z","postedAt":"2024-03-02T10:00:00.000Z",)"
             R"("voidedAt":"2024-03-03T11:00:00.000Z","cheques":[)" +
             chequeJson + R"(],"lines":[{"account":)" + account +
             R"(,"amount":"350","notes":"l","costCentreId":"cc2"}],"commissionPercent":"2","commission":"7",)"
             R"("isCommissionTyped":true,"collector":)" +
             account + R"(,"partyBranchId":"pb1","partyBranch":"North"})"},
        {"summary", through(S::VoucherSummary{}),
         R"({"id":"v1","kind":"receipt","status":"waiting","date":"2024-03-01","number":1,"manualNumber":"M",)"
         R"("party":)" +
             account +
             R"(,"total":"10","cashAmount":"10","otherAmount":"0","chequesAmount":"0","notes":"n",)"
             R"("author":"sam","commission":"0.2"})"},
        {"report", through(S::VoucherReport{}),
         R"({"total":"10","cashAmount":"10","otherAmount":"0","chequesAmount":"0","rows":[],"commission":"1"})"},
        {"author", through(S::VoucherAuthor{}), R"({"id":"u1","name":"Sam"})"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        try {
            // Objects are compared by keys and values, so the order of keys in the text does not
            // matter. This comparison is what reveals a misspelt optional key: the decoder ignores
            // keys it does not know and raises no error, and the value is simply missing from the
            // left side.
            EXPECT_EQ(r.roundTrip(r.json), QJsonDocument::fromJson(r.json).object());
        } catch (const api::DecodingError &e) {
            // A decoding error is recorded as a failure of this row alone, and the loop goes on to
            // the remaining records.
            ADD_FAILURE() << e.what();
        }
    }
}

} // namespace
