// The coding rules of the journal records that are worth showing: which keys a request body carries, the
// nesting of an update, and what a reply must hold to be read.
#include "core/Coding.h"
#include "journals/Records.h"
#include "records/Shared.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace S = Components::Schemas;

namespace {

using reply_edits::object;

// Holds just the members a journal input must have: date, branch and one line of account, debit
// and credit. The initialisation is positional, so the optional members after these stay empty.
// Tests copy this constant or nest it and do not edit it in place.
const S::JournalInput minimalInput{QStringLiteral("2024-03-01"),
                                   QStringLiteral("b1"),
                                   {{QStringLiteral("a1"), QStringLiteral("10"), QStringLiteral("0")}}};

// Each row pairs a record turned into JSON with the complete object expected from it. An empty
// optional must leave no key behind, not a null, so the minimal row would fail if description were
// written as null.
TEST(JournalsRecordsTest, RequestBodiesCarryOnlyTheirPresentFields) {
    // Works on a copy, because the table below still needs minimalInput without its optional
    // members.
    S::JournalInput full = minimalInput;
    full.description = QStringLiteral("Opening");
    full.kind = S::EntryKind::yearClosing;
    full.clientRequestId = QStringLiteral("r1");
    full.number = 5;
    // Changes the line in the copied list only. The minimal and update rows therefore still expect
    // a line without exchangeRate.
    full.lines.first().exchangeRate = QStringLiteral("1310.5");
    // The JSON values are computed while this table is built, so every change to full has to come
    // before it.
    const std::vector<reply_edits::Written> rows = {
        {"minimal input", api::toJson(minimalInput),
         R"({"date":"2024-03-01","branchId":"b1","lines":[{"accountId":"a1","debit":"10","credit":"0"}]})"},
        {"full input", api::toJson(full),
         R"({"date":"2024-03-01","branchId":"b1","description":"Opening","kind":"yearClosing",)"
         R"("clientRequestId":"r1","number":5,)"
         R"("lines":[{"accountId":"a1","debit":"10","credit":"0","exchangeRate":"1310.5"}]})"},
        {"update: the input nested whole under journal", api::toJson(S::JournalUpdate{3, minimalInput}),
         R"({"version":3,"journal":{"date":"2024-03-01","branchId":"b1",)"
         R"("lines":[{"accountId":"a1","debit":"10","credit":"0"}]}})"},
        {"version", api::toJson(S::VersionRequest{3}), R"({"version":3})"},
        {"void without a day", api::toJson(S::VoidRequest{3, QStringLiteral("duplicate")}),
         R"({"version":3,"reason":"duplicate"})"},
        {"void with a day", api::toJson(S::VoidRequest{3, QStringLiteral("x"), QStringLiteral("2024-03-31")}),
         R"({"version":3,"reason":"x","reversalDate":"2024-03-31"})"},
    };
    reply_edits::expectWritten(rows);
    // Runs the other direction too: the update is encoded, decoded and compared with its source.
    // Using full sends the optional members through the nested journal as well. The parentheses
    // around the expected value keep the comma inside its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(api::decodeJson<S::JournalUpdate>(api::encodeJson(S::JournalUpdate{3, full})),
              (S::JournalUpdate{3, full}));
}

// The baseline reply that the rows below alter one key at a time. It carries postedAt, voidReason
// and description so that rows can drop or null them, and leaves out others such as voidedAt and
// accountNameEn, so the unedited row already shows that those may be missing. createdAt has
// milliseconds and postedAt has none, and both forms must be read.
const char *const viewJson =
    R"({"id":"j7","version":3,"status":"posted","kind":"standard","date":"2024-03-01","number":17,)"
    R"("numberText":"17","branchId":"b1","total":"10","author":"sam","createdAt":"2024-03-01T09:00:00.000Z",)"
    R"("postedAt":"2024-03-02T10:00:00Z","voidReason":"x","description":"d",)"
    R"("lines":[{"lineNo":1,"accountId":"a1","accountCode":"1","accountNameAr":"Cash","branchId":"b1",)"
    R"("currency":"IQD","exchangeRate":"1","debit":"10","credit":"0","baseDebit":"10","baseCredit":"0"}]})";

