// The chart of accounts records on the wire: the reserved-word keys, what is left out, and the
// enumerations whose texts are easy to get wrong.
#include "accounts/Records.h"
#include "core/Coding.h"
#include "records/Tables.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

#include <gtest/gtest.h>

#include <functional>

namespace S = Components::Schemas;
using api::DecodingError;

namespace {

// Checks how the chart of accounts records become JSON and come back, without a client or a
// server. Three small helpers do the conversions: decode reads a record from text, encoded writes
// one to a JSON value, and json parses the expected text. Since both sides of a comparison are
// parsed values, the order of keys and the spacing in the texts don't matter, but a missing or
// additional key does. Most tests are tables of rows walked by a loop that labels each failure
// with its row. The enumerations are compared as text, because there the order counts.
template <class T> T decode(const std::string &json) {
    return api::decodeJson<T>(QByteArray::fromStdString(json));
}

template <class T> QJsonValue encoded(const T &value) {
    return api::toJson(value);
}

// Takes the text up to its terminating zero, so it suits literals; a failed parse is not handled
// here and ends the calling test.
QJsonValue json(const char *text) {
    return api::parseJson(QByteArray(text));
}

// Leaves out nameEn and currency, so comparing the encoded account with this text also proves that
// absent values add no keys. DecodingFailuresNameTheKey edits a copy of it.
const std::string accountJson = R"({"id":"a1","parentId":"a0","code":"1.1","nameAr":"Cash","type":"bank",)"
                                R"("class":"assets","isGroup":false,"isActive":true,"ifrsLine":"cash"})";

// "class" is a C++ keyword, so the members are _type and _class while the JSON keys have no
// underscore. Reading, writing and comparing with the original text together pin the names in both
// directions.
TEST(AccountRecords, TypeAndClassTravelUnderTheirPlainKeys) {
    const auto account = decode<S::AccountInfo>(accountJson);
    EXPECT_EQ(account._type, S::AccountType::bank);
    EXPECT_EQ(account._class, S::AccountClass::assets);
    EXPECT_EQ(account.ifrsLine, S::IfrsLine::cash);
    EXPECT_EQ(account.nameEn, std::nullopt);
    EXPECT_EQ(encoded(account), api::parseJson(QByteArray::fromStdString(accountJson)));

    // Without a class the new account's body has no "class" key at all.
    const S::AccountInput input{
        QStringLiteral("2"), QStringLiteral("Debts"), S::AccountType::general, true, {}, {}, {}, {}, {}};
    // The five empty members at the end of input must leave no trace: just the four keys with
    // values are expected.
    EXPECT_EQ(encoded(input), json(R"({"code":"2","nameAr":"Debts","type":"general","isGroup":true})"));
    // Works on a copy and looks at the one key that changed, which shows that the value goes to
    // "class" and not to "_class".
    S::AccountInput classed = input;
    classed._class = S::AccountClass::liabilities;
    EXPECT_EQ(encoded(classed).toObject().value(QStringLiteral("class")),
              QJsonValue(QStringLiteral("liabilities")));
}

// Each row decodes a faulty text and states the kind of error and the path it must report. The
// path starts at the root of the decoded text and joins list positions and keys: "[1].kind" is the
// kind of the second item, "rates.days30" a key inside a nested object.
TEST(AccountRecords, DecodingFailuresNameTheKey) {
    // Wrapping the call in a std::function<void()> lets rows decode different record types in one
    // table; the decoded value is dropped, as only the error matters.
    struct Row {
        std::function<void()> decodeIt;
        DecodingError::Kind kind;
        const char *path;
    };
    // Renames both keys to their member names. The searched texts include the quotes, hence the
    // lengths 6 for "type" and 7 for "class"; these must match the searched text or the result is
    // broken JSON, which would fail for another reason.
    std::string underscored = accountJson;
    underscored.replace(underscored.find("\"type\""), 6, "\"_type\"");
    underscored.replace(underscored.find("\"class\""), 7, "\"_class\"");
    // The first row captures underscored by reference, so that string has to outlive the loop
    // below. The last row is a range check: 2147483648 is one more than a signed 32-bit integer
    // holds and counts as a type mismatch, while 2147483647 is accepted in
    // OptionalFieldsAreLeftOutAndExtraKeysDropped.
    const std::vector<Row> rows = {
        // The member names are not the keys.
        {[&] { decode<S::AccountInfo>(underscored); }, DecodingError::Kind::keyMissing, "type"},
        {[] {
             // The wire text is "assets"; the capital letter alone makes it unknown, so
             // enumeration texts are matched with their case.
             decode<S::AccountInfo>(R"({"id":"a","code":"1","nameAr":"x","type":"general","class":"Assets",)"
                                    R"("isGroup":false,"isActive":true})");
         },
         DecodingError::Kind::unknownEnum, "class"},
        {[] {
             // The class may be missing from a new account, but a class that is present and
             // unknown is an error and is not treated as absent.
             decode<S::AccountInput>(
                 R"({"code":"1","nameAr":"x","type":"general","isGroup":false,"class":"x"})");
         },
         DecodingError::Kind::unknownEnum, "class"},
        {[] {
             // The first item is valid and the second is not, so the path must have the index 1,
             // counted from zero. "city" is not a list kind, although "area" and "governorate"
             // are.
             decode<QList<S::AccountListInfo>>(R"([{"id":"e","kind":"area","name":"x"},)"
                                               R"({"id":"f","kind":"city","name":"y"}])");
         },
         DecodingError::Kind::unknownEnum, "[1].kind"},
        // One unknown key fails the whole list of links; the plural is not the wire text.
        {[] {
             decode<QList<S::DefaultAccountInfo>>(R"([{"key":"mainCash"},{"key":"purchasesReturnsLocal"}])");
         },
         DecodingError::Kind::unknownEnum, "[1].key"},
        {[] { decode<S::DefaultAccountInfo>(R"({"key":"MainCash","accountId":"a1"})"); },
         DecodingError::Kind::unknownEnum, "key"},
        {[] { decode<S::DefaultAccountInfo>(R"({"accountId":"a1"})"); }, DecodingError::Kind::keyMissing,
         "key"},
        {[] { decode<S::AccountDetailsInfo>(R"({"visit2":"Sunday"})"); }, DecodingError::Kind::unknownEnum,
         "visit2"},
        {[] { decode<S::AccountDetailsInfo>(R"({"rates":{"days30":30}})"); },
         DecodingError::Kind::typeMismatch, "rates.days30"},
        {[] { decode<S::AccountBalance>(R"({"balance":null,"creditLimit":"5"})"); },
         DecodingError::Kind::valueNull, "balance"},
        {[] { decode<S::Places>(R"({"governorates":[]})"); }, DecodingError::Kind::keyMissing, "cities"},
        {[] { decode<S::MergeResult>(R"({"documents":2147483648})"); }, DecodingError::Kind::typeMismatch,
         "documents"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].path);
        // A plain EXPECT_THROW would not give access to the kind and path, so the exception is
        // caught by hand. The ADD_FAILURE after the call catches a text that decodes without an
        // error, and being non-fatal it lets the remaining rows run.
        try {
            rows[i].decodeIt();
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.kind, rows[i].kind);
            EXPECT_EQ(e.path, QString::fromLatin1(rows[i].path));
        }
    }
}

