// The coding rules of the sales route, exchange and sale button records worth showing: what a reply must
// hold to be read (and where it fails), which keys a sent record carries, and that every key survives a
// round trip.
#include "core/Coding.h"
#include "salespapers/Records.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;
using namespace reply_edits;

namespace {

// c1 appears twice on purpose for the round trip: a reader that sorted the customers or dropped
// duplicates would not give the same list back.
const char *const routeJson =
    R"({"id":"r1","version":4,"salesmanId":"s7","number":3,"customerIds":["c1","c2","c1"]})";

// nameEn occurs in its three forms: given, left out and null. All of them must read, as must the
// negative quantity.
const char *const exchangeJson =
    R"({"id":"x1","version":2,"number":15,"date":"2024-05-02","customerId":"c1","salesmanId":"s7",)"
    R"("old":[{"itemId":"i1","code":"1001","name":"حليب","nameEn":"Milk","quantity":"2"}],)"
    R"("new":[{"itemId":"i2","code":"1002","name":"لبن","quantity":"1.500"},)"
    R"({"itemId":"i3","code":"1003","name":"جبن","nameEn":null,"quantity":"-1"}]})";

// The first button has every optional key and the second has none. The code is text: its 13 digits
// would not fit a 32-bit number.
const char *const pageJson =
    R"({"id":"p1","version":1,"name":"المشروبات","buttons":[)"
    R"({"itemId":"i1","code":"6251234567890","name":"ماء","nameEn":"Water","salePrice":"0.250",)"
    R"("wholesalePrice":"0.200","displayName":"ماء صغير"},)"
    R"({"itemId":"i2","code":"1002","name":"عصير","salePrice":"1","wholesalePrice":"0.9"}]})";

// Each row names one change to a good reply and the path at which reading must then fail, or
// nullopt where it must still succeed. The path matters as much as the failure: it shows that the
// changed key was refused and not some other one.
TEST(SalesPapersRecordsTest, RepliesReadByTheirRules) {
    {
        // The trace lasts until the closing brace, so each block names only its own record in a
        // failure.
        SCOPED_TRACE("route");
        // The limit is tried from both sides: 2147483647 reads and 2147483648 fails. The larger
        // one is written as a double because an int cannot hold it. Places in a path count from
        // zero, so the bad second customer is customerIds[1].
        expectReading<S::SalesRouteView>(
            routeJson, {
                           {"as it is", asItIs(), std::nullopt},
                           {"an unknown key", set("area", u"north"_s), std::nullopt},
                           {"no customers", set("customerIds", QJsonArray()), std::nullopt},
                           {"the largest number", set("number", 2147483647), std::nullopt},
                           {"number past 32 bits", set("number", 2147483648.0), u"number"_s},
                           {"customers missing", drop("customerIds"), u"customerIds"_s},
                           {"customers null", set("customerIds", QJsonValue::Null), u"customerIds"_s},
                           {"a customer given as a number", set("customerIds", QJsonArray{u"c1"_s, 2}),
                            u"customerIds[1]"_s},
                       });
    }
    {
        SCOPED_TRACE("exchange");
        // inside() changes one entry of a list, the first unless an index is given: without one
        // the path is old[0].code, with 1 it is new[1].quantity. A required key fails both when
        // missing and when null. A fraction is refused, not rounded, so 2.5 is no number for an
        // exchange.
        expectReading<S::ExchangeView>(
            exchangeJson,
            {
                {"as it is", asItIs(), std::nullopt},
                {"an unknown key", set("branchId", u"b1"_s), std::nullopt},
                // Days and quantities are carried as they came; the drafts read them.
                {"a day that is no day", set("date", u"2024-02-31"_s), std::nullopt},
                {"a quantity that is no number", inside("old", set("quantity", u"two"_s)), std::nullopt},
                {"no old lines", set("old", QJsonArray()), std::nullopt},
                {"no number", drop("number"), u"number"_s},
                {"number null", set("number", QJsonValue::Null), u"number"_s},
                {"number a fraction", set("number", 2.5), u"number"_s},
                {"version as text", set("version", u"3"_s), u"version"_s},
                {"new lines missing", drop("new"), u"new"_s},
                {"one bad new line", inside("new", set("quantity", 1), 1), u"new[1].quantity"_s},
                {"a line without its code", inside("old", drop("code")), u"old[0].code"_s},
            });
    }
    {
        SCOPED_TRACE("button page");
        // The lower limit, -2147483648, still reads, while one past the upper limit does not. Null
        // is accepted for the caption because it is optional. A price must be text: 0.25 as a JSON
        // number fails.
        expectReading<S::ButtonPageView>(
            pageJson,
            {
                {"as it is", asItIs(), std::nullopt},
                {"the smallest version", set("version", -2147483648.0), std::nullopt},
                {"no buttons", set("buttons", QJsonArray()), std::nullopt},
                {"a caption null", inside("buttons", set("displayName", QJsonValue::Null)), std::nullopt},
                {"version past 32 bits", set("version", 2147483648.0), u"version"_s},
                {"version a fraction", set("version", 1.5), u"version"_s},
                {"buttons an object", set("buttons", QJsonObject()), u"buttons"_s},
                {"a price as a number", inside("buttons", set("salePrice", 0.25)), u"buttons[0].salePrice"_s},
                {"a button without its code", inside("buttons", drop("code"), 1), u"buttons[1].code"_s},
            });
    }
    {
        SCOPED_TRACE("page update");
        // Here inside() steps into an object instead of a list, so the path joins the names with a
        // dot: page.buttons. A button needs only its item in this record, whereas in a reply it
        // also needs its code.
        expectReading<S::ButtonPageUpdate>(
            R"({"version":1,"page":{"name":"n","buttons":[{"itemId":"i1"}]}})",
            {
                {"a button without a code", asItIs(), std::nullopt},
                {"no page", drop("page"), u"page"_s},
                {"a page without its buttons", inside("page", drop("buttons")), u"page.buttons"_s},
            });
    }
    // An empty array is a valid list, not an error.
    EXPECT_TRUE(api::decodeJson<QList<S::ButtonPageView>>("[]").isEmpty());
    // The second page lacks both its name and its buttons; the error names the first of them. For
    // a list at the top level the path starts with the index itself.
    try {
        api::decodeJson<QList<S::ButtonPageView>>(QByteArray("[") + pageJson +
                                                  R"(,{"id":"p2","version":1}])");
        // Reached only when nothing was thrown; without it a list that wrongly reads would pass
        // unnoticed.
        ADD_FAILURE() << "a list with one bad page read";
    } catch (const api::DecodingError &e) {
        EXPECT_EQ(e.path, u"[1].name"_s);
    }
}

// What the client sends: absent optional fields leave their keys out, empty lists are still written.
TEST(SalesPapersRecordsTest, SentRecordsCarryOnlyTheirPresentFields) {
    const S::ExchangeLineInput line{u"i2"_s, u"1.50"_s};
    // The number is set by name afterwards, so the braces can stop at the lines. The other
    // exchange row leaves it unset and must show no such key.
    S::ExchangeInput numbered{u"2024-05-02"_s, u"c1"_s, u"s7"_s, {}, {line}};
    numbered.number = 7;
    // Absent and empty are different: a code never given leaves no key, while QString() is written
    // as "code":"". Lists are never absent, so {} becomes []. An update puts its version beside
    // the record, never inside it.
    const std::vector<reply_edits::Written> rows = {
        {"button with its item alone", api::toJson(S::SaleButtonInput{u"i1"_s}), R"({"itemId":"i1"})"},
        {"button with an empty code and a caption",
         api::toJson(S::SaleButtonInput{u"i1"_s, QString(), u"Big"_s}),
         R"({"itemId":"i1","code":"","displayName":"Big"})"},
        {"exchange without number or old lines",
         api::toJson(S::ExchangeInput{u"2024-05-02"_s, u"c1"_s, u"s7"_s, {}, {line}}),
         R"({"date":"2024-05-02","customerId":"c1","salesmanId":"s7","old":[],)"
         R"("new":[{"itemId":"i2","quantity":"1.50"}]})"},
        {"exchange update with a number", api::toJson(S::ExchangeUpdate{3, numbered}),
         R"({"version":3,"exchange":{"date":"2024-05-02","customerId":"c1","salesmanId":"s7","old":[],)"
         R"("new":[{"itemId":"i2","quantity":"1.50"}],"number":7}})"},
        {"route update without customers", api::toJson(S::SalesRouteUpdate{5, {u"s7"_s, 2, {}}}),
         R"({"version":5,"route":{"salesmanId":"s7","number":2,"customerIds":[]}})"},
        {"page update", api::toJson(S::ButtonPageUpdate{1, {u"Drinks"_s, {S::SaleButtonInput{u"i1"_s}}}}),
         R"({"version":1,"page":{"name":"Drinks","buttons":[{"itemId":"i1"}]}})"},
    };
    reply_edits::expectWritten(rows);
}

// Every key a record has on the wire, written out in full: a misspelt key or a wrong type loses the value.
TEST(SalesPapersRecordsTest, EveryKeySurvivesARoundTrip) {
    // The repeated c1 has to come back too, in its place.
    expectRoundTrip<S::SalesRouteView>(routeJson);
    expectRoundTrip<S::SalesRouteInput>(R"({"salesmanId":"s7","number":6,"customerIds":["c3"]})");
    // Written out instead of using exchangeJson, which has a null nameEn: an absent field is sent
    // without its key, so that null would not come back as it was.
    expectRoundTrip<S::ExchangeView>(
        R"({"id":"x1","version":2,"number":15,"date":"2024-05-02","customerId":"c1","salesmanId":"s7",)"
        R"("old":[{"itemId":"i1","code":"1001","name":"حليب","nameEn":"Milk","quantity":"2"}],)"
        R"("new":[{"itemId":"i2","code":"1002","name":"لبن","quantity":"1.500"}]})");
    // Includes the optional number, which would otherwise go untried here.
    expectRoundTrip<S::ExchangeInput>(
        R"({"date":"2024-05-02","customerId":"c1","salesmanId":"s7","old":[{"itemId":"i1","quantity":"2"}],)"
        R"("new":[],"number":15})");
    // Can be reused as it is, because its missing keys are left out and not null.
    expectRoundTrip<S::ButtonPageView>(pageJson);
    expectRoundTrip<S::ButtonPageInput>(
        R"({"name":"n","buttons":[{"itemId":"i1","code":"1001","displayName":"d"}]})");
}

// The names are tried in both directions, with other letter cases refused.
TEST(SalesPapersRecordsTest, PaperKindsTravelAsTheirExactNames) {
    // Lists the kinds in their order, so adding, renaming or moving one changes this text.
    EXPECT_EQ(wires<S::SalesPaper>(), u"routes,exchanges,buttonPages"_s);
    EXPECT_EQ(api::fromWire<S::SalesPaper>(u"buttonPages"), S::SalesPaper::buttonPages);
    EXPECT_EQ(api::fromWire<S::SalesPaper>(u"buttonpages"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::SalesPaper>(u"Routes"), std::nullopt);
    EXPECT_EQ(api::toJson(S::SalesPaper::exchanges), QJsonValue(u"exchanges"_s));
    // The inner quotes belong to the JSON: the whole document is one string. An unknown name
    // throws here, while fromWire gives nullopt for it.
    EXPECT_THROW(api::decodeJson<S::SalesPaper>(R"("Exchanges")"), api::DecodingError);
}

} // namespace