// A row names one edit of the baseline and the path at which decoding must fail; std::nullopt in
// the last place marks a reply that must still be read.
TEST(JournalsRecordsTest, ViewsReadByTheirRules) {
    using namespace reply_edits;
    // The rows draw the line between optional and required keys. An empty lines array is read,
    // while a missing one fails at lines. For version, 2147483647 is the largest signed 32-bit
    // value and is accepted; one more must be rejected, and is written as a double because it no
    // longer fits an int. A fault inside a line is reported with its index, as in
    // lines[0].baseCredit.
    expectReading<S::JournalView>(
        viewJson,
        {
            {"as it is", asItIs(), std::nullopt},
            {"postedAt null", set("postedAt", QJsonValue::Null), std::nullopt},
            {"no postedAt", drop("postedAt"), std::nullopt},
            {"voidReason null", set("voidReason", QJsonValue::Null), std::nullopt},
            {"no description", drop("description"), std::nullopt},
            {"an unknown key", set("companyId", QStringLiteral("c1")), std::nullopt},
            {"no lines at all", set("lines", QJsonArray()), std::nullopt},
            {"largest version", set("version", 2147483647), std::nullopt},
            {"version past 32 bits", set("version", 2147483648.0), QStringLiteral("version")},
            {"number as text", set("number", QStringLiteral("17")), QStringLiteral("number")},
            {"status in other letter case", set("status", QStringLiteral("Posted")),
             QStringLiteral("status")},
            {"unknown kind", set("kind", QStringLiteral("closing")), QStringLiteral("kind")},
            {"lines missing", drop("lines"), QStringLiteral("lines")},
            {"author null", set("author", QJsonValue::Null), QStringLiteral("author")},
            {"createdAt no time stamp", set("createdAt", QStringLiteral("yesterday")),
             QStringLiteral("createdAt")},
            {"line without its base amount", inside("lines", drop("baseCredit")),
             QStringLiteral("lines[0].baseCredit")},
        },
        [](const S::JournalView &view, const QJsonObject &body) {
            // QJsonObject::value() gives an undefined value for a missing key, so isString() is
            // false both for that and for null. One comparison thus covers the row with postedAt,
            // the row with null and the row without it.
            EXPECT_EQ(view.postedAt.has_value(), body.value(QLatin1StringView("postedAt")).isString());
            // A null text must become an empty optional. Reading it as a present but empty string
            // would fail here.
            EXPECT_EQ(view.voidReason.has_value(), body.value(QLatin1StringView("voidReason")).isString());
        });
}

