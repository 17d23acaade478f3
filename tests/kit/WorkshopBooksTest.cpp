// The workshop's books over the recording loopback server: the request each method sends for customers, job
// cards, service sheets, recalls and the maintenance reports; then the report filters of the works books as
// queries, and the typed period end.
#include "AccountingKit/works/JobCardDraft.h"
#include "AccountingKit/works/ServiceSheetDraft.h"
#include "AccountingKit/works/WorksOptions.h"
#include "AccountingKit/works/WorkshopCustomers.h"
#include "kit/WorksRows.h"

using namespace works_testing;

namespace {

// Checks what the books put on the wire when the workshop and works methods are called, and how a
// typed period end is read. The first test is a table handed to checkRows, where a row pairs a
// call with a scripted reply and the request expected for it. The last test sends its calls
// through one helper that returns the query of the single request made, and it counts on the
// shared language being Arabic until it switches to English itself. The period end is tested
// between them without a server, since it is a plain conversion that either returns a day, returns
// nothing or throws.
TEST_F(WorksBooksTest, WorkshopMethodsSendTheirRequests) {
    // The views supply the id and version that the PUT rows expect: wc1 at 4, j1 at 6, sv1 at 3
    // and r1 at 2. A change to one of the JSON samples therefore has to be followed in those rows.
    const S::WorkshopCustomerView customer = view<S::WorkshopCustomerView>(customerJson);
    const S::JobCardView card = view<S::JobCardView>(jobCardJson);
    const S::ServiceSheetView sheet = view<S::ServiceSheetView>(serviceSheetJson);
    const S::RecallView recall = view<S::RecallView>(recallJson);
    // The inputs come from the same views by way of the production conversions, so a new record
    // and a saved one carry the same content and differ only in the version wrapped around it.
    const S::WorkshopCustomerInput customerInput = kit::workshop::input(customer);
    const S::JobCardInput cardInput = kit::JobCardDraft(card).input();
    const S::ServiceSheetInput sheetInput = kit::ServiceSheetDraft(sheet).input();
    const S::RecallInput recallInput{QStringLiteral("2024-06-01"), {}};
    // Written out by hand, so this row pins the exact text of the body, with the empty motorcycle
    // list present. The card, sheet and recall rows compare with encodeJson of the same input
    // instead and so pin the wrapping, not the fields inside.
    const std::string customerBody = R"({"name":"Rami","motorcycles":[]})";
    const ScriptedReply customerReply = ScriptedReply::json(200, customerJson);
    const ScriptedReply cardReply = ScriptedReply::json(200, jobCardJson);
    const ScriptedReply sheetReply = ScriptedReply::json(200, serviceSheetJson);
    const ScriptedReply recallReply = ScriptedReply::json(200, recallJson);
    // The second argument of save decides the request: nullopt gives a POST of the bare input to
    // the collection, a view gives a PUT to that view's id with its version beside the input.
    // Lambdas capture inputs and views by value, so a row does not depend on locals when it is
    // called. Steps without a starting id leave from out of the query.
    checkRows({
        {"every customer", [](Books b) { return done(b->workshopCustomers({})); },
         ScriptedReply::json(200, "[]"), "GET", "/workshop-customers"},
        {"customers by spaces", [](Books b) { return done(b->workshopCustomers(u"  "_s)); },
         ScriptedReply::json(200, "[]"), "GET", "/workshop-customers?text=%20%20"},
        {"customer", [](Books b) { return done(b->workshopCustomer(u"wc1"_s)); }, customerReply, "GET",
         "/workshop-customers/wc1"},
        {"first customer", [](Books b) { return done(b->workshopCustomer(S::MaintenanceStep::first, {})); },
         customerReply, "GET", "/workshop-customers/step?go=first"},
        {"new customer", [customerInput](Books b) { return done(b->save(customerInput, std::nullopt)); },
         customerReply, "POST", "/workshop-customers", customerBody},
        {"customer saved over version 4",
         [customerInput, customer](Books b) { return done(b->save(customerInput, customer)); }, customerReply,
         "PUT", "/workshop-customers/wc1", R"({"version":4,"customer":)" + customerBody + "}"},
        {"customer deleted", [](Books b) { return b->deleteWorkshopCustomer(u"wc1"_s); },
         ScriptedReply::empty(204), "DELETE", "/workshop-customers/wc1"},
        {"customers file", [](Books b) { return done(b->workshopCustomersFile()); }, file("text/csv"), "GET",
         "/workshop-customers/file?format=xlsx&language=ar", std::nullopt, fileAccept},
        {"customers import, saving", [](Books b) { return done(b->importWorkshopCustomers("PK", false)); },
         ScriptedReply::json(200, importJson), "POST", "/workshop-customers/import?checkOnly=false"},
        {"job card", [](Books b) { return done(b->jobCard(u"j1"_s)); }, cardReply, "GET", "/job-cards/j1"},
        {"next job card", [](Books b) { return done(b->jobCard(S::MaintenanceStep::next, u"j1"_s)); },
         cardReply, "GET", "/job-cards/step?go=next&from=j1"},
        {"new job card", [cardInput](Books b) { return done(b->save(cardInput, std::nullopt)); }, cardReply,
         "POST", "/job-cards", api::encodeJson(cardInput).toStdString()},
        {"job card saved over version 6",
         [cardInput, card](Books b) { return done(b->save(cardInput, card)); }, cardReply, "PUT",
         "/job-cards/j1", R"({"version":6,"card":)" + api::encodeJson(cardInput).toStdString() + "}"},
        {"job card deleted", [](Books b) { return b->deleteJobCard(u"j1"_s); }, ScriptedReply::empty(204),
         "DELETE", "/job-cards/j1"},
        {"job card's parts paper", [](Books b) { return done(b->jobCardPage(u"j1"_s, S::JobPaper::parts)); },
         file("application/pdf"), "GET", "/job-cards/j1/file?paper=parts&language=ar", std::nullopt,
         fileAccept},
        {"service sheet", [](Books b) { return done(b->serviceSheet(u"sv1"_s)); }, sheetReply, "GET",
         "/service-sheets/sv1"},
        {"last service sheet", [](Books b) { return done(b->serviceSheet(S::MaintenanceStep::last, {})); },
         sheetReply, "GET", "/service-sheets/step?go=last"},
        {"new service sheet", [sheetInput](Books b) { return done(b->save(sheetInput, std::nullopt)); },
         sheetReply, "POST", "/service-sheets", api::encodeJson(sheetInput).toStdString()},
        {"service sheet saved over version 3",
         [sheetInput, sheet](Books b) { return done(b->save(sheetInput, sheet)); }, sheetReply, "PUT",
         "/service-sheets/sv1", R"({"version":3,"sheet":)" + api::encodeJson(sheetInput).toStdString() + "}"},
        {"service sheet closed by its version alone",
         [sheet](Books b) { return done(b->closeServiceSheet(sheet)); }, sheetReply, "POST",
         "/service-sheets/sv1/close", R"({"version":3})"},
        {"service sheet deleted", [](Books b) { return b->deleteServiceSheet(u"sv1"_s); },
         ScriptedReply::empty(204), "DELETE", "/service-sheets/sv1"},
        {"printed service sheet", [](Books b) { return done(b->serviceSheetPage(u"sv1"_s)); },
         file("application/pdf"), "GET", "/service-sheets/sv1/file?language=ar", std::nullopt, fileAccept},
        {"recall", [](Books b) { return done(b->recall(u"r1"_s)); }, recallReply, "GET", "/recalls/r1"},
        {"previous recall", [](Books b) { return done(b->recall(S::MaintenanceStep::previous, u"r1"_s)); },
         recallReply, "GET", "/recalls/step?go=previous&from=r1"},
        {"new recall", [recallInput](Books b) { return done(b->save(recallInput, std::nullopt)); },
         recallReply, "POST", "/recalls", api::encodeJson(recallInput).toStdString()},
        {"recall saved over version 2",
         [recallInput, recall](Books b) { return done(b->save(recallInput, recall)); }, recallReply, "PUT",
         "/recalls/r1", R"({"version":2,"recall":)" + api::encodeJson(recallInput).toStdString() + "}"},
        {"recall deleted", [](Books b) { return b->deleteRecall(u"r1"_s); }, ScriptedReply::empty(204),
         "DELETE", "/recalls/r1"},
        {"recall import, saving", [](Books b) { return done(b->importRecall("PK", false)); },
         ScriptedReply::json(200, importJson), "POST", "/recalls/import?checkOnly=false"},
        {"recall file in its format",
         [](Books b) { return done(b->recallFile(u"r1"_s, S::ReportFormat::pdf)); }, file("application/pdf"),
         "GET", "/recalls/r1/file?format=pdf&language=ar", std::nullopt, fileAccept},
        {"maintenance report",
         [](Books b) { return done(b->maintenanceReport(S::MaintenanceReport::workshopCustomers, {})); },
         ScriptedReply::json(200, tableJson), "GET",
         "/maintenance-reports/workshopCustomers?onlyOpen=false" + stamp},
        {"maintenance report file",
         [](Books b) {
             // Untouched options still send onlyOpen=false, while the unset filters are absent.
             // The format follows the filters and comes before the stamp.
             return done(b->maintenanceReportFile(S::MaintenanceReport::recalls, {}, S::ReportFormat::xlsx));
         },
         file("text/csv"), "GET", "/maintenance-reports/recalls/file?onlyOpen=false&format=xlsx" + stamp,
         std::nullopt, fileAccept},
    });
}

// A period end typed as no day is refused rather than leaving the report open at that end.
TEST(MaintenanceOptionsTest, APeriodEndIsADayOrNothing) {
    // Nothing typed means the report is open at this end, which is a valid choice and not an
    // error.
    EXPECT_EQ(kit::MaintenanceOptions::periodEnd(u""), std::nullopt);
    // An input mask with no digit filled in counts as empty too.
    EXPECT_EQ(kit::MaintenanceOptions::periodEnd(u"__/__/____"), std::nullopt);
    // The day comes first: 01/03/2024 is 1 March, not 3 January.
    EXPECT_EQ(kit::MaintenanceOptions::periodEnd(u"01/03/2024"), day("2024-03-01"));
    // The same date in Arabic-Indic digits must give the same day.
    EXPECT_EQ(kit::MaintenanceOptions::periodEnd(u"\u0660\u0661/\u0660\u0663/\u0662\u0660\u0662\u0664"),
              day("2024-03-01"));
    // April has 30 days, the second text is a mask left half filled, and the third has no date in
    // it. They must throw, because nullopt here would silently widen the report.
    for (const char16_t *typed : {u"31/04/2024", u"01/03/20__", u"abc"}) {
        try {
            // The result is dropped on purpose; only the exception counts, and the failure below
            // is reached when none is thrown.
            kit::MaintenanceOptions::periodEnd(typed);
            ADD_FAILURE() << "no error";
        } catch (const kit::ServerError &error) {
            EXPECT_EQ(error.code, QStringLiteral("client.dateInvalid"));
        }
    }
}

// What each filter field turns into, and the language of the moment.
TEST_F(WorksBooksTest, FiltersBecomeTheirQueries) {
    // Runs one call and returns the query it sent. The call's own result is not looked at, so one
    // table reply serves reports, assets and pages alike.
    const auto sentQuery = [this](Call call) {
        // Forgets earlier requests first, otherwise the count below would include those of
        // previous calls.
        server.clear();
        answer(ScriptedReply::json(200, tableJson));
        settle(call(books()));
        // With no request, or more than one, a marker is returned that matches no expected query,
        // so the row fails under its name and front() is not called on an empty list.
        return server.requests().size() == 1 ? server.requests().front().query : std::string("(none)");
    };
    // The inner lambda copies the options, so it holds its own set when sentQuery runs it.
    const auto manufacturing = [&](kit::ManufacturingOptions options) {
        return sentQuery([options](Books b) {
            return done(b->manufacturingReport(S::ManufacturingReport::productions, options));
        });
    };
    const auto maintenance = [&](kit::MaintenanceOptions options) {
        return sentQuery([options](Books b) {
            return done(b->maintenanceReport(S::MaintenanceReport::jobCards, options));
        });
    };
    // The day is fixed here and comes back as day=2025-06-30 at the end of the asset queries,
    // which keeps them independent of today.
    const auto assets = [&](kit::AssetSearch search) {
        return sentQuery([search](Books b) { return done(b->assets(search, day("2025-06-30"))); });
    };
    // Set but blank is not the same as unset: the author goes out as two encoded spaces and the
    // null string as a bare itemId=, whereas fresh options send neither key.
    kit::ManufacturingOptions spaced;
    spaced.author = u"  "_s;
    spaced.itemId = QString();
    spaced.from = day("2024-03-01");
    spaced.sort = S::ProductionSort::item;
    // The fields are set in another order than the query lists them, so the expected text shows
    // that the order is the query's own.
    kit::ManufacturingOptions numbered;
    numbered.numberFrom = 10;
    numbered.numberTo = 20;
    numbered.to = day("2024-12-31");
    numbered.materialStoreId = u"st1"_s;
    // Unlike the asset search below, a maintenance text made of spaces is sent, as text=%20%20.
    kit::MaintenanceOptions open;
    open.text = u"  "_s;
    open.onlyOpen = true;
    open.from = day("2024-03-01");
    // Covers the different treatment of search texts. The code ١٢٣ becomes 123, and the blank
    // codeTo and name disappear. The supplier keeps its outer spaces, and the employee's Arabic
    // digit stays as typed, percent-encoded from its two UTF-8 bytes as %D9%A1.
    kit::AssetSearch typed;
    typed.codeFrom = u"\u0661\u0662\u0663"_s;
    typed.codeTo = u"   "_s;
    typed.name = u"\t"_s;
    typed.supplier = u" Acme "_s;
    typed.employee = u"\u0661"_s;
    // False is a filter of its own and is sent; only an unset value leaves isSold out.
    typed.isSold = false;
    // One period turns into two keys, boughtFrom and boughtTo.
    typed.bought = kit::Day::Period{day("2023-01-01"), day("2023-12-31")};
    // An enumerator that is really named null: it is sent as sort=null, where a fresh search sends
    // sort=code.
    typed.sort = S::AssetSort::null;
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    // The requests are made while this list is being built, in row order, and the loop below only
    // compares stored strings. The language must therefore not change before the list is complete.
    const std::vector<Row> rows = {
        {"fresh manufacturing options", manufacturing({}), "sort=number&language=ar"},
        {"an author of spaces and an empty item go as they are", manufacturing(spaced),
         "from=2024-03-01&author=%20%20&itemId=&sort=item&language=ar"},
        {"numbers before days", manufacturing(numbered),
         "numberFrom=10&numberTo=20&to=2024-12-31&materialStoreId=st1&sort=number&language=ar"},
        {"fresh maintenance options", maintenance({}), "onlyOpen=false&language=ar"},
        {"a text of spaces", maintenance(open), "from=2024-03-01&text=%20%20&onlyOpen=true&language=ar"},
        {"a fresh asset search", assets({}), "sort=code&day=2025-06-30"},
        {"codes in Latin digits, blanks left out, other texts as typed", assets(typed),
         "codeFrom=123&supplier=%20Acme%20&employee=%D9%A1&isSold=false&boughtFrom=2023-01-01"
         "&boughtTo=2023-12-31&sort=null&day=2025-06-30"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
    // The options hold no language; it is read from the shared texts, so the same fresh options
    // now end in language=en.
    kit::Texts::shared().use(kit::Language::en);
    EXPECT_EQ(manufacturing({}), "sort=number&language=en");
    // A printed page has no filters, and its query is the language alone.
    EXPECT_EQ(sentQuery([](Books b) { return done(b->stockSheetPage(u"ss1"_s)); }), "language=en");
}

} // namespace
