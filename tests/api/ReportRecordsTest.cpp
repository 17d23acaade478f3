// The statement and report records on the wire: missing, JSON null and the text "null" kept apart, strict
// enumerations that fail the whole reply naming the key path, and lists kept at the length they came.
#include "core/Coding.h"
#include "reports/Records.h"
#include "statements/Records.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <functional>

namespace S = Components::Schemas;
using api::DecodingError;

namespace {

// Takes std::string so that a test can join a shared head and its own tail with + before the bytes
// go to api::decodeJson. A decoding failure leaves as a thrown DecodingError, which the failure
// table further down catches.
template <class T> T decode(const std::string &json) {
    return api::decodeJson<T>(QByteArray::fromStdString(json));
}

// Gives expected JSON as a parsed value, so comparisons with api::toJson ignore spacing and the
// order of an object's keys. The order of list elements still counts.
QJsonValue json(const std::string &text) {
    return api::parseJson(QByteArray::fromStdString(text));
}

// Joins the wire texts in the order api::allCases gives them, so a case that is added, dropped,
// renamed or moved changes the string.
template <class E> QString wires() {
    QStringList all;
    for (const E value : api::allCases<E>())
        all.append(api::wire(value));
    return all.join(u',');
}

// A missing key and a JSON null both leave the field absent; the text "null" is the enumeration's own
// case. Encoding writes nothing for an absent field.
TEST(ReportRecords, MissingNullAndTheTextNullAreThreeThings) {
    // Row 0 carries the text "null" in both fields, row 1 a JSON null in both, and row 2 leaves
    // both keys out.
    const auto rows = decode<QList<S::IfrsRow>>(R"([{"kind":"title","title":"null","line":"null"},)"
                                                R"({"kind":"line","title":null,"line":null},)"
                                                R"({"kind":"total"}])");
    // ASSERT ends the test here on a wrong size; with EXPECT the indexing below could run past the
    // end of the list.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].title, S::IfrsTitle::null);
    EXPECT_EQ(rows[0].line, S::IfrsLine::null);
    EXPECT_EQ(rows[1].title, std::nullopt);
    EXPECT_EQ(rows[1].line, std::nullopt);
    // Starts from an empty record with only the kind set, so comparing whole records also shows
    // that decoding {"kind":"total"} filled in nothing else.
    S::IfrsRow total{};
    total.kind = S::IfrsRowKind::total;
    EXPECT_EQ(rows[2], total);
    EXPECT_EQ(api::toJson(rows[0]), json(R"({"kind":"title","title":"null","line":"null"})"));
    // Row 1 does not come back as it was sent: its two JSON nulls are dropped and only "kind" is
    // written.
    EXPECT_EQ(api::toJson(rows[1]), json(R"({"kind":"line"})"));

    // The statement's comparison start may be missing; its end may not.
    const auto ifrs =
        decode<S::IfrsStatement>(R"({"from":"a","to":"b","beforeFrom":null,"beforeTo":"c","rows":[]})");
    // The bounds here are texts such as "a" and "c", so decoding this record does not check that
    // they are dates.
    EXPECT_EQ(ifrs.beforeFrom, std::nullopt);
    EXPECT_EQ(api::toJson(ifrs), json(R"({"from":"a","to":"b","beforeTo":"c","rows":[]})"));

    // Ages and cheque totals: missing and null are absent, an empty list is a present, empty list.
    const std::string statementHead = R"({"accountId":"a1","from":"a","to":"b","openingBalance":"0",)"
                                      R"("totalDebit":"0","totalCredit":"0","closingBalance":"0","lines":[])";
    // statementHead stops before the closing brace, so each case adds its own tail: a bare brace
    // here, the two optional keys in the cases below.
    const auto bare = decode<S::AccountStatement>(statementHead + "}");
    EXPECT_EQ(bare, decode<S::AccountStatement>(statementHead + R"(,"ages":null,"cheques":null})"));
    EXPECT_EQ(bare.ages, std::nullopt);
    EXPECT_EQ(bare.cheques, std::nullopt);
    EXPECT_EQ(api::toJson(bare), json(statementHead + "}"));
    const auto emptyAges = decode<S::AccountStatement>(statementHead + R"(,"ages":[]})");
    // Must hold before the list is reached through the optional on the next line.
    ASSERT_TRUE(emptyAges.ages.has_value());
    EXPECT_TRUE(emptyAges.ages->isEmpty());
    // The empty list is written back as "ages":[], while the bare statement above writes no "ages"
    // key, so the difference survives a round trip.
    EXPECT_EQ(api::toJson(emptyAges), json(statementHead + R"(,"ages":[]})"));
}

// No enumeration has a fallback: an unknown text, also one that differs only in letter case, fails the
// whole reply and the error names the key path. Required keys, and amounts as JSON strings, likewise.
TEST(ReportRecords, DecodingFailuresNameTheKeyPath) {
    // A valid row used as the base: the variants below copy it and break one thing each, so the
    // reported error can have only one cause.
    const std::string row = R"({"kind":"account","level":1,"isGroup":false,"debit":"0","credit":"0",)"
                            R"("netDebit":"0","netCredit":"0"})";
    // Ends inside the open "rows" list; each case appends its rows and then "]}".
    const std::string income =
        R"({"from":"a","to":"b","income":"0","costOfSales":"0","grossResult":"0","expenses":"0",)"
        R"("netResult":"0","rows":[)";
    // The 7 is the length of "account". The result, "Account", differs from a valid kind only in
    // its first letter.
    std::string lowerKind = row;
    lowerKind.replace(lowerKind.find("account"), 7, "Account");
    std::string noNetCredit = row;
    // The 16 characters include the leading comma, so what remains is still valid JSON and the
    // failure is about the key, not the syntax. If the row's text changes and find misses, replace
    // throws std::out_of_range and the test fails instead of passing unnoticed.
    noNetCredit.replace(noNetCredit.find(R"(,"netCredit":"0")"), 16, "");
    // Ends with a comma after "closingCash", ready for each case to add "lines" and the closing
    // brace.
    const std::string cashFlow = R"({"from":"a","to":"b","netProfit":"0","operating":"0","investing":"0",)"
                                 R"("financing":"0","openingCash":"0","netChange":"0","closingCash":"0",)";
    // Complete but for "isGroup", which the trial balance case expects to be reported as missing.
    const std::string trialRow = R"({"accountId":"a","code":"1","nameAr":"x","level":1,"openingDebit":"0",)"
                                 R"("openingCredit":"0","debit":"0","credit":"0","closingDebit":"0",)"
                                 R"("closingCredit":"0"})";
    // The path joins keys with dots and puts list positions, counted from 0, in brackets. It is
    // both the expected error path and the trace label in the loop.
    struct Row {
        const char *path;
        std::function<void()> decodeIt;
        DecodingError::Kind kind;
    };
    // Lambdas that capture by reference use the strings above, which outlive the loop that calls
    // them. The first case puts a good row before the bad one, so index 1 proves that positions
    // are counted. The year 2147483648 is one above the largest signed 32-bit integer and must be
    // refused as a type mismatch, not wrapped to a negative year.
    const std::vector<Row> rows = {
        {"rows[1].kind", [&] { decode<S::IncomeStatement>(income + row + "," + lowerKind + "]}"); },
         DecodingError::Kind::unknownEnum},
        {"rows[0].kind",
         [&] {
             // Works on a copy because later cases still need the unchanged row.
             std::string other = row;
             other.replace(other.find("account"), 7, "subtotal");
             decode<S::BalanceSheet>(
                 R"({"from":"a","to":"b","debit":"0","credit":"0","netResult":"0","rows":[)" + other + "]}");
         },
         DecodingError::Kind::unknownEnum},
        {"rows[0].netCredit", [&] { decode<S::IncomeStatement>(income + noNetCredit + "]}"); },
         DecodingError::Kind::keyMissing},
        {"rows[0].title",
         [] {
             decode<S::IfrsStatement>(
                 R"({"from":"a","to":"b","beforeTo":"c","rows":[{"kind":"title","title":"Profit"}]})");
         },
         DecodingError::Kind::unknownEnum},
        {"rows[1].line",
         [] {
             // The first row is valid without a "line", so the error belongs to index 1; "NULL"
             // does not match the case whose text is "null".
             decode<S::IfrsStatement>(
                 R"({"from":"a","to":"b","beforeTo":"c","rows":[{"kind":"line"},{"kind":"line","line":"NULL"}]})");
         },
         DecodingError::Kind::unknownEnum},
        {"rows[0].kind",
         [] {
             decode<S::IfrsStatement>(R"({"from":"a","to":"b","beforeTo":"c","rows":[{"kind":"heading"}]})");
         },
         DecodingError::Kind::unknownEnum},
        {"beforeTo", [] { decode<S::IfrsStatement>(R"({"from":"a","to":"b","rows":[]})"); },
         DecodingError::Kind::keyMissing},
        {"lines[0].section",
         [&] {
             decode<S::CashFlowStatement>(cashFlow +
                                          R"("lines":[{"section":"Operating","nameAr":"x","amount":"1"}]})");
         },
         DecodingError::Kind::unknownEnum},
        {"lines[0].amount",
         [&] {
             // The section is valid here, so the bare number 1 is the only fault: a JSON number is
             // not turned into an amount text.
             decode<S::CashFlowStatement>(cashFlow +
                                          R"("lines":[{"section":"investing","nameAr":"x","amount":1}]})");
         },
         DecodingError::Kind::typeMismatch},
        {"netChange",
         [&] {
             std::string missing = cashFlow;
             // This time the trailing comma goes with the key, 16 characters in all, since
             // "netChange" stands between other keys.
             missing.replace(missing.find(R"("netChange":"0",)"), 16, "");
             decode<S::CashFlowStatement>(missing + R"("lines":[]})");
         },
         DecodingError::Kind::keyMissing},
        {"rows[0].isGroup",
         [&] {
             decode<S::TrialBalance>(
                 R"({"from":"a","to":"b","openingDebit":"0","openingCredit":"0","debit":"0",)"
                 R"("credit":"0","closingDebit":"0","closingCredit":"0","rows":[)" +
                 trialRow + "]}");
         },
         DecodingError::Kind::keyMissing},
        {"lines[0].isReversal",
         [] {
             decode<S::Movements>(
                 R"({"debit":"0","credit":"0","expense":"0","revenue":"0","lines":[{"date":"d",)"
                 R"("sourceType":"t","sourceId":"i","sourceNumber":"1","isReversal":"false",)"
                 R"("accountId":"a","code":"1","nameAr":"x","debit":"0","credit":"0",)"
                 R"("expense":"0","revenue":"0"}]})");
         },
         DecodingError::Kind::typeMismatch},
        {"[0].isVoided",
         [] {
             // The reply is itself a list, so the path begins with the index and has no key before
             // it.
             decode<QList<S::FoundDocument>>(
                 R"([{"type":"journal","id":"j","number":"1","date":"d","amount":"1","isVoided":"true"}])");
         },
         DecodingError::Kind::typeMismatch},
        {"total", [] { decode<S::ExpenseAnalysis>(R"({"year":2024,"rows":[],"months":[],"total":12})"); },
         DecodingError::Kind::typeMismatch},
        {"year",
         [] { decode<S::ExpenseAnalysis>(R"({"year":2147483648,"rows":[],"months":[],"total":"0"})"); },
         DecodingError::Kind::typeMismatch},
        {"rows[0].ages",
         [] {
             // The outer "ages" is present though empty; the row's own is missing and is required,
             // unlike the optional "ages" of an account statement.
             decode<S::PartyBalances>(
                 R"({"date":"d","debit":"0","credit":"0","ages":[],"rows":[{"accountId":"p",)"
                 R"("code":"1","nameAr":"x","debit":"0","credit":"0"}]})");
         },
         DecodingError::Kind::keyMissing},
        {"total", [] { decode<S::PartyMovements>(R"({"from":"a","to":"b","rows":[]})"); },
         DecodingError::Kind::keyMissing},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.path);
        try {
            r.decodeIt();
            // Reached only when decoding succeeded. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.kind, r.kind);
            EXPECT_EQ(e.path, QString::fromLatin1(r.path));
        }
    }
}

