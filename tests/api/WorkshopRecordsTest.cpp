// The workshop records on the wire: the replies a server writes read whole and write back unchanged, what a
// reply must hold to be read (with the key that fails it), the request bodies key by key, and the
// enumerations' texts.
#include "core/Coding.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"
#include "workshop/Records.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace S = Components::Schemas;
using namespace Qt::Literals::StringLiterals;

namespace {

using reply_edits::object;

// The second motorcycle has no year, plate or VIN. Written back, those keys must stay missing; a
// writer that put null or an empty text there would break the comparison.
const char *const customerJson =
    R"({"id":"wc1","number":12,"version":4,"name":"سامر الحداد","phone1":"0791234567","phone2":"065550000",)"
    R"("fax":"065550001","address1":"Amman","address2":"Street 5","email":"samer@example.com",)"
    R"("motorcycles":[{"modelName":"Alpha","modelYear":"2021","plate":"X1","vin":"VIN001","id":"m1"},)"
    R"({"modelName":"Beta","id":"m2"}],"contactPerson":"Rami"})";

// Quantities and money are JSON strings while number, version and odometer are JSON numbers, and
// the reader keeps the two apart. The plan holds three of its entries so that the rest can be
// checked as absent. The figures agree with each other: 2 at 4.25 make 8.5, and with the cost of
// 25.5 the total is 34.
const char *const jobCardJson =
    R"({"id":"jc9","number":17,"version":2,"staff":"lee","customer":)"
    R"({"id":"wc1","number":12,"version":4,"name":"Samer","motorcycles":[{"modelName":"Alpha","plate":"X1",)"
    R"("id":"m1"}]},"motorcycleId":"m1","type":"internal","receivedOn":"2024-03-05",)"
    R"("appointmentOn":"2024-03-06","broughtInOn":"2024-03-07","isFinished":true,"finishedOn":"2024-03-08",)"
    R"("odometer":15230,"cost":"25.5","isRecall":false,"condition1":"scratched","condition2":"no mirror",)"
    R"("note1":"n1","note2":"n2","plan":{"engineOil":"change","tire":"check","filterOil":"change"},)"
    R"("request1":"r1","request2":"r2","parts":[{"itemId":"i1","code":"P-1","name":"فلتر","nameEn":"Filter",)"
    R"("location":"A3","quantity":"2","price":"4.25","total":"8.5"}],"total":"34"})";

// The amounts are consistent, though no test here adds them up: works 100 + 50.5 give labour
// 150.5, parts of 20 bring the total to 170.5, ten percent of that is 17.05, and 153.45 remains as
// net.
const char *const sheetJson =
    R"({"id":"ss3","number":41,"version":1,"date":"2024-03-05","time":"09:30","customerId":"a7",)"
    R"("technicianId":"a9","device":"Scooter","complaint":"noise","notes":"n","works":[{"text":"Brakes",)"
    R"("amount":"100"},{"text":"Oil","amount":"50.5"}],"parts":[{"itemId":"i1","code":"P-1","name":"فلتر",)"
    R"("nameEn":"Filter","amount":"20"}],"labour":"150.5","partsTotal":"20","total":"170.5","discount":"10",)"
    R"("discountIsPercent":true,"discountAmount":"17.05","net":"153.45","isClosed":false})";

// The vehicles go from nearly full to a bare {}: no field of a vehicle is required. The second one
// carries isEmpty true, the first false and the third none, so the three states of the flag are
// all covered.
const char *const recallJson =
    R"({"id":"rc1","version":3,"number":8,"date":"2024-03-05","notes":"campaign",)"
    R"("vehicles":[{"vin":"VIN001","modelName":"Alpha","modelCode":"A1","customerName":"Samer",)"
    R"("phone":"0791234567","status":"open","action":"replace","recallDate":"05/03/2024","odometer":15230,)"
    R"("jobCardNumber":"17","isEmpty":false},{"vin":"VIN002","isEmpty":true},{}]})";

// Hides the record type behind one signature so that different records fit in one table. The type
// has to be named at the call, as in through<S::JobCardView>(), because the argument is plain
// bytes and gives nothing to deduce it from.
template <class T> std::function<QJsonObject(const QByteArray &)> through() {
    return [](const QByteArray &text) { return api::toJson(api::decodeJson<T>(text)).toObject(); };
}

// Single fields are checked first, then whole round trips. Both are needed: if reader and writer
// swapped the same two keys, the round trip would still match, and just a look at the field itself
// would show it.
TEST(WorkshopRecordsTest, ServerRepliesReadWholeAndWriteBackUnchanged) {
    const auto card = api::decodeJson<S::JobCardView>(jobCardJson);
    EXPECT_EQ(card._type, S::JobType::_internal);
    EXPECT_EQ(card.customer.motorcycles.at(0).id, u"m1"_s);
    EXPECT_EQ(card.plan.filterOil, u"change"_s);
    // The document's plan has no airFilter, and it must read as absent and not as an empty text.
    EXPECT_EQ(card.plan.airFilter, std::nullopt);
    EXPECT_EQ(card.parts.at(0).location, u"A3"_s);
    EXPECT_EQ(card.odometer, 15230);

    const auto sheet = api::decodeJson<S::ServiceSheetView>(sheetJson);
    EXPECT_EQ(sheet.works.size(), 2);
    EXPECT_EQ(sheet.parts.at(0).nameEn, u"Filter"_s);
    EXPECT_TRUE(sheet.discountIsPercent);

    const auto recall = api::decodeJson<S::RecallView>(recallJson);
    // Fatal on purpose, because the lines below index up to element 2 and at() must not be called
    // past the end.
    ASSERT_EQ(recall.vehicles.size(), 3);
    // The flag is optional, so it is compared with true. EXPECT_TRUE would test just whether a
    // value is present and would pass for a stored false as well.
    EXPECT_EQ(recall.vehicles.at(1).isEmpty, true);
    // An empty object must equal a default vehicle, that is, one with each field absent.
    EXPECT_EQ(recall.vehicles.at(2), S::RecallVehicle{});

    // One round trip: the label shown on failure, the type-bound function from through() and the
    // text that must come back.
    struct Row {
        const char *name;
        std::function<QJsonObject(const QByteArray &)> roundTrip;
        const char *json;
    };
    // The views use the documents above; the inputs fill in their optional fields and the updates
    // wrap a small record. Values are picked to expose losses: the plan's thirteen entries are
    // numbered 1 to 13 so that mixed-up keys show, false flags and the empty works list must
    // survive, and the odometers -2147483648 and 2147483647 are the ends of the 32-bit range.
    const std::vector<Row> rows = {
        {"customer", through<S::WorkshopCustomerView>(), customerJson},
        {"job card", through<S::JobCardView>(), jobCardJson},
        {"service sheet", through<S::ServiceSheetView>(), sheetJson},
        {"recall", through<S::RecallView>(), recallJson},
        {"customer input", through<S::WorkshopCustomerInput>(),
         R"({"name":"Samer","phone1":"1","phone2":"2","fax":"3","address1":"a","address2":"b","email":"e",)"
         R"("motorcycles":[{"modelName":"Alpha","modelYear":"2021","plate":"X1","vin":"V","id":"m1"}],)"
         R"("contactPerson":"Rami"})"},
        {"customer update", through<S::WorkshopCustomerUpdate>(),
         R"({"version":4,"customer":{"name":"Samer"}})"},
        {"job card input", through<S::JobCardInput>(),
         R"({"customerId":"wc1","receivedOn":"2024-03-05","motorcycleId":"m1","type":"bdi",)"
         R"("appointmentOn":"2024-03-06","broughtInOn":"2024-03-07","isFinished":false,"odometer":-2147483648,)"
         R"("cost":"25.5","isRecall":true,"condition1":"c1","condition2":"c2","note1":"n1","note2":"n2",)"
         R"("plan":{"engineOil":"1","airFilter":"2","sparkPlug":"3","brakePads":"4","brakeFluid":"5",)"
         R"("clutchFluid":"6","battery":"7","vBelt":"8","tire":"9","coolant":"10","gearOil":"11",)"
         R"("others":"12","filterOil":"13"},"request1":"r1","request2":"r2",)"
         R"("parts":[{"itemId":"i1","quantity":"2","price":"4.25"},{"itemId":"i2","quantity":"1"}]})"},
        {"job card update", through<S::JobCardUpdate>(),
         R"({"version":2,"card":{"customerId":"wc1","receivedOn":"2024-03-05"}})"},
        {"service sheet input", through<S::ServiceSheetInput>(),
         R"({"date":"2024-03-05","customerId":"a7","time":"09:30","technicianId":"a9","device":"d",)"
         R"("complaint":"c","notes":"n","works":[{"text":"Oil","amount":"5"}],)"
         R"("parts":[{"itemId":"i1","amount":"20"}],"discount":"10","discountIsPercent":false})"},
        {"service sheet update", through<S::ServiceSheetUpdate>(),
         R"({"version":1,"sheet":{"date":"2024-03-05","customerId":"a7","works":[]}})"},
        {"service sheet close", through<S::ServiceSheetClose>(), R"({"version":1})"},
        {"recall update", through<S::RecallUpdate>(),
         R"({"version":3,"recall":{"date":"2024-03-05","vehicles":[{"vin":"V","odometer":2147483647}],)"
         R"("notes":"n","number":8}})"},
    };
    for (const Row &r : rows) {
        // Adds the row's name to the failures reported below, which would otherwise all point at
        // the same line.
        SCOPED_TRACE(r.name);
        // A decoding error is turned into a failure of this row. Left uncaught it would end the
        // test and the remaining rows would go unchecked.
        try {
            // Both sides are QJsonObject values, so the order of keys and the spacing of the text
            // do not matter; a missing, extra or changed key does.
            EXPECT_EQ(r.roundTrip(QByteArray(r.json)), object(r.json));
        } catch (const api::DecodingError &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

using reply_edits::Change;
using reply_edits::drop;
using reply_edits::inside;
using reply_edits::set;

// One edit applied to a document that reads well, and what should come of it. Because the start is
// valid, a failure can be put down to the edit.
struct ReadRow {
    const char *name;
    const char *json;
    // The decoded value is thrown away; the row is decided by whether reading throws, and where.
    std::function<void(const QByteArray &)> read;
    // Edits the parsed object in place. It may be one of the helpers drop, set and inside, or a
    // lambda when several keys change at once.
    Change change;
    std::optional<QString> failingAt; // absent: reads
};

// Like through(), but without writing back, since a row here may be meant to fail.
template <class T> std::function<void(const QByteArray &)> reads() {
    return [](const QByteArray &text) { api::decodeJson<T>(text); };
}

// States for each record which keys may be missing or null and which may not. A key added to a
// record needs a row here if its absence should be noticed.
TEST(WorkshopRecordsTest, RepliesReadByTheirRules) {
    const auto card = reads<S::JobCardView>();
    const auto sheet = reads<S::ServiceSheetView>();
    const auto recall = reads<S::RecallView>();
    const auto customer = reads<S::WorkshopCustomerView>();
    // failingAt is the full path to the bad value, with dots for members and brackets for list
    // positions: a numeric modelYear set inside the customer's motorcycles is expected at
    // customer.motorcycles[0].modelYear. Whether a key is required depends on the record: a null
    // type fails in a job card view but counts as absent in a job card input. An odometer of
    // 2147483648 is written with .0, as a double, because it is one past the largest int.
    const std::vector<ReadRow> rows = {
        {"card: optional fields missing or null", jobCardJson, card,
         [](QJsonObject &o) {
             // These keys are all present in jobCardJson, so each removal really changes the
             // document. They stand for different kinds of optional field: a day, a number, a
             // flag, an id and a text.
             for (const char *key : {"finishedOn", "odometer", "isRecall", "motorcycleId", "note2"})
                 o.remove(QLatin1StringView(key));
             // insert() replaces the existing day, so this covers null where the loop above covers
             // a missing key.
             o.insert(u"appointmentOn"_s, QJsonValue::Null);
             o.insert(u"workshop"_s, u"unknown keys are ignored"_s);
         },
         std::nullopt},
        {"card: an empty plan and no parts", jobCardJson, card,
         [](QJsonObject &o) { o.insert(u"plan"_s, QJsonObject()), o.insert(u"parts"_s, QJsonArray()); },
         std::nullopt},
        {"card: largest odometer", jobCardJson, card, set("odometer", 2147483647), std::nullopt},
        {"card: odometer past 32 bits", jobCardJson, card, set("odometer", 2147483648.0), u"odometer"_s},
        {"card: fractional odometer", jobCardJson, card, set("odometer", 1.5), u"odometer"_s},
        {"card: number as text", jobCardJson, card, set("number", u"17"_s), u"number"_s},
        {"card: type null", jobCardJson, card, set("type", QJsonValue::Null), u"type"_s},
        {"card: type in other letter case", jobCardJson, card, set("type", u"Internal"_s), u"type"_s},
        {"card: no plan", jobCardJson, card, drop("plan"), u"plan"_s},
        {"card: no parts", jobCardJson, card, drop("parts"), u"parts"_s},
        {"card: no staff", jobCardJson, card, drop("staff"), u"staff"_s},
        {"card: no total", jobCardJson, card, drop("total"), u"total"_s},
        {"card: isFinished as text", jobCardJson, card, set("isFinished", u"true"_s), u"isFinished"_s},
        {"card: part without its code", jobCardJson, card, inside("parts", drop("code")), u"parts[0].code"_s},
        {"card: part without names and location", jobCardJson, card,
         inside("parts", [](QJsonObject &o) { o.remove(u"nameEn"_s), o.remove(u"location"_s); }),
         std::nullopt},
        {"card: plan entry as a number", jobCardJson, card, inside("plan", set("tire", 2)), u"plan.tire"_s},
        {"card: customer without motorcycles", jobCardJson, card, inside("customer", drop("motorcycles")),
         u"customer.motorcycles"_s},
        {"card: customer's model year as a number", jobCardJson, card,
         inside("customer", inside("motorcycles", set("modelYear", 2021))),
         u"customer.motorcycles[0].modelYear"_s},
        {"customer: email null, motorcycle without id", customerJson, customer,
         [](QJsonObject &o) {
             o.insert(u"email"_s, QJsonValue::Null);
             // inside() returns a change, which is called on the object at once; this way one row
             // can combine a null and a nested removal.
             inside("motorcycles", drop("id"))(o);
         },
         std::nullopt},
        {"customer: no motorcycles at all", customerJson, customer, set("motorcycles", QJsonArray()),
         std::nullopt},
        {"customer: motorcycles missing", customerJson, customer, drop("motorcycles"), u"motorcycles"_s},
        {"customer: motorcycles null", customerJson, customer, set("motorcycles", QJsonValue::Null),
         u"motorcycles"_s},
        {"customer: number as digits text", customerJson, customer, set("number", u"12"_s), u"number"_s},
        {"customer: motorcycle without a model", customerJson, customer,
         inside("motorcycles", drop("modelName")), u"motorcycles[0].modelName"_s},
        {"sheet: time null, unknown status key", sheetJson, sheet,
         [](QJsonObject &o) { o.insert(u"time"_s, QJsonValue::Null), o.insert(u"status"_s, u"open"_s); },
         std::nullopt},
        {"sheet: no discountIsPercent", sheetJson, sheet, drop("discountIsPercent"), u"discountIsPercent"_s},
        {"sheet: no parts", sheetJson, sheet, drop("parts"), u"parts"_s},
        {"sheet: works null", sheetJson, sheet, set("works", QJsonValue::Null), u"works"_s},
        {"sheet: number as text", sheetJson, sheet, set("number", u"12"_s), u"number"_s},
        {"sheet: amount as a number", sheetJson, sheet, inside("works", set("amount", 100)),
         u"works[0].amount"_s},
        {"sheet: part without its code", sheetJson, sheet, inside("parts", drop("code")), u"parts[0].code"_s},
        {"sheet: part without an English name", sheetJson, sheet, inside("parts", drop("nameEn")),
         std::nullopt},
        {"sheet: no isClosed", sheetJson, sheet, drop("isClosed"), u"isClosed"_s},
        {"recall: notes null", recallJson, recall, set("notes", QJsonValue::Null), std::nullopt},
        {"recall: smallest odometer", recallJson, recall, inside("vehicles", set("odometer", -2147483648.0)),
         std::nullopt},
        {"recall: odometer past 32 bits", recallJson, recall,
         inside("vehicles", set("odometer", 2147483648.0)), u"vehicles[0].odometer"_s},
        {"recall: isEmpty as text", recallJson, recall, inside("vehicles", set("isEmpty", u"no"_s)),
         u"vehicles[0].isEmpty"_s},
        {"recall: vehicles missing", recallJson, recall, drop("vehicles"), u"vehicles"_s},
        {"recall: number null", recallJson, recall, set("number", QJsonValue::Null), u"number"_s},
        {"recall update: recall null", R"({"version":3,"recall":{"date":"d","vehicles":[]}})",
         reads<S::RecallUpdate>(), set("recall", QJsonValue::Null), u"recall"_s},
        {"recall update: no version", R"({"version":3,"recall":{"date":"d","vehicles":[]}})",
         reads<S::RecallUpdate>(), drop("version"), u"version"_s},
        {"customer update: no customer", R"({"version":1,"customer":{"name":"n"}})",
         reads<S::WorkshopCustomerUpdate>(), drop("customer"), u"customer"_s},
        {"card input: type null is absent", R"({"customerId":"c","receivedOn":"d","type":"periodic"})",
         reads<S::JobCardInput>(), set("type", QJsonValue::Null), std::nullopt},
        {"card input: unknown type", R"({"customerId":"c","receivedOn":"d"})", reads<S::JobCardInput>(),
         set("type", u"service"_s), u"type"_s},
        {"customer input: no name", R"({"name":"n"})", reads<S::WorkshopCustomerInput>(), drop("name"),
         u"name"_s},
    };
    // Unlike the round trips, a row here can end in two proper ways, reading or throwing, and each
    // branch must also reject the other outcome.
    for (const ReadRow &r : rows) {
        SCOPED_TRACE(r.name);
        // Parsed afresh for each row, so that an edit never carries over to the next row using the
        // same document.
        QJsonObject body = object(r.json);
        // An empty object here would mean there is nothing to edit, and a row expecting a missing
        // key could then pass for the wrong reason.
        ASSERT_FALSE(body.isEmpty());
        r.change(body);
        try {
            // The edited object is turned back into text, so the decoder is tested from bytes, as
            // it would meet a reply.
            r.read(QJsonDocument(body).toJson());
            // Reached when nothing was thrown. The message dereferences failingAt, which is fine
            // because it is evaluated just when the expectation fails, and that is when failingAt
            // holds a value.
            EXPECT_FALSE(r.failingAt) << "read, expected to fail at " << r.failingAt->toStdString();
        } catch (const api::DecodingError &e) {
            // Has to come before the next line and has to be fatal: a row expected to read has no
            // path, and dereferencing the empty optional would be undefined.
            ASSERT_TRUE(r.failingAt) << e.what();
            // The whole path is compared, so an error of the right kind reported at the parent or
            // at another list position still fails the row.
            EXPECT_EQ(e.path, *r.failingAt);
        }
    }
    // Null and missing optional fields read as absent; an absent list is not an empty one.
    EXPECT_EQ(api::decodeJson<S::WorkshopCustomerInput>(R"({"name":"n","motorcycles":null})").motorcycles,
              std::nullopt);
    // The other half of the pair: an empty list in the text must read as a present, empty list. An
    // optional without a value would not equal the QList on the right.
    EXPECT_EQ(api::decodeJson<S::ServiceSheetInput>(R"({"date":"d","customerId":"c","works":[]})").works,
              QList<S::ServiceWork>());
    // The same holds for a nested record: "plan":{} is a plan with no entries, not a missing plan.
    EXPECT_EQ(api::decodeJson<S::JobCardInput>(R"({"customerId":"c","receivedOn":"d","plan":{}})").plan,
              S::JobPlan{});
}

// The writing side of the rule above. Records are built up from their required members, and each
// stage adds what the next row should show in the JSON.
TEST(WorkshopRecordsTest, RequestBodiesCarryOnlyTheirPresentFields) {
    // The two positional members are the customer's id and the day received. The card stays const,
    // as later rows still expect it bare after the copy below has been changed.
    const S::JobCardInput card{u"wc1"_s, u"2024-03-05"_s};
    S::JobCardInput internal = card;
    internal._type = S::JobType::_internal;
    // Assigning an empty plan makes the optional present, so "plan":{} must be written; leaving it
    // unset would drop the key, as in the first row.
    internal.plan = S::JobPlan{};
    // The outer braces are the list and the inner ones a single part, with item i1 and quantity 2.
    // Its price is not given and must not appear in the JSON.
    internal.parts = QList<S::JobPartInput>{{u"i1"_s, u"2"_s}};
    S::JobPlan filterOnly;
    filterOnly.filterOil = u"change"_s;
    const S::WorkshopCustomerInput named{u"Samer"_s};
    S::WorkshopCustomerInput withoutMotorcycles = named;
    // Sets the list to present but empty, to be written as "motorcycles":[], whereas named must
    // yield no such key.
    withoutMotorcycles.motorcycles = QList<S::Motorcycle>();
    const S::ServiceSheetInput sheet{u"2024-03-05"_s, u"a7"_s};
    // Three sheets grow from one another by copying: sheet, then discounted with an empty works
    // list and a discount, then percent with the flag. Each copy takes the state at that moment,
    // so a member set on discounted after percent is made would not reach percent.
    S::ServiceSheetInput discounted = sheet;
    discounted.works = QList<S::ServiceWork>();
    discounted.discount = u"10"_s;
    S::ServiceSheetInput percent = discounted;
    // The flag is what sets the two discount rows apart. Without it the key is absent, not false:
    // "discount":"10" stands alone in one row and is followed by "discountIsPercent":true in the
    // other.
    percent.discountIsPercent = true;
    // Starts with all fields absent and gets two of them. The same vehicle is expected alone and
    // inside a recall update, so the nested form must be just as sparse.
    S::RecallVehicle vehicle;
    vehicle.vin = u"VIN001"_s;
    vehicle.odometer = 15230;

    // Each row holds a label, the JSON produced and the text expected. Where an optional list is
    // left out when unset, a recall's vehicles are not: a recall built with none still writes
    // "vehicles":[], in keeping with the reading rule that the key must be there.
    const std::vector<reply_edits::Written> rows = {
        {"card with only its customer and day", api::toJson(card),
         R"({"customerId":"wc1","receivedOn":"2024-03-05"})"},
        {"card of an internal job, empty plan, a part without price", api::toJson(internal),
         R"({"customerId":"wc1","receivedOn":"2024-03-05","type":"internal","plan":{},)"
         R"("parts":[{"itemId":"i1","quantity":"2"}]})"},
        {"plan with only the oil filter", api::toJson(filterOnly), R"({"filterOil":"change"})"},
        {"card update", api::toJson(S::JobCardUpdate{2, card}),
         R"({"version":2,"card":{"customerId":"wc1","receivedOn":"2024-03-05"}})"},
        {"customer with a name only", api::toJson(named), R"({"name":"Samer"})"},
        {"customer with an empty motorcycle list", api::toJson(withoutMotorcycles),
         R"({"name":"Samer","motorcycles":[]})"},
        {"motorcycle with a model only", api::toJson(S::Motorcycle{u"Alpha"_s}), R"({"modelName":"Alpha"})"},
        {"customer update", api::toJson(S::WorkshopCustomerUpdate{4, named}),
         R"({"version":4,"customer":{"name":"Samer"}})"},
        {"sheet with only its day and customer", api::toJson(sheet),
         R"({"date":"2024-03-05","customerId":"a7"})"},
        {"sheet with an empty works list and an amount discount", api::toJson(discounted),
         R"({"date":"2024-03-05","customerId":"a7","works":[],"discount":"10"})"},
        {"sheet with a percentage discount", api::toJson(percent),
         R"({"date":"2024-03-05","customerId":"a7","works":[],"discount":"10","discountIsPercent":true})"},
        {"sheet update", api::toJson(S::ServiceSheetUpdate{1, sheet}),
         R"({"version":1,"sheet":{"date":"2024-03-05","customerId":"a7"}})"},
        {"sheet close", api::toJson(S::ServiceSheetClose{1}), R"({"version":1})"},
        {"recall without vehicles, notes or number", api::toJson(S::RecallInput{u"2024-03-05"_s, {}}),
         R"({"date":"2024-03-05","vehicles":[]})"},
        {"vehicle with a VIN and odometer", api::toJson(vehicle), R"({"vin":"VIN001","odometer":15230})"},
        {"recall update", api::toJson(S::RecallUpdate{3, S::RecallInput{u"2024-03-05"_s, {vehicle}}}),
         R"({"version":3,"recall":{"date":"2024-03-05","vehicles":[{"vin":"VIN001","odometer":15230}]}})"},
    };
    reply_edits::expectWritten(rows);
    // The two customers differ just in an absent list against an empty one, so equality must keep
    // that difference and not treat both as no motorcycles.
    EXPECT_NE(named, withoutMotorcycles);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces. The sheets are the same, so the version alone must make the
    // updates unequal.
    EXPECT_NE((S::ServiceSheetUpdate{1, sheet}), (S::ServiceSheetUpdate{2, sheet}));
}

// Both directions are checked. A value added to an enumeration, or moved within it, changes the
// joined list and has to be entered here.
TEST(WorkshopRecordsTest, EnumerationsTravelAsTheirExactNames) {
    // wires() gives the texts of all values joined by commas, so one comparison covers spelling,
    // number and order.
    EXPECT_EQ(reply_edits::wires<S::MaintenanceStep>(), u"first,previous,next,last"_s);
    EXPECT_EQ(reply_edits::wires<S::JobType>(), u"periodic,accident,revenue,warranty,internal,redo,bdi"_s);
    EXPECT_EQ(reply_edits::wires<S::JobPaper>(), u"card,parts,receipt"_s);
    EXPECT_EQ(api::fromWire<S::MaintenanceStep>(u"previous"), S::MaintenanceStep::previous);
    // The C++ name has a leading underscore and the wire text has none, so this value shows that
    // the text does not simply repeat the enumerator.
    EXPECT_EQ(api::fromWire<S::JobType>(u"internal"), S::JobType::_internal);
    EXPECT_EQ(api::fromWire<S::JobPaper>(u"receipt"), S::JobPaper::receipt);
    // Matching is exact: neither another letter case nor a shortened form is accepted, and the
    // answer is an absent value, not a default step.
    for (const char16_t *text : {u"Previous", u"prev", u""})
        EXPECT_EQ(api::fromWire<S::MaintenanceStep>(text), std::nullopt);
    // The reverse of the check above: the C++ spelling must not be taken as a wire text.
    EXPECT_EQ(api::fromWire<S::JobType>(u"_internal"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::JobPaper>(u"Receipt"), std::nullopt);
}

} // namespace