// DayOfWeek has a case whose wire text is the word "null". It must stay apart from JSON null,
// which means that no day is given.
TEST(AccountRecords, TheVisitDayNullIsAValueAndJsonNullIsNone) {
    // Three inputs side by side: visit1 is the text "null", visit2 is JSON null and visit3 is
    // missing. The first decodes to a case, the other two to std::nullopt.
    const auto details =
        decode<S::AccountDetailsInfo>(R"({"visit1":"null","visit2":null,"tax":"notSubject"})");
    EXPECT_EQ(details.visit1, S::DayOfWeek::null);
    EXPECT_EQ(details.visit2, std::nullopt);
    EXPECT_EQ(details.visit3, std::nullopt);
    // The JSON null of visit2 is not written back, so such a record does not return to its exact
    // input text; only the text "null" survives.
    EXPECT_EQ(encoded(details), json(R"({"visit1":"null","tax":"notSubject"})"));
    EXPECT_EQ(api::wire(S::DayOfWeek::null), QStringLiteral("null"));
    EXPECT_EQ(api::fromWire<S::DayOfWeek>(u"saturday"), S::DayOfWeek::saturday);

    // Nothing given is nothing written.
    const auto empty = decode<S::AccountDetailsInfo>("{}");
    EXPECT_EQ(empty, S::AccountDetailsInfo{});
    EXPECT_EQ(encoded(empty), json("{}"));
    // An object of rates with nothing set becomes an empty object too, not null.
    EXPECT_EQ(encoded(S::CollectionRates{}), json("{}"));
}