// The expense months and the party age bands come in whatever number the server sends; they are kept so,
// and optional texts missing or null are absent.
TEST(ReportRecords, ServerSizedListsAreKeptAsTheyCome) {
    // The row has 3 months against 13 at the top, so neither list is padded or cut to twelve or
    // matched to the other. The unknown key "extra" is ignored.
    const auto analysis = decode<S::ExpenseAnalysis>(
        R"({"year":2024,"rows":[{"accountId":"a","code":"5","nameAr":"x","nameEn":null,"months":["1","2","3"],)"
        R"("total":"6","extra":true}],"months":["1","2","3","4","5","6","7","8","9","10","11","12","13"],)"
        R"("total":"6"})");
    ASSERT_EQ(analysis.rows.size(), 1);
    EXPECT_EQ(analysis.rows[0].months, (QList<QString>{"1", "2", "3"}));
    EXPECT_EQ(analysis.rows[0].nameEn, std::nullopt);
    EXPECT_EQ(analysis.months.size(), 13);

    // Four age bands in the heading and one in the row: the two lengths need not agree.
    const auto balances =
        decode<S::PartyBalances>(R"({"date":"d","debit":"5","credit":"0","ages":["5","0","0","0"],"rows":[)"
                                 R"({"accountId":"p","code":"1","nameAr":"x","debit":"5","credit":"0",)"
                                 R"("ages":["5"],"phone":null}]})");
    EXPECT_EQ(balances.ages.size(), 4);
    ASSERT_EQ(balances.rows.size(), 1);
    EXPECT_EQ(balances.rows[0].ages, QList<QString>{"5"});
    EXPECT_EQ(balances.rows[0].phone, std::nullopt);

    // An optional amount of a party line left out is written back left out.
    const std::string line = R"({"accountId":"p","code":"1","nameAr":"x","opening":"0","receipts":"0",)"
                             R"("chequesInHand":"0","payments":"0","returnedCheques":"0","journalDebit":"0",)"
                             R"("journalCredit":"0","endorsed":"0","balance":"0"})";
    const auto movement = decode<S::PartyMovement>(line);
    EXPECT_EQ(movement.sales, std::nullopt);
    // Equality with the input shows that no "sales" key is written, not even as null.
    EXPECT_EQ(api::toJson(movement), json(line));
}