// A list is not read in part: one element that breaks the rules makes the whole decoding throw,
// and the error's path has to lead to that element.
TEST(JournalsRecordsTest, OneBadElementFailsTheWholeReply) {
    // The reader returns nothing, so calls that decode different record types fit into one table.
    struct Row {
        const char *name;
        std::function<void()> read;
        QString failingAt;
    };
    // Indexes in the expected paths count from zero, so the second item's status is
    // items[1].status. When the reply itself is an array there is no key to begin with, and the
    // path starts at the bracket: [1].name.
    const std::vector<Row> rows = {
        {"page with an unknown status",
         [] {
             // The first item is valid, which shows that the index follows the faulty element. Its
             // date is just "d": the decoder takes the date as plain text and does not check its
             // form.
             api::decodeJson<S::JournalPage>(
                 R"({"totalCount":2,"items":[{"id":"j1","status":"draft","kind":"standard","date":"d","number":1,)"
                 R"("numberText":"1","branchId":"b","total":"0","author":"a"},{"id":"j2","status":"deleted",)"
                 R"("kind":"standard","date":"d","number":2,"numberText":"2","branchId":"b","total":"0","author":"a"}]})");
         },
         QStringLiteral("items[1].status")},
        {"page without items", [] { api::decodeJson<S::JournalPage>(R"({"totalCount":0})"); },
         QStringLiteral("items")},
        {"authors, one without a name",
         [] { api::decodeJson<QList<S::Author>>(R"([{"id":"u1","name":"Sam"},{"id":"u2","name":null}])"); },
         QStringLiteral("[1].name")},
        {"lines file without errors", [] { api::decodeJson<S::JournalLinesFile>(R"({"lines":[]})"); },
         QStringLiteral("errors")},
        {"lines file with a bad row error",
         [] {
             // A row number sent as the text "3" is not converted; it fails like any other wrong
             // type.
             api::decodeJson<S::JournalLinesFile>(
                 R"({"lines":[],"errors":[{"row":"3","code":"c","args":{}}]})");
         },
         QStringLiteral("errors[0].row")},
    };
    for (const Row &r : rows) {
        // Adds the row's name to each failure reported in this pass of the loop.
        SCOPED_TRACE(r.name);
        // Only DecodingError is caught. An exception of another type leaves the loop and fails the
        // test through GoogleTest.
        try {
            r.read();
            // Reached only when the reader returned without throwing. ADD_FAILURE does not end the
            // test, so the remaining rows still run.
            ADD_FAILURE() << "read";
        } catch (const api::DecodingError &e) {
            EXPECT_EQ(e.path, r.failingAt);
        }
    }
    // The counterpart that must be read. The file line has no member for currency, so that key is
    // ignored, and its null description counts as absent.
    const auto file = api::decodeJson<S::JournalLinesFile>(
        R"({"lines":[{"accountId":"a1","debit":"1","credit":"0","currency":"USD","description":null}],)"
        R"("errors":[{"row":2,"code":"c","args":{}},{"row":4,"code":"c","args":{"x":"y"}}]})");
    // Equality with a line built from three values shows that nothing else was filled in.
    EXPECT_EQ(file.lines,
              (QList<S::JournalFileLine>{{QStringLiteral("a1"), QStringLiteral("1"), QStringLiteral("0")}}));
    // Both errors are kept, the one with empty args as well as the one with an argument.
    EXPECT_EQ(file.errors.size(), 2);
}