// Pins the two ends of the list of keys and a few lookups; the complete order is checked in
// EnumerationsKeepTheirWireTextsInOrder.
TEST(AccountRecords, DefaultAccountKeysKeepTheirWireTextsAndOrder) {
    const QList<S::DefaultAccountKey> all = api::allCases<S::DefaultAccountKey>();
    // Has to be an ASSERT: first() and last() below may not be called on an empty list.
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(api::wire(all.first()), QStringLiteral("mainCash"));
    EXPECT_EQ(api::wire(all.last()), QStringLiteral("exchangeDifferences"));
    EXPECT_EQ(api::fromWire<S::DefaultAccountKey>(u"purchaseReturnsLocal"),
              S::DefaultAccountKey::purchaseReturnsLocal);
    // The numbered expenses end at expenses6. An unknown text gives std::nullopt from fromWire,
    // whereas decoding a record with such a text throws unknownEnum.
    EXPECT_EQ(api::fromWire<S::DefaultAccountKey>(u"expenses7"), std::nullopt);

    // A link without an account is written with its key alone, and read back the same from null.
    const S::DefaultAccountInfo unlinked{S::DefaultAccountKey::salesTax, {}};
    EXPECT_EQ(encoded(unlinked), json(R"({"key":"salesTax"})"));
    EXPECT_EQ(decode<S::DefaultAccountInfo>(R"({"key":"salesTax","accountId":null})"), unlinked);
}

