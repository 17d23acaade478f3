// The workshop drafts: a job card and a service sheet made new or from a saved one and sent again, the
// sheet's figures and its discount as typed and shown, a part's total, and the workshop customer a typed
// text designates.
#include "AccountingKit/ServerError.h"
#include "AccountingKit/works/JobCardDraft.h"
#include "AccountingKit/works/ServiceSheetDraft.h"
#include "AccountingKit/works/WorkshopCustomers.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using kit::JobCardDraft;
using kit::MaintenancePart;
using kit::ServiceSheetDraft;

namespace {

// Exercises the drafts behind the workshop's forms, from saved view to draft to the input sent
// again, together with the figures computed on the way and the search for a customer by typed
// text. Drafts keep figures as the text the user typed. The totals count an unreadable text as 0,
// while input() refuses it with the number of its line, and the tests hold both behaviours in
// place. Expected inputs are parsed into objects by the helper here, so the order of keys does not
// matter but a key too many or too few does.
QJsonObject object(const char *json) {
    return QJsonDocument::fromJson(json).object();
}

// 3 times 0.0005 is 0.0015 and becomes 0.002; -0.0015 becomes -0.002, so a negative half moves
// away from zero too. If either the quantity or the price does not read, the total is 0 and
// nothing is thrown.
TEST(WorkshopDraftsTest, PartTotalIsQuantityTimesPriceToThreeDecimals) {
    struct Row {
        const char *quantity;
        const char *price;
        const char *total;
    };
    const std::vector<Row> rows = {
        {"3", "0.0005", "0.002"},
        {"-1", "0.0015", "-0.002"},
        {"two", "5", "0"},
        {"2", "", "0"},
        {"2.5", "4.25", "10.625"},
        // Typed in Arabic digits, with the Arabic separator or grouping: counted, never shown as 0.
        {"\u0663", "\u0660\u066B\u0665", "1.5"},
        {"\u06F2", "1,000", "2000"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.quantity);
        // The order is item id, code, name, English name, quantity, price. The last two go through
        // fromUtf8 because some rows hold Arabic digits as UTF-8 bytes.
        const MaintenancePart part{u"i1"_s,
                                   u"P-1"_s,
                                   u"Filter"_s,
                                   std::nullopt,
                                   QString::fromUtf8(r.quantity),
                                   QString::fromUtf8(r.price)};
        EXPECT_EQ(part.total(), dec(r.total));
    }
}

// A card as the server returns it, with the customer embedded and names, location and totals on
// the parts. The second part has no English name or location, which checks that absent fields stay
// absent.
S::JobCardView savedCard() {
    return api::decodeJson<S::JobCardView>(
        R"({"id":"jc9","number":17,"version":2,"staff":"lee","customer":{"id":"wc1","number":12,"version":4,)"
        R"("name":"Samer","motorcycles":[{"modelName":"Alpha","plate":"X1","id":"m1"}]},"motorcycleId":"m1",)"
        R"("type":"warranty","receivedOn":"2024-03-05","broughtInOn":"2024-03-07","isFinished":true,)"
        R"("finishedOn":"2024-03-08","odometer":15230,"cost":"25.5","condition1":"scratched","note2":"n2",)"
        R"("plan":{"tire":"check"},"request1":"r1","parts":[{"itemId":"i1","code":"P-1","name":"فلتر",)"
        R"("nameEn":"Filter","location":"A3","quantity":"2","price":"4.25","total":"8.5"},)"
        R"({"itemId":"i2","code":"P-2","name":"شمعة","quantity":"1","price":"3","total":"3"}],"total":"36.5"})");
}

TEST(WorkshopDraftsTest, JobCardIsSentWithItsPartsAsLines) {
    // A fresh card knows only its day. The customer id is sent as an empty string, the type
    // defaults to periodic, and the plan and parts go out empty rather than being left out.
    const JobCardDraft fresh(day("2024-03-05"));
    EXPECT_EQ(
        api::toJson(fresh.input()).toObject(),
        object(R"({"customerId":"","receivedOn":"2024-03-05","type":"periodic","plan":{},"parts":[]})"));
    // These texts stay unset until something is typed, for a fresh card and for a saved one alike.
    EXPECT_FALSE(fresh.customerText || fresh.motorcycleText);

    const JobCardDraft saved(savedCard());
    // Parts are lifted into the draft's own lines, keeping what a line shows and can edit; the
    // location and the line total are dropped.
    EXPECT_EQ(saved.parts,
              (QList<MaintenancePart>{{u"i1"_s, u"P-1"_s, u"فلتر"_s, u"Filter"_s, u"2"_s, u"4.25"_s},
                                      {u"i2"_s, u"P-2"_s, u"شمعة"_s, std::nullopt, u"1"_s, u"3"_s}}));
    // The card's own list is emptied so that the lines exist in one place only. input() builds the
    // sent list from the draft's parts, and an edit there cannot be contradicted by a stale copy.
    EXPECT_EQ(saved.card.parts, std::nullopt);
    EXPECT_FALSE(saved.customerText || saved.motorcycleText);
    // Sent again unchanged: the customer by id, the view's required fields as present ones, the parts
    // without names, location or total; what only the server fills in stays behind.
    EXPECT_EQ(api::toJson(saved.input()).toObject(),
              object(R"({"customerId":"wc1","receivedOn":"2024-03-05","motorcycleId":"m1","type":"warranty",)"
                     R"("broughtInOn":"2024-03-07","isFinished":true,"odometer":15230,"cost":"25.5",)"
                     R"("condition1":"scratched","note2":"n2","plan":{"tire":"check"},"request1":"r1",)"
                     R"("parts":[{"itemId":"i1","quantity":"2","price":"4.25"},)"
                     R"({"itemId":"i2","quantity":"1","price":"3"}]})"));
}

// Parts of a sheet carry a single amount, without quantity or price. The figures agree with each
// other: 20.125 and 3 make 23.125, and with 100 of labour 123.125.
S::ServiceSheetView savedSheet() {
    return api::decodeJson<S::ServiceSheetView>(
        R"({"id":"ss3","number":41,"version":1,"date":"2024-03-05","time":"09:30","customerId":"a7",)"
        R"("device":"Scooter","works":[{"text":"Brakes","amount":"100"}],"parts":[{"itemId":"i1","code":"P-1",)"
        R"("name":"فلتر","nameEn":"Filter","amount":"20.125"},{"itemId":"i2","code":"P-2","name":"شمعة",)"
        R"("amount":"3"}],"labour":"100","partsTotal":"23.125","total":"123.125","discount":"0",)"
        R"("discountIsPercent":false,"discountAmount":"0","net":"123.125","isClosed":true})");
}

TEST(WorkshopDraftsTest, ServiceSheetIsSentWithEachPartsAmount) {
    // A given time is sent as it stands.
    EXPECT_EQ(api::toJson(ServiceSheetDraft(day("2024-03-05"), u"09:05"_s).input()).toObject(),
              object(R"({"date":"2024-03-05","customerId":"","time":"09:05","parts":[]})"));
    // Without a time the key is missing altogether, not sent as null or empty.
    EXPECT_EQ(api::toJson(ServiceSheetDraft(day("2024-03-05"), std::nullopt).input()).toObject(),
              object(R"({"date":"2024-03-05","customerId":"","parts":[]})"));

    const ServiceSheetDraft saved(savedSheet());
    // The amount becomes the price of a part with quantity 1, so sheets and job cards can share
    // one line type and 1 times 20.125 still gives the amount.
    EXPECT_EQ(saved.parts,
              (QList<MaintenancePart>{{u"i1"_s, u"P-1"_s, u"فلتر"_s, u"Filter"_s, u"1"_s, u"20.125"_s},
                                      {u"i2"_s, u"P-2"_s, u"شمعة"_s, std::nullopt, u"1"_s, u"3"_s}}));
    EXPECT_EQ(saved.sheet.parts, std::nullopt);
    // On the way back the price is sent as the amount, and the quantity of 1 is not sent. The
    // computed figures and isClosed stay out, while a discount of 0 is kept with its kind.
    EXPECT_EQ(api::toJson(saved.input()).toObject(),
              object(R"({"date":"2024-03-05","customerId":"a7","time":"09:30","device":"Scooter",)"
                     R"("works":[{"text":"Brakes","amount":"100"}],)"
                     R"("parts":[{"itemId":"i1","amount":"20.125"},{"itemId":"i2","amount":"3"}],)"
                     R"("discount":"0","discountIsPercent":false})"));
}

// Builds a sheet from figures alone; the other texts are fillers. An argument left empty leaves
// its field as a fresh sheet has it, so the tests can tell an absent value from a zero.
ServiceSheetDraft sheetWith(QList<const char *> works, QList<const char *> prices,
                            std::optional<const char *> discount, std::optional<bool> isPercent) {
    ServiceSheetDraft draft(day("2024-03-05"), std::nullopt);
    if (!works.isEmpty()) {
        // The list is optional and has to exist before the loop appends through it.
        draft.sheet.works = QList<S::ServiceWork>();
        for (const char *amount : works)
            draft.sheet.works->append({u"work"_s, QString::fromUtf8(amount)});
    }
    // With a quantity of 1, the price is also the part's amount.
    for (const char *price : prices)
        draft.parts.append({u"i"_s, u"c"_s, u"n"_s, std::nullopt, u"1"_s, QString::fromUtf8(price)});
    if (discount)
        draft.sheet.discount = QString::fromUtf8(*discount);
    // Assigned even when nullopt, because an absent kind is a case of its own and is treated as an
    // amount.
    draft.sheet.discountIsPercent = isPercent;
    return draft;
}

TEST(WorkshopDraftsTest, ServiceSheetFigures) {
    struct Row {
        const char *name;
        ServiceSheetDraft draft;
        const char *labour;
        const char *parts;
        const char *net;
    };
    // In the first row 150.5 and 20 make 170.5, 10 % of that is 17.05, and 153.45 remains. For
    // 33.333 the discount of 3.3333 is rounded to 3.333 first, leaving exactly 30 instead of
    // 29.9997. The last row shows that partsTotal does not add up total(), which would round
    // 0.0001 to 0.
    const std::vector<Row> rows = {
        {"percentage", sheetWith({"100", "50.5"}, {"20"}, "10", true), "150.5", "20", "153.45"},
        {"amount", sheetWith({"100", "50.5"}, {"20"}, "10", false), "150.5", "20", "160.5"},
        {"amount when the kind is absent", sheetWith({"100", "50.5"}, {"20"}, "10", std::nullopt), "150.5",
         "20", "160.5"},
        {"percentage rounded before it is taken off", sheetWith({"33.333"}, {}, "10", true), "33.333", "0",
         "30"},
        {"nothing at all", sheetWith({}, {}, std::nullopt, std::nullopt), "0", "0", "0"},
        {"percentage without a discount", sheetWith({"5"}, {"1"}, std::nullopt, true), "5", "1", "6"},
        {"unreadable texts count as 0", sheetWith({"ten", "4"}, {"", "1.5.5", "2"}, "x", false), "4", "2",
         "6"},
        {"typed Arabic figures count",
         sheetWith({"\u0661\u0660\u0660"}, {"\u0662\u066B\u0665"}, "\u0665", false), "100", "2.5", "97.5"},
        {"sums stay unrounded", sheetWith({"0.0004", "0.0004"}, {"0.0001"}, std::nullopt, std::nullopt),
         "0.0008", "0.0001", "0.0009"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Labour and parts are compared before the discount; only net has it taken off.
        EXPECT_EQ(r.draft.labour(), dec(r.labour));
        EXPECT_EQ(r.draft.partsTotal(), dec(r.parts));
        EXPECT_EQ(r.draft.net(), dec(r.net));
    }
}

TEST(WorkshopDraftsTest, DiscountAsShownAndAsTyped) {
    struct Shown {
        std::optional<const char *> discount;
        std::optional<bool> isPercent;
        std::optional<QString> text;
    };
    // A discount that is absent, zero or unreadable shows as nothing. An amount gets grouping and
    // three decimals, also when the kind is absent. A percentage loses its trailing zeros and gets
    // no grouping, so 12.50 reads 12.5%.
    const std::vector<Shown> shown = {
        {std::nullopt, true, std::nullopt}, {"0", false, std::nullopt},
        {"0.000", true, std::nullopt},      {"abc", true, std::nullopt},
        {"1234.5", false, u"1,234.500"_s},  {"1234.5", std::nullopt, u"1,234.500"_s},
        {"1234.5", true, u"1234.5%"_s},     {"12.50", true, u"12.5%"_s},
    };
    for (const Shown &s : shown) {
        SCOPED_TRACE(s.discount.value_or("absent"));
        // The sheet has no works or parts, which shows that the text depends on the discount and
        // its kind alone.
        EXPECT_EQ(sheetWith({}, {}, s.discount, s.isPercent).discountText(), s.text);
    }

    // What does not read as a discount is refused and leaves the sheet's discount as it was (3 %).
    struct Typed {
        // The stored, isPercent and readBack fields describe the draft after the call, whether the
        // text was accepted or refused.
        std::optional<QString> typed;
        const char *stored;
        bool isPercent;
        std::optional<QString> readBack;
        bool refused = false;
    };
    // The percent sign may be Latin or Arabic, stand on either side and have a blank before it.
    // Grouping is removed, so 1,250 is stored as 1250. Zero, empty and absent texts all reset the
    // discount to 0 as an amount, even 0%. Refused are a sign in the middle, letters, a fourth
    // decimal, a negative figure and a percentage over 100.
    const std::vector<Typed> typed = {
        {u"15 %"_s, "15", true, u"15%"_s},        {u"٪7.5"_s, "7.5", true, u"7.5%"_s},
        {u"١٢٫٥"_s, "12.5", false, u"12.500"_s},  {u"1,250"_s, "1250", false, u"1,250.000"_s},
        {u"0%"_s, "0", false, std::nullopt},      {u""_s, "0", false, std::nullopt},
        {std::nullopt, "0", false, std::nullopt}, {u"5%5"_s, "3", true, u"3%"_s, true},
        {u"letters"_s, "3", true, u"3%"_s, true}, {u"10.1234"_s, "3", true, u"3%"_s, true},
        {u"-5"_s, "3", true, u"3%"_s, true},      {u"150%"_s, "3", true, u"3%"_s, true},
    };
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.typed.value_or(u"absent"_s).toStdString());
        // A new draft per row, starting at 3 %, so that a refused text can be recognised by the 3
        // and the percentage kind still being there.
        ServiceSheetDraft draft = sheetWith({"100"}, {}, "3", true);
        try {
            draft.setDiscountText(t.typed);
            // Reached only when nothing was thrown, so a text accepted by mistake fails here.
            EXPECT_FALSE(t.refused);
        } catch (const kit::ServerError &error) {
            EXPECT_TRUE(t.refused);
            EXPECT_EQ(error.code, u"client.discountInvalid"_s);
        }
        // Checked after both outcomes: a refusal must not leave the value changed and the kind
        // not, or the other way round.
        EXPECT_EQ(draft.sheet.discount, QString::fromLatin1(t.stored));
        EXPECT_EQ(draft.sheet.discountIsPercent, t.isPercent);
        EXPECT_EQ(draft.discountText(), t.readBack);
    }
}

