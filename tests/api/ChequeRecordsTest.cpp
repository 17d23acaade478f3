// The cheque register and cheque operation records: what a reply must hold, where a bad value fails it, the
// exact texts of the sorts and operation kinds, what an operation's input writes, and the round trips.
#include "cheques/Records.h"
#include "core/Coding.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

namespace S = Components::Schemas;

namespace {

using namespace reply_edits;

// Checks how the cheque records are read and written, with no server involved. Small JSON texts
// are joined into larger ones, so a cheque or a count pair is spelled out once and reused. The
// reading tests take a good text and a table of edits, each with the path at which reading must
// fail, or nullopt where it must still succeed. The other tests look at the writing side: which
// keys an object holds, the texts of the enumerations, and whether a record decoded and encoded
// again keeps all its keys.
const QByteArray account = R"({"id":"a5","code":"1201","nameAr":"مصرف","nameEn":"Bank"})";
// The cheque number is text: "000123" would lose its zeros as a number. The party has no nameEn
// while the account above has one, so both shapes are read. This constant must stay above the
// texts that embed it, as they are joined at start-up from top to bottom.
const QByteArray chequeJson =
    R"({"id":"q1","voucherId":"v7","direction":"received","state":"open","number":"000123",)"
    R"("dueDate":"2024-04-01","amount":"100","party":{"id":"a9","code":"2101","nameAr":"زبون"}})";
// The trailing zeros of "150.500" are deliberate data: a round trip that tidied the amount to
// 150.5 would be noticed.
const QByteArray countJson = R"({"count":2,"amount":"150.500"})";
// A day is a date and eight such pairs, all with the same values, so only the key tells them apart
// in a failure's path.
const QByteArray dayJson = R"({"date":"2024-03-01","inSafe":)" + countJson + R"(,"underCollection":)" +
                           countJson + R"(,"collected":)" + countJson + R"(,"endorsed":)" + countJson +
                           R"(,"received":)" + countJson + R"(,"outstanding":)" + countJson + R"(,"paid":)" +
                           countJson + R"(,"issued":)" + countJson + "}";
// Its single move holds every optional key, so the cases below can take them away or set them to
// null one by one.
const QByteArray historyJson =
    R"({"cheque":)" + chequeJson +
    R"(,"voucherKind":"receipt","voucherNumber":7,"voucherDate":"2024-03-01","moves":[{"operationId":"o4",)"
    R"("kind":"clearingDeposit","status":"voided","date":"2024-04-02","number":3,"before":"open",)"
    R"("after":"collected","account":)" +
    account + R"(,"note":"n"}]})";
// A posted operation that also has a void reason and a void moment. It must still read, so the
// reader does not check the optional fields against the status.
const QByteArray operationJson =
    R"({"id":"o4","version":2,"kind":"endorsement","direction":"received","status":"posted",)"
    R"("date":"2024-04-01","number":3,"branchId":"b1","costCentreId":"cc1","account":)" +
    account +
    R"(,"total":"100","notes":"n","voidReason":"r","author":"sam","createdAt":"2024-04-01T09:00:00.000Z",)"
    R"("postedAt":"2024-04-01T10:00:00.000Z","voidedAt":"2024-04-02T10:00:00.000Z","lines":[{"lineNo":1,)"
    R"("cheque":)" +
    chequeJson + R"(,"note":"first"}]})";

// Unknown keys are ignored at any depth tried here, while a missing required key or an unknown
// enumeration text fails the whole reply, with the path of the value at fault.
TEST(ChequeRecordsTest, RegisterRecordsReadByTheirRules) {
    expectReading<S::ChequePage>(
        R"({"totalCount":1,"totalAmount":"100","items":[)" + chequeJson + "]}",
        {
            {"as it is", asItIs(), std::nullopt},
            {"an unknown key", set("pages", 3), std::nullopt},
            {"an unknown key in a cheque", inside("items", set("colour", QStringLiteral("red"))),
             std::nullopt},
            {"no total amount", drop("totalAmount"), QStringLiteral("totalAmount")},
            {"a cheque without its amount", inside("items", drop("amount")),
             QStringLiteral("items[0].amount")},
            {"a cheque in a state of its own", inside("items", set("state", QStringLiteral("bounced"))),
             QStringLiteral("items[0].state")},
        });
    // Missing and null must read alike for the move's four optional keys. The helper both() joins
    // two edits, hence the nesting for four. "clearing" is only the start of "clearingDeposit" and
    // must be refused, so the match is on the whole text. The voucher number is a real number, so
    // "7" in quotes fails.
    expectReading<S::ChequeHistory>(
        historyJson,
        {
            {"as it is", asItIs(), std::nullopt},
            {"no moves", set("moves", QJsonArray()), std::nullopt},
            {"a bare move",
             inside("moves", both(both(drop("before"), drop("after")), both(drop("account"), drop("note")))),
             std::nullopt},
            {"a move with nulls",
             inside("moves", both(both(set("before", QJsonValue::Null), set("after", QJsonValue::Null)),
                                  both(set("account", QJsonValue::Null), set("note", QJsonValue::Null)))),
             std::nullopt},
            {"a kind outside the table", inside("moves", set("kind", QStringLiteral("clearing"))),
             QStringLiteral("moves[0].kind")},
            {"a voucher kind outside the table", set("voucherKind", QStringLiteral("journal")),
             QStringLiteral("voucherKind")},
            {"the voucher number as a text", set("voucherNumber", QStringLiteral("7")),
             QStringLiteral("voucherNumber")},
        });
    // 3e9 is above 2147483647, the largest signed 32-bit value, and has to fail instead of
    // wrapping round. The helper inside() reaches into objects as well as lists, which shows in
    // the paths: total.paid.count has no index, days[0].issued has one.
    expectReading<S::ChequeMonth>(
        R"({"year":2024,"month":3,"days":[)" + dayJson + R"(],"total":)" + dayJson + "}",
        {
            {"as it is", asItIs(), std::nullopt},
            {"no days", set("days", QJsonArray()), std::nullopt},
            {"a count past 32 bits", inside("total", inside("paid", set("count", 3e9))),
             QStringLiteral("total.paid.count")},
            {"a day without its issued pair", inside("days", drop("issued")),
             QStringLiteral("days[0].issued")},
        });

    // A bare move writes back only its five keys; amounts compare as the texts they are.
    const S::ChequeHistory history = api::decodeJson<S::ChequeHistory>(historyJson);
    // A copy, because the decoded history is const.
    S::ChequeMove bare = history.moves.first();
    bare.before = bare.after = std::nullopt;
    bare.account = std::nullopt;
    bare.note = std::nullopt;
    // Compared as objects, so the order of keys is irrelevant, but a key written with null would
    // make them differ.
    EXPECT_EQ(api::toJson(bare).toObject(),
              object(R"({"operationId":"o4","kind":"clearingDeposit","status":"voided","date":"2024-04-02",)"
                     R"("number":3})"));
    S::ChequeDay ten = api::decodeJson<S::ChequeDay>(dayJson);
    S::ChequeDay tenAgain = ten;
    ten.inSafe.amount = QStringLiteral("10");
    tenAgain.inSafe.amount = QStringLiteral("10.000");
    // "10" and "10.000" are the same number, yet the records differ. Whoever needs equality by
    // value has to convert the amounts first.
    EXPECT_NE(ten, tenAgain);
}

// Covers the full operation, its short form in a page, and the order of its lines.
TEST(ChequeRecordsTest, OperationRecordsReadByTheirRules) {
    // Six optional fields are taken away together, and three are also tried as null. A moment is
    // parsed and not just stored, so "yesterday" fails at createdAt. A version of 2.5 is refused
    // and not cut down to 2.
    expectReading<S::OperationView>(
        operationJson,
        {
            {"as it is", asItIs(), std::nullopt},
            {"the optional fields missing",
             both(both(both(drop("postedAt"), drop("voidedAt")), both(drop("voidReason"), drop("notes"))),
                  both(drop("account"), drop("costCentreId"))),
             std::nullopt},
            {"the optional fields null",
             both(both(set("postedAt", QJsonValue::Null), set("voidedAt", QJsonValue::Null)),
                  set("account", QJsonValue::Null)),
             std::nullopt},
            {"no creation moment", drop("createdAt"), QStringLiteral("createdAt")},
            {"a creation moment that is no moment", set("createdAt", QStringLiteral("yesterday")),
             QStringLiteral("createdAt")},
            {"a status outside the table", set("status", QStringLiteral("approved")),
             QStringLiteral("status")},
            {"a line's cheque without its amount", inside("lines", inside("cheque", drop("amount"))),
             QStringLiteral("lines[0].cheque.amount")},
            {"the version a fraction", set("version", 2.5), QStringLiteral("version")},
        });
    // The count says 9 although one item is present, and the reply still reads: the total is not
    // checked against the length of the list. The summary also goes without account and notes,
    // which are optional here.
    expectReading<S::OperationPage>(
        R"({"totalCount":9,"items":[{"id":"o4","kind":"return","direction":"issued","status":"waiting",)"
        R"("date":"2024-04-01","number":3,"total":"100","extra":true}]})",
        {
            {"as it is", asItIs(), std::nullopt},
            {"no items whatever the count", set("items", QJsonArray()), std::nullopt},
            {"a summary without its total", inside("items", drop("total")), QStringLiteral("items[0].total")},
        });
    // Lines stay in the order they come.
    QJsonObject twoLines = object(operationJson);
    // toArray() and toObject() return copies, so each changed piece has to be inserted again,
    // ending with the lines further down.
    QJsonArray lines = twoLines.value(QLatin1StringView("lines")).toArray();
    QJsonObject second = lines.at(0).toObject();
    // The second line gets a lower number than the first. Sorting by lineNo would give 0, 1,
    // whereas the order of arrival gives 1, 0, as asserted below.
    second.insert(QLatin1StringView("lineNo"), 0);
    lines.append(second);
    twoLines.insert(QLatin1StringView("lines"), lines);
    const S::OperationView read = api::decodeJson<S::OperationView>(QJsonDocument(twoLines).toJson());
    ASSERT_EQ(read.lines.size(), 2);
    EXPECT_EQ(read.lines.at(0).lineNo, 1);
    EXPECT_EQ(read.lines.at(1).lineNo, 0);
}

// Unset fields must leave no key behind, not even one with null.
TEST(ChequeRecordsTest, AnOperationInputWritesOnlyWhatItHolds) {
    // The enumerator has an underscore because return is a C++ keyword; it travels as plain
    // "return". One line has a note and the other has none, so both forms appear in the output.
    const S::OperationInput bare{
        .kind = S::OperationKind::_return,
        .date = QStringLiteral("2024-04-01"),
        .branchId = QStringLiteral("b1"),
        .lines = {{QStringLiteral("q1")}, {QStringLiteral("q2"), QStringLiteral("late")}},
        .clientRequestId = QStringLiteral("R1")};
    EXPECT_EQ(api::toJson(bare).toObject(),
              object(R"({"kind":"return","date":"2024-04-01","branchId":"b1","lines":[{"chequeId":"q1"},)"
                     R"({"chequeId":"q2","note":"late"}],"clientRequestId":"R1"})"));
    // The update wraps the same operation unchanged under its own key, with the version 3 kept
    // outside it.
    EXPECT_EQ(
        api::toJson(S::OperationUpdate{3, bare}).toObject().value(QLatin1StringView("operation")).toObject(),
        api::toJson(bare).toObject());
    // An absent note differs from an empty one.
    EXPECT_NE((S::OperationLineInput{QStringLiteral("q1")}),
              (S::OperationLineInput{QStringLiteral("q1"), QString()}));
}

// The texts are joined in table order, so adding, renaming or moving an entry breaks the test.
TEST(ChequeRecordsTest, EnumerationsTravelAsTheirExactNames) {
    EXPECT_EQ(wires<S::ChequeSort>(), QStringLiteral("dueDate,number,amount,state,party,bank,null"));
    EXPECT_EQ(wires<S::OperationKind>(),
              QStringLiteral("deposit,clearingDeposit,collection,return,endorsement,stop"));
    // The sort "null" is a text like the others; the JSON null is no sort at all.
    EXPECT_EQ(api::fromWire<S::ChequeSort>(u"null"), S::ChequeSort::null);
    // fromWire answers nullopt for a text it does not know, and case counts. Decoding JSON throws
    // instead, as the last line shows.
    EXPECT_EQ(api::fromWire<S::ChequeSort>(u"Null"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::ChequeSort>(u""), std::nullopt);
    // The inner quotes belong to the JSON, so this decodes the string "null"; without them, in the
    // next line, it is the JSON null.
    EXPECT_EQ(api::decodeJson<S::ChequeSort>(R"("null")"), S::ChequeSort::null);
    EXPECT_THROW(api::decodeJson<S::ChequeSort>("null"), api::DecodingError);
}

// A key that the reader or the writer forgot would vanish here, so these texts need to hold the
// optional keys as well.
TEST(ChequeRecordsTest, EveryKeySurvivesARoundTrip) {
    expectRoundTrip<S::ChequeHistory>(historyJson);
    expectRoundTrip<S::ChequeMonth>(R"({"year":2024,"month":3,"days":[)" + dayJson + R"(],"total":)" +
                                    dayJson + "}");
    // Three count pairs under different keys.
    expectRoundTrip<S::DueCheques>(R"({"issuedOutstanding":)" + countJson + R"(,"receivedInSafe":)" +
                                   countJson + R"(,"receivedUnderCollection":)" + countJson + "}");
    expectRoundTrip<S::OperationView>(operationJson);
    // Holds the keys that the bare input above leaves out, such as accountId, notes and number.
    // Its empty list of lines has to be written back as [], not dropped.
    expectRoundTrip<S::OperationUpdate>(
        R"({"version":3,"operation":{"kind":"deposit","date":"2024-04-01","branchId":"b1","lines":[],)"
        R"("accountId":"a5","notes":"n","costCentreId":"cc1","number":4,"clientRequestId":"R1"}})");
    // Adds the account and notes that the page's summary above goes without.
    expectRoundTrip<S::OperationSummary>(
        R"({"id":"o4","kind":"stop","direction":"issued","status":"waiting","date":"2024-04-01","number":3,)"
        R"("account":)" +
        account + R"(,"total":"100","notes":"n"})");
}

} // namespace