// The joined names pin both spelling and order, so renaming or reordering a value shows up as a
// changed string.
TEST(JournalsRecordsTest, EnumerationsTravelAsTheirExactNames) {
    EXPECT_EQ(reply_edits::wires<S::JournalStatus>(), QStringLiteral("draft,approved,posted,voided"));
    EXPECT_EQ(reply_edits::wires<S::EntryKind>(), QStringLiteral("standard,opening,yearClosing"));
    EXPECT_EQ(reply_edits::wires<S::JournalStep>(), QStringLiteral("first,previous,next,last"));
    // Matching is by exact letter case, and an unknown text gives an empty optional here instead
    // of an exception. The decoder is what turns such a text into an error.
    EXPECT_EQ(api::fromWire<S::EntryKind>(u"yearClosing"), S::EntryKind::yearClosing);
    EXPECT_EQ(api::fromWire<S::EntryKind>(u"yearclosing"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::JournalStatus>(u"Posted"), std::nullopt);
    // An optional enumeration is absent only when missing or null; an unknown text fails it.
    EXPECT_THROW(api::decodeJson<S::JournalInput>(R"({"date":"d","branchId":"b","lines":[],"kind":"other"})"),
                 api::DecodingError);
    // Apart from kind, this body equals the one that throws above. As this one is read, the
    // exception there can only come from "other".
    EXPECT_EQ(api::decodeJson<S::JournalInput>(R"({"date":"d","branchId":"b","lines":[],"kind":null})").kind,
              std::nullopt);
}

// Every key a record has on the wire, written out in full: a misspelt key or a wrong type loses the value.
TEST(JournalsRecordsTest, EveryKeySurvivesARoundTrip) {
    // Hides the record type behind a function from text to object, so that one table can hold
    // records of different types.
    struct Row {
        const char *name;
        std::function<QJsonObject(const QByteArray &)> roundTrip;
        const char *json;
    };
    // The argument serves only to name a type: decltype(record) picks what to decode, and the
    // value itself is not used. The inner lambda therefore needs no capture and can outlive the
    // call that made it.
    const auto through = [](auto record) {
        return [](const QByteArray &text) {
            // For example, a decoder looking for a misspelt costCentreId would skip the real key
            // as unknown, and the object written back would lack it.
            return api::toJson(api::decodeJson<decltype(record)>(text)).toObject();
        };
    };
    // The time stamps all have milliseconds and a Z because they are compared as text with what
    // the encoder writes. The byte count 9007199254740993 is 2^53 + 1, which a double cannot hold:
    // passing through one would turn it into 9007199254740992. The page row shows that an empty
    // list is still written as [].
    const std::vector<Row> rows = {
        {"line input", through(S::JournalLineInput{}),
         R"({"accountId":"a1","debit":"10","credit":"0","description":"d","currency":"USD",)"
         R"("exchangeRate":"1310.5","branchId":"b1","costCentreId":"cc1"})"},
        {"view", through(S::JournalView{}),
         R"({"id":"j7","version":3,"status":"voided","kind":"opening","date":"2024-03-01","number":17,)"
         R"("numberText":"17","branchId":"b1","description":"d","total":"10","voidReason":"dup",)"
         R"("author":"sam","createdAt":"2024-03-01T09:00:00.000Z","postedAt":"2024-03-02T10:00:00.000Z",)"
         R"("voidedAt":"2024-03-03T11:00:00.000Z","lines":[{"lineNo":1,"accountId":"a1","accountCode":"1",)"
         R"("accountNameAr":"نقد","accountNameEn":"Cash","branchId":"b1","costCentreId":"cc1",)"
         R"("description":"l","currency":"IQD","exchangeRate":"1","debit":"10","credit":"0",)"
         R"("baseDebit":"10","baseCredit":"0"}]})"},
        {"summary", through(S::JournalSummary{}),
         R"({"id":"j1","status":"draft","kind":"yearClosing","date":"2024-12-31","number":9,)"
         R"("numberText":"9","branchId":"b1","description":"d","total":"0","author":"sam"})"},
        {"page", through(S::JournalPage{}), R"({"totalCount":0,"items":[]})"},
        {"author", through(S::Author{}), R"({"id":"u1","name":"Sam"})"},
        {"file line", through(S::JournalFileLine{}),
         R"({"accountId":"a1","debit":"1","credit":"0","description":"d"})"},
        {"attachment", through(S::AttachmentView{}),
         R"({"id":"at1","fileName":"scan.heic","kind":"heic","bytes":9007199254740993,"sha256":"ab",)"
         R"("note":"n","addedAt":"2024-03-01T09:00:00.000Z","addedBy":"sam",)"
         R"("removedAt":"2024-03-02T09:00:00.000Z","removedBy":"lee"})"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        try {
            // Objects compare by key and value, so the order of keys in the text does not matter.
            EXPECT_EQ(r.roundTrip(QByteArray(r.json)), object(r.json));
        } catch (const api::DecodingError &e) {
            // Reports the decoding error and goes on, so one broken record does not hide the rows
            // after it.
            ADD_FAILURE() << e.what();
        }
    }
    // The attachment row above uses heic alone; this covers the names of the other kinds.
    EXPECT_EQ(reply_edits::wires<S::AttachmentKind>(), QStringLiteral("pdf,png,jpeg,heic,tiff"));
}

} // namespace