// The first column is computed while the table is being built, so a decoding error there ends the
// test before the loop starts. The rows also show the opposite of leaving out: empty lists in
// Places are written as [], since both keys are required.
TEST(AccountRecords, OptionalFieldsAreLeftOutAndExtraKeysDropped) {
    struct Row {
        QJsonValue written;
        const char *expected;
    };
    const std::vector<Row> rows = {
        {encoded(S::CostCentreInput{QStringLiteral("C1"), QStringLiteral("Main"), {}, {}}),
         R"({"code":"C1","nameAr":"Main"})"},
        {encoded(S::PartyBranchInput{QStringLiteral("North"), {}}), R"({"name":"North"})"},
        {encoded(S::Places{}), R"({"cities":[],"governorates":[]})"},
        {encoded(decode<S::AccountListInfo>(R"({"id":"e","kind":"bank","name":"B","colour":"red"})")),
         R"({"id":"e","kind":"bank","name":"B"})"},
        {encoded(decode<S::AccountBalance>(R"({"balance":"0"})")), R"({"balance":"0"})"},
        {encoded(decode<S::MergeResult>(R"({"documents":2147483647})")), R"({"documents":2147483647})"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.written, json(row.expected)) << row.expected;
}

// Every key a record has on the wire, written out in full: a misspelt key or a wrong type loses the value.
TEST(AccountRecords, EveryKeySurvivesARoundTrip) {
    // The record type is hidden behind a function from text to JSON, which is how one table can
    // hold every record.
    struct Row {
        const char *name;
        std::function<QJsonValue(const std::string &)> roundTrip;
        std::string json;
    };
    // The argument serves only to name a type: through(S::AccountInfo{}) yields a function that
    // decodes to AccountInfo and encodes again, whatever values the argument held. The inner
    // lambda needs no capture, because decltype does not evaluate record.
    const auto through = [](auto record) {
        return [](const std::string &text) { return encoded(decode<decltype(record)>(text)); };
    };
    // The texts must give a value to optional keys as well, since a key that is absent here could
    // be misspelt in the record's table unnoticed. Some values are chosen for edge cases: an
    // Arabic name, an empty details object that must stay {}, false flags that must not vanish,
    // and "null" as the text of an enumeration.
    const std::vector<Row> rows = {
        {"account", through(S::AccountInfo{}),
         R"({"id":"a1","parentId":"a0","code":"1.1","nameAr":"نقد","nameEn":"Cash","type":"bank",)"
         R"("class":"fixedAssets","isGroup":false,"currency":"USD","isActive":true,"ifrsLine":"cash"})"},
        {"new account", through(S::AccountInput{}),
         R"({"code":"1.2","nameAr":"x","type":"customer","isGroup":true,"nameEn":"X","class":"income",)"
         R"("currency":"USD","details":{"city":"Giza"},"ifrsLine":"null"})"},
        {"account change", through(S::AccountChange{}),
         R"({"nameAr":"x","type":"salesman","isActive":false,"nameEn":"X","currency":"EUR","details":{},)"
         R"("ifrsLine":"revenue"})"},
        {"details", through(S::AccountDetailsInfo{}),
         R"({"address":"1 Nile St","city":"Cairo","governorate":"Cairo","mobile":"010","phone1":"02",)"
         R"("phone2":"03","fax":"04","poBox":"12","email":"a@b.c","website":"w.example","taxNumber":"t1",)"
         R"("tax":"exporter","creditLimit":"500.00","salesmanId":"s1","salesman2Id":"s2","notes":"n",)"
         R"("groupId":"g1","statusId":"st1","isSpecial":true,"paysCash":false,"visit1":"monday",)"
         R"("visit2":"friday","visit3":"null","rates":{"cash":"10","days30":"20","days60":"30",)"
         R"("days90":"15","days120":"15","later":"10"}})"},
        {"balance", through(S::AccountBalance{}), R"({"balance":"-12.50","creditLimit":"1000"})"},
        {"list entry", through(S::AccountListInfo{}),
         R"({"id":"e1","kind":"balanceStatus","name":"x","nameEn":"X","governorateId":"g1"})"},
        {"list entry input", through(S::AccountListInput{}),
         R"({"name":"x","nameEn":"X","governorateId":"g1"})"},
        {"branch", through(S::PartyBranchInfo{}), R"({"id":"b1","name":"North","code":"N"})"},
        {"new branch", through(S::PartyBranchInput{}), R"({"name":"North","code":"N"})"},
        {"places", through(S::Places{}), R"({"cities":["Cairo"],"governorates":["Giza","Aswan"]})"},
        {"merge", through(S::MergeRequest{}), R"({"intoAccountId":"a2"})"},
        {"merge result", through(S::MergeResult{}), R"({"documents":3})"},
        {"cost centre", through(S::CostCentreInfo{}),
         R"({"id":"cc1","code":"C1","nameAr":"x","nameEn":"X","isActive":false})"},
        {"cost centre input", through(S::CostCentreInput{}),
         R"({"code":"C1","nameAr":"x","nameEn":"X","isActive":true})"},
        {"default account", through(S::DefaultAccountInfo{}),
         R"({"key":"exchangeDifferences","accountId":"a9"})"},
        {"import result", through(S::ImportResult{}),
         R"({"saved":true,"rows":4,"new":1,"unchanged":2,"completed":1,)"
         R"("errors":[{"row":3,"code":"row.bad","args":{"column":"B"}}]})"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Catching the error inside the loop reports a record that fails to decode under its own
        // name and goes on to the next row.
        try {
            EXPECT_EQ(row.roundTrip(row.json), json(row.json.c_str()));
        } catch (const DecodingError &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Each enumeration's wire texts are joined with commas and compared as one string, so a changed
// text, a new or removed case and a changed order all fail. Whoever adds a case has to add its
// text here at the same position.
TEST(AccountRecords, EnumerationsKeepTheirWireTextsInOrder) {
    struct Row {
        const char *name;
        QString wires;
        const char *expected;
    };
    // DayOfWeek and IfrsLine end with a real case written "null". Neighbouring texts can differ by
    // little, as with salesReturnsLocal and purchaseReturnsLocal, so the lists are spelt out and
    // not derived.
    const std::vector<Row> rows = {
        {"AccountClass", reply_edits::wires<S::AccountClass>(),
         "assets,liabilities,capital,income,tradingCosts,expenses,fixedAssets"},
        {"AccountListKind", reply_edits::wires<S::AccountListKind>(),
         "governorate,area,bank,accountGroup,balanceStatus"},
        {"DayOfWeek", reply_edits::wires<S::DayOfWeek>(),
         "sunday,monday,tuesday,wednesday,thursday,friday,saturday,null"},
        {"AccountType", reply_edits::wires<S::AccountType>(),
         "general,customer,bank,supplier,employee,salesman"},
        {"CustomerTax", reply_edits::wires<S::CustomerTax>(),
         "inclusive,notSubject,zeroRated,exempt,exporter,variable,exclusive"},
        {"DefaultAccountKey", reply_edits::wires<S::DefaultAccountKey>(),
         "mainCash,branchCash,creditCards,chequesInSafe,postDatedCheques,chequesUnderCollection,salesTax,"
         "salesLocal,salesExport,purchasesLocal,purchasesImport,salesReturnsLocal,salesReturnsExport,"
         "purchaseReturnsLocal,purchaseReturnsImport,incomeTax,tradingExpenses,revenues,banks,profitAndLoss,"
         "receivables,payables,expenses1,expenses2,expenses3,expenses4,expenses5,expenses6,currentAssets,"
         "currentLiabilities,openingStock,closingStock,exchangeDifferences"},
        {"IfrsLine", reply_edits::wires<S::IfrsLine>(),
         "byHeading,propertyPlantEquipment,intangibleAssets,otherNonCurrentAssets,inventories,receivables,"
         "otherCurrentAssets,cash,shareCapital,reserves,retainedEarnings,longTermLoans,"
         "otherNonCurrentLiabilities,payables,shortTermLoans,incomeTaxPayable,otherCurrentLiabilities,"
         "revenue,"
         "costOfSales,otherOperatingIncome,employeeCosts,depreciation,sellingExpenses,administrativeExpenses,"
         "creditLosses,otherOperatingExpenses,investmentIncome,financeCosts,incomeTax,null"},
        {"ReportFormat", reply_edits::wires<S::ReportFormat>(), "pdf,xlsx,csv"},
        {"FileLanguage", reply_edits::wires<S::FileLanguage>(), "ar,en"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.wires, QString::fromLatin1(row.expected)) << row.name;
}

} // namespace
