// The order of the cheque register's, cheque operations' and instalment plans' queries.
#include "ChequesAndPlansRows.h"

using namespace cheques_testing;

namespace {

// The register's twenty items go out only when set, in their fixed order; its file sends the eighteen
// criteria and then its format and language.
TEST_F(ChequesAndPlansTest, RegisterQueriesSendPresentItemsInTheirOrder) {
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
    const std::string everySent =
        "direction=issued&state=underCollection&dueFrom=2024-01-01&dueTo=2024-12-31&accountId=a9&bankId=a5"
        "&number=00%2012&amountFrom=10&amountTo=1500.5&drawer=%D8%B9%D9%84%D9%8A%20%26%20Co&voucherNumber=7"
        "&voucherFrom=2024-02-01&voucherTo=2024-02-29&branchId=b1&costCentreId=cc1&sort=dueDate&userId=u1"
        "&collectorId=a4";
    const api::Client c = client();
    const auto list = [&](Ops::ChequeListQuery query) {
        return sentQuery(server, c, &api::Client::listCheques,
                         Ops::ListCheques::Input{.path = company, .query = query});
    };
    const auto file = [&](Ops::ChequeSearchQuery search, S::ReportFormat format) {
        return sentQuery(
            server, c, &api::Client::chequesFile,
            Ops::ChequesFile::Input{.path = company, .query = {search, format, S::FileLanguage::en}});
    };
    EXPECT_EQ(list({}), "");
    EXPECT_EQ(list({.page = 1, .pageSize = 100}), "page=1&pageSize=100");
    EXPECT_EQ(list({every, 2, 500}), everySent + "&page=2&pageSize=500");
    EXPECT_EQ(list({.search = {.number = QString(), .drawer = QString()}}), "number=&drawer=");
    EXPECT_EQ(list({.search = {.sort = S::ChequeSort::null}}), "sort=null");
    EXPECT_EQ(file({}, S::ReportFormat::pdf), "format=pdf&language=en");
    EXPECT_EQ(file(every, S::ReportFormat::csv), everySent + "&format=csv&language=en");
}

TEST_F(ChequesAndPlansTest, OtherQueriesSendPresentItemsInOrder) {
    struct Row {
        const char *name;
        std::function<std::string()> send;
        std::string sent;
    };
    const api::Client c = client();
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
    const auto import = [&](Ops::ImportPlansQuery query) {
        return [&, query] {
            return sentQuery(
                server, c, &api::Client::importPaymentPlans,
                Ops::ImportPaymentPlans::Input{.path = company, .query = query, .body = {bytes("x")}});
        };
    };
    const auto report = [&](Ops::PlanReportFilter filter, S::FileLanguage language) {
        return [&, filter, language] {
            return sentQuery(server, c, &api::Client::planReport,
                             Ops::PlanReport::Input{
                                 .path = {company.workspaceId, company.companyId, S::PlanReport::customers},
                                 .query = {filter, language}});
        };
    };
    const auto reportFile = [&](Ops::PlanReportFilter filter) {
        return [&, filter] {
            return sentQuery(server, c, &api::Client::planReportFile,
                             Ops::PlanReportFile::Input{
                                 .path = {company.workspaceId, company.companyId, S::PlanReport::due},
                                 .query = {filter, S::ReportFormat::pdf, S::FileLanguage::ar}});
        };
    };
    const QString day = QStringLiteral("2024-03-05");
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
    const std::string everyFilterSent = "from=" + d + "&to=" + d +
                                        "&numberFrom=-5&numberTo=9&amountFrom=1&amountTo=2&guaranteeFrom=3"
                                        "&guaranteeTo=4&chequeNumber=G%207&chequeFrom=" +
                                        d + "&chequeTo=" + d + "&startFrom=" + d + "&startTo=" + d +
                                        "&dueFrom=" + d + "&dueTo=" + d + "&paidFrom=" + d + "&paidTo=" + d +
                                        "&accountId=a9&text=omar&showFinished=true&sort=name";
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
        EXPECT_EQ(r.send(), r.sent);
    }
}

} // namespace