// The document kind travels under "type", and the cases of every enumeration keep their wire texts in order.
TEST(ReportRecords, KeysAndEnumerationTextsAreTheWireOnes) {
    // Filled by position, so the order of the members matters. The texts all differ, so two
    // swapped members would show up under the wrong keys in the comparison below.
    const S::FoundDocument found{QStringLiteral("salesInvoice"), QStringLiteral("i1"), QStringLiteral("12/3"),
                                 QStringLiteral("2024-01-02"),   QStringLiteral("50"), true};
    const std::string foundJson =
        R"({"type":"salesInvoice","id":"i1","number":"12/3","date":"2024-01-02","amount":"50","isVoided":true})";
    EXPECT_EQ(api::toJson(found), json(foundJson));
    EXPECT_EQ(decode<S::FoundDocument>(foundJson), found);

    struct Row {
        const char *name;
        QString wires;
        const char *expected;
    };
    // Where an enumeration has a "null" case, it is listed like the others and stands last.
    const std::vector<Row> rows = {
        {"StatementRowKind", wires<S::StatementRowKind>(),
         "account,closingStock,costOfSales,grossResult,netResult"},
        {"IfrsRowKind", wires<S::IfrsRowKind>(), "title,line,account,total"},
        {"IfrsTitle", wires<S::IfrsTitle>(),
         "nonCurrentAssets,totalNonCurrentAssets,currentAssets,totalCurrentAssets,totalAssets,equity,"
         "totalEquity,"
         "nonCurrentLiabilities,totalNonCurrentLiabilities,currentLiabilities,totalCurrentLiabilities,"
         "totalLiabilities,totalEquityAndLiabilities,grossProfit,operatingProfit,profitBeforeFinancingAndTax,"
         "profitBeforeTax,profit,unclosedResult,null"},
        {"CashFlowSection", wires<S::CashFlowSection>(), "operating,investing,financing"},
        {"MovementOrder", wires<S::MovementOrder>(), "date,number,type,null"},
        {"PartySide", wires<S::PartySide>(), "both,receivable,payable,null"},
        {"PartyOrder", wires<S::PartyOrder>(), "code,name,null"},
    };
    // The name is added to the message because all rows fail on the same line.
    for (const Row &r : rows)
        EXPECT_EQ(r.wires, QString::fromLatin1(r.expected)) << r.name;
}

} // namespace
