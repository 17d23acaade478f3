// The sales report, dashboard and electronic-invoicing operations' fixture, identifiers and replies, shared
// by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "invoices/Operations.h"
#include "salesreports/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sales_reports_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Adds nothing to ApiFixture but a suite name. Both test units use that name, and GoogleTest wants
// one fixture class per suite, so the class stands here in a named namespace and not in an
// anonymous one per unit.
class SalesReportsAndElectronicTest : public ApiFixture {};

using Call = OperationCall;

// The space and the slash are there to test escaping: unescaped, "c/1" would split into two path
// segments. The prefix below holds the expected form, w%201 and c%2F1.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
inline const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

inline const std::string tableJson = R"({"title":"t","columns":[],"rows":[],"totals":[]})";
// The tests edit these texts by exact match, so a change of spacing, key order or value here has
// to be carried over to those edits.
inline const std::string goodJson =
    R"({"itemId":"i1","code":"A1","name":"صنف","quantity":"2","bonus":"0","price":"1.5","discountAmount":"0",)"
    R"("costPrice":"1","salePrice":"1.5","taxPercent":"16","isStored":true})";
// Must stand before dashboardJson, which copies it four times when it is initialized. The same
// holds for electronicJson and rowJson further down.
inline const std::string sumJson = R"({"count":2,"total":"10","discount":"1","tax":"1.6","largest":"7"})";
inline const std::string dashboardJson =
    R"({"day":"2024-03-05","invoices":[{"kind":"sale","all":)" + sumJson + R"(,"day":)" + sumJson +
    R"(,"month":)" + sumJson + R"(,"year":)" + sumJson +
    R"(,"months":["1","2"]}],"papers":[{"type":"voucher","count":1,"total":"5","ofDay":"0","ofMonth":"5",)"
    R"("ofYear":"5"}],"itemCount":40})";
inline const std::string viewJson =
    R"({"taxpayer":"salesTax","sellerName":"شركة","taxNumber":"123","incomeSource":"9","clientId":"cl",)"
    R"("hasSecret":true,"startDate":"2024-01-01","sendsOnSave":false})";
inline const std::string electronicJson = R"({"state":"sent","number":"E-1","isTotal":false})";
inline const std::string rowJson =
    R"({"invoiceId":"v1","kind":"sale","date":"2024-03-05","number":7,"party":"Sam",)"
    R"("paymentMode":"cash","net":"10","tax":"1.6","grandTotal":"11.6","electronic":)" +
    electronicJson + "}";
inline const std::string dayTotalJson =
    R"({"date":"2024-03-05","count":4,"others":1,"lines":[{"percent":"16","name":"A","net":"10","tax":"1.6"}],)"
    R"("net":"10","tax":"1.6","grandTotal":"11.6"})";

// Takes the prefix at construction, so the prefix has to be defined first. Rows then give just the
// part of the path after the company.
inline const RowsUnder row(prefix);

inline Ops::InvoiceReportPath report(S::InvoiceReport kind) {
    return {company.workspaceId, company.companyId, kind};
}

// The values are positional, so they depend on the field order of TaxRegistrationInput; the secret
// is the sixth. registrationBody is the same record without a secret and has to change together
// with it.
inline S::TaxRegistrationInput registration(std::optional<QString> secret) {
    return {S::Taxpayer::incomeTax, QStringLiteral("شركة"), QStringLiteral("123"),        QStringLiteral("9"),
            QStringLiteral("cl"),   std::move(secret),      QStringLiteral("2024-01-01"), true};
}

inline const std::string registrationBody =
    R"({"taxpayer":"incomeTax","sellerName":"شركة","taxNumber":"123",)"
    R"("incomeSource":"9","clientId":"cl","startDate":"2024-01-01",)"
    R"("sendsOnSave":true})";

} // namespace sales_reports_testing