// Figures typed in Arabic digits go to the server in its form; one that does not read is refused with the
// line it is on, and nothing is sent.
TEST(WorkshopDraftsTest, TypedFiguresOfTheLinesAreReadOrRefused) {
    JobCardDraft card(day("2024-03-05"));
    // The first line is typed in Arabic digits with the Arabic decimal separator, 2 at 4.25; the
    // second is already in the server's form.
    card.parts = {{u"i1"_s, u"P-1"_s, u"Filter"_s, std::nullopt, u"\u0662"_s, u"\u0664\u066B\u0662\u0665"_s},
                  {u"i2"_s, u"P-2"_s, u"Plug"_s, std::nullopt, u"1"_s, u"3.50"_s}};
    const S::JobCardInput sentCard = card.input();
    ASSERT_TRUE(sentCard.parts);
    // The sent figures are compared as text, since the conversion has to yield Latin digits and
    // not merely an equal number.
    EXPECT_EQ((*sentCard.parts)[0].quantity, u"2"_s);
    EXPECT_EQ((*sentCard.parts)[0].price, u"4.25"_s);
    EXPECT_EQ((*sentCard.parts)[1].price, u"3.50"_s); // a plain decimal goes as it stands

    ServiceSheetDraft sheet =
        sheetWith({"\u0661\u0660\u0660"}, {"\u0662\u066B\u0665"}, std::nullopt, std::nullopt);
    const S::ServiceSheetInput sentSheet = sheet.input();
    // Works and parts are converted alike, ١٠٠ to 100 and ٢٫٥ to 2.5.
    EXPECT_EQ(sentSheet.works->first().amount, u"100"_s);
    EXPECT_EQ(sentSheet.parts->first().amount, u"2.5"_s);

    struct Row {
        const char *name;
        // Holds the call back until the loop runs it inside its try block.
        std::function<void()> send;
        const char *code;
    };
    // The bad drafts are copies or new sheets in which the first line is valid and the second is
    // not, so the error has to name the failing line and not just the first.
    JobCardDraft badCard = card;
    badCard.parts[1].quantity = u"two"_s;
    ServiceSheetDraft badPart = sheet;
    badPart.parts.append({u"i"_s, u"c"_s, u"n"_s, std::nullopt, u"1"_s, u"1.5.5"_s});
    ServiceSheetDraft badWork = sheetWith({"100", "ten"}, {}, std::nullopt, std::nullopt);
    // The lambdas refer to the drafts above, which outlive this list.
    const std::vector<Row> rows = {
        {"a job card part's quantity", [&] { badCard.input(); }, "client.lineFigureInvalid"},
        {"a service sheet part's amount", [&] { badPart.input(); }, "client.lineFigureInvalid"},
        {"a service sheet work's amount", [&] { badWork.input(); }, "client.workAmountInvalid"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        try {
            r.send();
            ADD_FAILURE() << "no error";
        } catch (const kit::ServerError &error) {
            EXPECT_EQ(error.code, QString::fromLatin1(r.code));
            EXPECT_EQ(error.args.value(u"line"_s), u"2"_s);
        }
    }
}

// The id is built from the number, so customer 12 has the id wc12, which the search below must not
// find. The phone goes into phone1.
S::WorkshopCustomerView customer(qint32 number, const QString &name,
                                 std::optional<QString> phone = std::nullopt,
                                 QList<S::Motorcycle> motorcycles = {}) {
    S::WorkshopCustomerView c;
    c.id = u"wc"_s + QString::number(number);
    c.number = number;
    c.version = 1;
    c.name = name;
    c.phone1 = std::move(phone);
    c.motorcycles = std::move(motorcycles);
    return c;
}

TEST(WorkshopDraftsTest, TheCustomerATypedTextDesignates) {
    // Chosen to collide: the numbers 1, 12 and 120 share a beginning, as do the names Samer and
    // Sami and the two phones.
    const QList<S::WorkshopCustomerView> customers = {
        customer(1, u"Samer Haddad"_s, u"0791234567"_s),
        customer(12, u"Sami Khoury"_s, u"0781111111"_s,
                 {{u"Alpha"_s, std::nullopt, u"XY-42"_s, u"JH2RC5000"_s, u"m1"_s}}),
        customer(3, u"ورشة ١"_s),
        customer(120, u"Rana"_s, std::nullopt, {{u"Beta"_s, std::nullopt, std::nullopt, u"ZZ9"_s}}),
    };
    struct Row {
        QString typed;
        std::optional<qint32> found;
    };
    // An exact number is tried ahead of beginnings, so 1 finds customer 1 although 12 and 120 also
    // start with it. Otherwise a beginning counts only if it fits a single customer: 078 fits one
    // phone, while 07 fits two and finds nobody.
    const std::vector<Row> rows = {
        {u"   \t"_s, std::nullopt},
        {u"١٢"_s, 12},                 // the number in Arabic-Indic digits
        {u" 12 - sami khoury "_s, 12}, // the title, in another letter case, with blanks around
        {u"1"_s, 1},                   // a number wins over the phones and numbers that begin with it
        {u"sam"_s, std::nullopt},      // both names begin with it
        {u"samer"_s, 1},
        {u"078"_s, 12}, // one phone begins with it
        {u"07"_s, std::nullopt},
        {u"xy-4"_s, 12}, // a plate, in another letter case
        {u"jh2"_s, 12},  // a VIN
        {u"zz"_s, 120},
        {u"ورشة ١"_s, 3},          // the name exactly as it is, though its digits are not Latin
        {u"wc12"_s, std::nullopt}, // an id is not something a user types
        {u"nobody"_s, std::nullopt},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.typed.toStdString());
        const auto found = kit::workshop::one(customers, r.typed);
        // Compares by number; no match and several matches both come back as nothing, so the
        // caller cannot tell them apart.
        EXPECT_EQ(found ? std::optional<qint32>(found->number) : std::nullopt, r.found);
    }
    EXPECT_EQ(kit::workshop::one({}, u"12"_s), std::nullopt);
}

