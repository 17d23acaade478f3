// The order of the cheque register's, cheque operations' and instalment plans' queries, the bare number of
// the next operation, and the bodies that carry the version of the document they change.
#include "ChequesAndPlansRows.h"

using namespace cheques_testing;

namespace {

// The register's twenty items go out only when set, in their fixed order; its file sends the eighteen
// criteria and then its format and language.
TEST_F(ChequesAndPlansTest, RegisterQueriesSendPresentItemsInTheirOrder) {
    // Sets the eighteen criteria together, so one comparison pins the whole order. C++ wants
    // designated initialisers in the order of declaration, so this list has to move along with the
    // struct. Two values need escaping: the number holds a space, and the drawer holds Arabic
    // letters, spaces and an ampersand.
    const Ops::ChequeSearchQuery every{.direction = S::ChequeDirection::issued,
                                       .state = S::ChequeState::underCollection,
                                       .dueFrom = QStringLiteral("2024-01-01"),
                                       .dueTo = QStringLiteral("2024-12-31"),
                                       .accountId = QStringLiteral("a9"),
                                       .bankId = QStringLiteral("a5"),
                                       .number = QStringLiteral("00 12"),
                                       .amountFrom = QStringLiteral("10"),
                                       .amountTo = QStringLiteral("1500.5"),
                                       .drawer = QStringLiteral("علي & Co"),
                                       .voucherNumber = 7,
                                       .voucherFrom = QStringLiteral("2024-02-01"),
                                       .voucherTo = QStringLiteral("2024-02-29"),
                                       .branchId = QStringLiteral("b1"),
                                       .costCentreId = QStringLiteral("cc1"),
                                       .sort = S::ChequeSort::dueDate,
                                       .userId = QStringLiteral("u1"),
                                       .collectorId = QStringLiteral("a4")};
    // Literal text, independent of the client's own encoder. A space goes out as %20, not as a
    // plus sign; the ampersand inside the drawer becomes %26, since a bare one would start the
    // next item; a letter outside ASCII becomes its UTF-8 bytes, as ع (U+0639) becomes %D8%B9. The
    // number is text, so its leading zeros survive.
    const std::string everySent =
        "direction=issued&state=underCollection&dueFrom=2024-01-01&dueTo=2024-12-31&accountId=a9&bankId=a5"
        "&number=00%2012&amountFrom=10&amountTo=1500.5&drawer=%D8%B9%D9%84%D9%8A%20%26%20Co&voucherNumber=7"
        "&voucherFrom=2024-02-01&voucherTo=2024-02-29&branchId=b1&costCentreId=cc1&sort=dueDate&userId=u1"
        "&collectorId=a4";
    const api::Client c = client();
    // Sends at once and returns the query without its question mark, so that one string comparison
    // covers names, order and escaping.
    const auto list = [&](Ops::ChequeListQuery query) {
        return sentQuery(server, c, &api::Client::listCheques,
                         Ops::ListCheques::Input{.path = company, .query = query});
    };
    // The language is fixed here, so the strings expected from the file end in language=en; the
    // format stays a parameter.
    const auto file = [&](Ops::ChequeSearchQuery search, S::ReportFormat format) {
        return sentQuery(
            server, c, &api::Client::chequesFile,
            Ops::ChequesFile::Input{.path = company, .query = {search, format, S::FileLanguage::en}});
    };
    // With nothing set the query is empty: unset items leave no bare names or separators behind.
    EXPECT_EQ(list({}), "");
    EXPECT_EQ(list({.page = 1, .pageSize = 100}), "page=1&pageSize=100");
    // The criteria are the first member of the list query, then come the page and its size, so
    // page=2 follows collectorId=a4.
    EXPECT_EQ(list({every, 2, 500}), everySent + "&page=2&pageSize=500");
    // Presence depends on whether an item was set, not on its length: an empty QString still goes
    // out as its name and an equals sign, while its unset neighbours vanish.
    EXPECT_EQ(list({.search = {.number = QString(), .drawer = QString()}}), "number=&drawer=");
    // This enumerator is a value in its own right, sent as the word null; leaving sort unset would
    // send no item.
    EXPECT_EQ(list({.search = {.sort = S::ChequeSort::null}}), "sort=null");
    // Format and language go out even when no criterion is set, and no stray ampersand comes
    // before them.
    EXPECT_EQ(file({}, S::ReportFormat::pdf), "format=pdf&language=en");
    EXPECT_EQ(file(every, S::ReportFormat::csv), everySent + "&format=csv&language=en");
}

// The builders below don't send; they return a closure that does. The table can thus be built
// first, and each request goes out inside the loop, under the trace that names its row. A new
// query needs a builder and its rows, with the expected text in the order the client writes it.
TEST_F(ChequesAndPlansTest, OtherQueriesSendPresentItemsInOrder) {
    struct Row {
        const char *name;
        std::function<std::string()> send;
        std::string sent;
    };
    const api::Client c = client();
    // The inner closure copies the query, because the parameter is gone by the time the loop calls
    // it. The server and the client are taken by reference, which holds since both outlive the
    // table. The other builders follow the same pattern.
    const auto operations = [&](Ops::ChequeOperationListQuery query) {
        return [&, query] {
            return sentQuery(server, c, &api::Client::listChequeOperations,
                             Ops::ListChequeOperations::Input{.path = company, .query = query});
        };
    };
    const auto step = [&](Ops::ChequeOperationStepQuery query) {
        return [&, query] {
            return sentQuery(server, c, &api::Client::stepChequeOperation,
                             Ops::StepChequeOperation::Input{.path = company, .query = query});
        };
    };
    const auto stepPlan = [&](Ops::PlanStepQuery query) {
        return [&, query] {
            return sentQuery(server, c, &api::Client::stepPaymentPlan,
                             Ops::StepPaymentPlan::Input{.path = company, .query = query});
        };
    };
    const auto schedule = [&](Ops::ScheduleQuery query) {
        return [&, query] {
            return sentQuery(server, c, &api::Client::schedulePayments,
                             Ops::SchedulePayments::Input{.path = company, .query = query});
        };
    };
    // The body is there because the import sends one; the comparison covers the query alone, so
    // its single byte has no bearing on the result.
    const auto import = [&](Ops::ImportPlansQuery query) {
        return [&, query] {
            return sentQuery(
                server, c, &api::Client::importPaymentPlans,
                Ops::ImportPaymentPlans::Input{.path = company, .query = query, .body = {bytes("x")}});
        };
    };
    // Which report is wanted goes into the path, not the query, so customers appears in none of
    // the expected strings. The language follows the filter's items.
    const auto report = [&](Ops::PlanReportFilter filter, S::FileLanguage language) {
        return [&, filter, language] {
            return sentQuery(server, c, &api::Client::planReport,
                             Ops::PlanReport::Input{
                                 .path = {company.workspaceId, company.companyId, S::PlanReport::customers},
                                 .query = {filter, language}});
        };
    };
    // Format and language are fixed, so the expected strings of the report file end in
    // format=pdf&language=ar, where those of the report itself end in a language alone.
    const auto reportFile = [&](Ops::PlanReportFilter filter) {
        return [&, filter] {
            return sentQuery(server, c, &api::Client::planReportFile,
                             Ops::PlanReportFile::Input{
                                 .path = {company.workspaceId, company.companyId, S::PlanReport::due},
                                 .query = {filter, S::ReportFormat::pdf, S::FileLanguage::ar}});
        };
    };
    const QString day = QStringLiteral("2024-03-05");
    // Filled by position, so the values follow the order in which the filter declares its members;
    // a member added in the middle shifts those after it. The same day serves ten members, and the
    // names in the expected text tell them apart. The lower number is negative to show that its
    // sign goes through.
    const Ops::PlanReportFilter everyFilter{day,
                                            day,
                                            -5,
                                            9,
                                            QStringLiteral("1"),
                                            QStringLiteral("2"),
                                            QStringLiteral("3"),
                                            QStringLiteral("4"),
                                            QStringLiteral("G 7"),
                                            day,
                                            day,
                                            day,
                                            day,
                                            day,
                                            day,
                                            day,
                                            day,
                                            QStringLiteral("a9"),
                                            QStringLiteral("omar"),
                                            true,
                                            S::PlanReportSort::name};
    const std::string d = "2024-03-05";
    // The order is the period, then the ranges of number, amount and guarantee, the cheque's
    // number, four pairs of dates, and last the account, text, flag and sort. The minus of -5
    // stays as it is, the space in G 7 becomes %20, and the flag is spelled true.
    const std::string everyFilterSent = "from=" + d + "&to=" + d +
                                        "&numberFrom=-5&numberTo=9&amountFrom=1&amountTo=2&guaranteeFrom=3"
                                        "&guaranteeTo=4&chequeNumber=G%207&chequeFrom=" +
                                        d + "&chequeTo=" + d + "&startFrom=" + d + "&startTo=" + d +
                                        "&dueFrom=" + d + "&dueTo=" + d + "&paidFrom=" + d + "&paidTo=" + d +
                                        "&accountId=a9&text=omar&showFinished=true&sort=name";
    // Items left unset are missing, but a flag set to false is sent: an import without checkOnly
    // and one with checkOnly=false are different requests. In the schedule by amount, nullopt
    // holds the place of the count, so that 100 lands on amount. The enumerator _return has its
    // underscore because return is a C++ keyword; the text sent is plain return. The question mark
    // in o?4 goes out as %3F.
    const std::vector<Row> rows = {
        {"operations, the kind alone", operations({S::OperationKind::_return}), "kind=return"},
        {"operations, every item", operations({S::OperationKind::endorsement, 4, day, day, 2, 100}),
         "kind=endorsement&number=4&from=2024-03-05&to=2024-03-05&page=2&pageSize=100"},
        {"step to the last", step({S::OperationKind::collection, S::TreasuryStep::last}),
         "kind=collection&go=last"},
        {"step back from an operation",
         step({S::OperationKind::deposit, S::TreasuryStep::previous, QStringLiteral("o?4")}),
         "kind=deposit&go=previous&from=o%3F4"},
        {"plan step without a plan", stepPlan({S::PlanKind::loan, S::PlanStep::first}), "kind=loan&go=first"},
        {"schedule, neither count nor amount", schedule({QStringLiteral("1249.5"), day}),
         "total=1249.5&startsOn=2024-03-05"},
        {"schedule by amount", schedule({QStringLiteral("1200"), day, std::nullopt, QStringLiteral("100")}),
         "total=1200&startsOn=2024-03-05&amount=100"},
        {"import without checkOnly", import({S::PlanKind::customer}), "kind=customer"},
        {"import that saves", import({S::PlanKind::customer, false}), "kind=customer&checkOnly=false"},
        {"report, nothing set", report({}, S::FileLanguage::ar), "language=ar"},
        {"report, set out of order",
         report({.from = day, .showFinished = false, .sort = S::PlanReportSort::number}, S::FileLanguage::en),
         "from=2024-03-05&showFinished=false&sort=number&language=en"},
        {"report, an empty guarantee number",
         report({.guaranteeTo = QStringLiteral("9"), .chequeNumber = QString(), .chequeFrom = day},
                S::FileLanguage::ar),
         "guaranteeTo=9&chequeNumber=&chequeFrom=2024-03-05&language=ar"},
        {"report, sorted by null", report({.sort = S::PlanReportSort::null}, S::FileLanguage::ar),
         "sort=null&language=ar"},
        {"report, every item", report(everyFilter, S::FileLanguage::en), everyFilterSent + "&language=en"},
        {"report file, nothing set", reportFile({}), "format=pdf&language=ar"},
        {"report file, every item", reportFile(everyFilter), everyFilterSent + "&format=pdf&language=ar"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The request is made here, not when the table was filled, so a failure carries the row's
        // name.
        EXPECT_EQ(r.send(), r.sent);
    }
}

// The next number is a bare JSON integer within 32 bits, read strictly: anything else fails the call.
TEST_F(ChequesAndPlansTest, TheNextNumberIsABareInteger) {
    // The question is the same for each row, so the reply's body alone decides the outcome.
    const auto next = [this] {
        return outputOf(
            client(), &api::Client::nextChequeOperationNumber,
            Ops::NextChequeOperationNumber::Input{
                .path = company, .query = {S::OperationKind::deposit, QStringLiteral("2024-04-01")}});
    };
    // The body is served as raw text, since the spelling of the number matters and not just its
    // value.
    struct Row {
        const char *body;
        std::optional<qint32> read; // absent: the reply fails
    };
    // The bounds are those of a signed 32-bit integer: 2147483647 is read, while 2147483648 and
    // -2147483649, one step outside at either end, fail. 12.0 and 1e1 equal whole numbers but are
    // written with a fraction or an exponent, so they fail too. A negative number such as -1 is
    // read: this layer checks the type and not whether the number makes sense.
    const std::vector<Row> rows = {
        {"12", 12},
        {"2147483647", 2147483647},
        {"-1", -1},
        {"12.5", std::nullopt},
        {"12.0", std::nullopt},
        {"1e1", std::nullopt},
        {R"("12")", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"[12]", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.body);
        // Each row starts from a cleared server and queues one reply for its one call, so rows
        // don't affect each other.
        server.clear();
        // The status is 200 even for bodies that must fail, so the failure can come from reading
        // the body alone.
        server.enqueue(ScriptedReply::json(200, r.body));
        const auto outcome = settle(next());
        if (r.read) {
            // Fatal, because the next line reads the value, which a failed call doesn't have.
            ASSERT_FALSE(outcome->error);
            EXPECT_EQ(outcome->value->ok().body.json, *r.read);
            continue;
        }
        // A failure comes in two layers: the outer error names the operation and the one beneath
        // it tells the cause. The check for null is fatal because the lines after it follow the
        // pointer.
        const auto *error = api::errorAs<api::ClientError>(outcome->error);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->operationId, QStringLiteral("nextChequeOperationNumber"));
        // The cause has to be a decoding error; a failed connection would also give an error, but
        // not this one.
        EXPECT_NE(api::errorAs<api::DecodingError>(error->underlying), nullptr);
    }
}

// Changing, approving and voiding send the version of the view held, whatever the server holds now; a void
// without a reversal day leaves the key out instead of sending null.
TEST_F(ChequesAndPlansTest, ChangesCarryTheVersionOfTheViewHeld) {
    // The view is fetched through the client rather than built by hand, so the version sent later
    // has been through decoding first.
    server.enqueue(ScriptedReply::json(200, operationJson));
    const S::OperationView held = run(outputOf(client(), &api::Client::getChequeOperation,
                                               Ops::GetChequeOperation::Input{.path = operation}))
                                      .ok()
                                      .body.json;
    // The bodies below spell out version 2, so a fixture with another version stops the test here,
    // not in a row further down.
    ASSERT_EQ(held.version, 2);
    // Built from the id that was read back, o?4, which is why the targets below contain o%3F4.
    const Ops::ChequeOperationPath path{company.workspaceId, company.companyId, held.id};
    // The send step may give no request; the target is what follows the company's prefix, and the
    // body is the JSON expected.
    struct Row {
        const char *name;
        std::function<std::optional<RecordedRequest>()> send;
        std::string target;
        std::string body;
    };
    const api::Client c = client();
    // Four of the rows take the version from the view held. An approval sends it alone, an update
    // puts it beside the operation, and a void adds the reason and, when given, the reversal day.
    // The closures capture by reference, so the view, path and client have to outlive the loop
    // below.
    const std::vector<Row> rows = {
        {"update",
         [&] {
             return sentRequest(
                 server, c, &api::Client::updateChequeOperation,
                 Ops::UpdateChequeOperation::Input{.path = path, .body = {{held.version, operationInput}}});
         },
         "/cheque-operations/o%3F4", R"({"version":2,"operation":)" + operationInputJson + "}"},
        {"approve",
         [&] {
             return sentRequest(server, c, &api::Client::approveChequeOperation,
                                Ops::ApproveChequeOperation::Input{.path = path, .body = {{held.version}}});
         },
         "/cheque-operations/o%3F4/approve", R"({"version":2})"},
        {"void of a waiting operation",
         [&] {
             return sentRequest(server, c, &api::Client::voidChequeOperation,
                                Ops::VoidChequeOperation::Input{
                                    .path = path, .body = {{held.version, QStringLiteral("typo")}}});
         },
         "/cheque-operations/o%3F4/void", R"({"version":2,"reason":"typo"})"},
        {"void of a posted operation, reversed on a day",
         [&] {
             return sentRequest(
                 server, c, &api::Client::voidChequeOperation,
                 Ops::VoidChequeOperation::Input{
                     .path = path,
                     .body = {{held.version, QStringLiteral("typo"), QStringLiteral("2024-04-30")}}});
         },
         "/cheque-operations/o%3F4/void", R"({"version":2,"reason":"typo","reversalDate":"2024-04-30"})"},
        {"plan update",
         [&] {
             // A copy, since the shared input is constant and has no lines set. Setting an empty
             // list differs from leaving it unset: the body then carries lines as an empty array,
             // a key that the plain input leaves out. The 5 is the version in the plan's JSON
             // fixture, not that of the operation held.
             S::PaymentPlanInput withLines = planInput;
             withLines.lines = QList<S::PlanLine>{};
             return sentRequest(server, c, &api::Client::updatePaymentPlan,
                                Ops::UpdatePaymentPlan::Input{.path = plan, .body = {{5, withLines}}});
         },
         "/payment-plans/p%204",
         R"({"version":5,"plan":{"date":"2024-01-15","accountId":"a9","amount":"1500","lines":[]}})"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<RecordedRequest> request = r.send();
        // Fatal, because the checks below read through the optional.
        ASSERT_TRUE(request);
        EXPECT_EQ(request->target, at + r.target);
        // The body is streamed into the message because a bare false would not show what was sent.
        EXPECT_TRUE(sameJson(request->body, r.body)) << request->body;
    }
}

} // namespace