TEST(WorkshopDraftsTest, CustomerAndMotorcycleTitlesAndTheCustomerAsInput) {
    // Model name and plate only; the year and the VIN are not part of the title.
    EXPECT_EQ(kit::workshop::title(S::Motorcycle{u"Alpha"_s, u"2021"_s, u"X1"_s, u"V"_s}), u"Alpha - X1"_s);
    // An absent plate takes its separator with it.
    EXPECT_EQ(kit::workshop::title(S::Motorcycle{u"Alpha"_s, u"2021"_s}), u"Alpha"_s);
    // A plate that is present but empty still brings the separator, so absent and empty give
    // different titles.
    EXPECT_EQ(kit::workshop::title(S::Motorcycle{u"Alpha"_s, std::nullopt, u""_s}), u"Alpha - "_s);
    // The same form that the search above accepts when a whole title is typed.
    EXPECT_EQ(kit::workshop::title(customer(12, u"سامي"_s)), u"12 - سامي"_s);

    S::WorkshopCustomerView saved = api::decodeJson<S::WorkshopCustomerView>(
        R"({"id":"wc1","number":12,"version":4,"name":"Samer","phone1":"1","phone2":"2","fax":"3",)"
        R"("address1":"a","address2":"b","email":"e","contactPerson":"Rami",)"
        R"("motorcycles":[{"modelName":"Alpha","modelYear":"2021","plate":"X1","vin":"V","id":"m1"}]})");
    // The id, number and version are dropped from the customer, but a motorcycle keeps its id.
    EXPECT_EQ(
        api::toJson(kit::workshop::input(saved)).toObject(),
        object(
            R"({"name":"Samer","phone1":"1","phone2":"2","fax":"3","address1":"a","address2":"b",)"
            R"("email":"e","contactPerson":"Rami",)"
            R"("motorcycles":[{"modelName":"Alpha","modelYear":"2021","plate":"X1","vin":"V","id":"m1"}]})"));
    // A customer without motorcycles still sends its list, empty.
    saved.motorcycles.clear();
    EXPECT_EQ(kit::workshop::input(saved).motorcycles, QList<S::Motorcycle>());
}

} // namespace
