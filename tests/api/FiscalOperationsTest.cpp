// The seventeen operations of currencies and fiscal years over the loopback server: the request each one
// sends and the case each reply becomes.
#include "api/CompanySetupRows.h"

using namespace company_testing;

namespace {

// Runs the currency, revaluation and fiscal year operations through a table of requests and
// scripted replies. Paths that need more than the company are built first as locals, the lambdas
// copy the ones they use, and the rows at the end pair each lambda with what must arrive and what
// must come back. Much of the table is about the difference between an empty value, which is sent,
// and an absent one, which is not.
TEST_F(CompanySetupAndFiscalTest, EveryFiscalOperationSendsItsRequestAndReadsItsReply) {
    // The "#" in each of these identifiers has to arrive as "%23", otherwise the rest of the
    // address would be lost as a fragment.
    const Ops::ExchangeRatePath rate{company.workspaceId, company.companyId, QStringLiteral("r#1")};
    const Ops::RevaluationPath revaluation{company.workspaceId, company.companyId, QStringLiteral("v#1")};
    const Ops::FiscalYearPath year{company.workspaceId, company.companyId, QStringLiteral("y#1")};
    // A period is addressed through its year, so the path holds both: "y#1" and "p/1" become
    // "y%231/periods/p%2F1". The slash must be escaped, or the period would split into two
    // segments.
    const Ops::FiscalPeriodPath period{company.workspaceId, company.companyId, QStringLiteral("y#1"),
                                       QStringLiteral("p/1")};

    // Currencies and fiscal years
    const Call currency = [](api::Client c) {
        return caseOf(c, &api::Client::currencySettings, Ops::CurrencySettings::Input{.path = company});
    };
    // The inner braces are settings with nothing set. They must still be sent as the body "{}",
    // which here means that no reporting currency is chosen.
    const Call setCurrency = [](api::Client c) {
        return caseOf(c, &api::Client::setCurrencySettings,
                      Ops::SetCurrencySettings::Input{.path = company, .body = {{}}});
    };
    // No query is given, so the address ends without a "?" and asks for the rates of every
    // currency.
    const Call rates = [](api::Client c) {
        return caseOf(c, &api::Client::listExchangeRates, Ops::ListExchangeRates::Input{.path = company});
    };
    // The space in the made-up code "US D" is there to test escaping in a query value, which must
    // read "currency=US%20D".
    const Call ratesOfOne = [](api::Client c) {
        return caseOf(c, &api::Client::listExchangeRates,
                      Ops::ListExchangeRates::Input{.path = company, .query = {QStringLiteral("US D")}});
    };
    // The three values are all text and given by position: currency, date, rate. Swapping two
    // would still compile, and the row's JSON is what would catch it. The rate stays the text
    // "0.709", so no floating-point rounding can touch it.
    const Call saveRate = [](api::Client c) {
        return caseOf(
            c, &api::Client::saveExchangeRate,
            Ops::SaveExchangeRate::Input{
                .path = company,
                .body = {{QStringLiteral("USD"), QStringLiteral("2024-03-01"), QStringLiteral("0.709")}}});
    };
    // The path is a local of the test, so the lambda has to capture it; company needs no capture
    // because it lives at namespace scope.
    const Call deleteRate = [rate](api::Client c) {
        return caseOf(c, &api::Client::deleteExchangeRate, Ops::DeleteExchangeRate::Input{.path = rate});
    };
    // A default QString is both null and empty, yet the parameter must not vanish: the address has
    // to end in "?date=" with nothing after it.
    const Call preview = [](api::Client c) {
        return caseOf(c, &api::Client::revaluationPreview,
                      Ops::RevaluationPreview::Input{.path = company, .query = {QString()}});
    };
    const Call revaluations = [](api::Client c) {
        return caseOf(c, &api::Client::listRevaluations, Ops::ListRevaluations::Input{.path = company});
    };
    const Call postRevaluation = [](api::Client c) {
        return caseOf(c, &api::Client::postRevaluation,
                      Ops::PostRevaluation::Input{.path = company, .body = {{QStringLiteral("2024-03-31")}}});
    };
    // This operation takes no body, so its row expects std::nullopt and not "{}", unlike clearing
    // the movement lock below.
    const Call voidRevaluation = [revaluation](api::Client c) {
        return caseOf(c, &api::Client::voidRevaluation, Ops::VoidRevaluation::Input{.path = revaluation});
    };
    const Call years = [](api::Client c) {
        return caseOf(c, &api::Client::listFiscalYears, Ops::ListFiscalYears::Input{.path = company});
    };
    // Name, start and end are three texts in a fixed order, and the row's JSON ties each one to
    // its key.
    const Call createYear = [](api::Client c) {
        return caseOf(
            c, &api::Client::createFiscalYear,
            Ops::CreateFiscalYear::Input{.path = company,
                                         .body = {{QStringLiteral("2025"), QStringLiteral("2025-01-01"),
                                                   QStringLiteral("2025-12-31")}}});
    };
    // Locking and unlocking use one kind of body with a flag in it; this call sends true for a
    // whole year.
    const Call lockYear = [year](api::Client c) {
        return caseOf(c, &api::Client::setYearLock, Ops::SetYearLock::Input{.path = year, .body = {{true}}});
    };
    // The false must be written out as {"locked":false}. If it were dropped like an unset value,
    // the request would no longer say what to do.
    const Call unlockPeriod = [period](api::Client c) {
        return caseOf(c, &api::Client::setPeriodLock,
                      Ops::SetPeriodLock::Input{.path = period, .body = {{false}}});
    };
    const Call movementLock = [](api::Client c) {
        return caseOf(c, &api::Client::movementLock, Ops::MovementLock::Input{.path = company});
    };
    // Leaves the body at its default, and the request must still carry "{}". The missing date is
    // what clears the lock, in contrast to the next call, which sends one.
    const Call clearMovementLock = [](api::Client c) {
        return caseOf(c, &api::Client::setMovementLock, Ops::SetMovementLock::Input{.path = company});
    };
    // Uses the same operation as the clearing call, but with a day, so the body becomes
    // {"closedUntil":"2024-03-31"}.
    const Call closeMovements = [](api::Client c) {
        return caseOf(c, &api::Client::setMovementLock,
                      Ops::SetMovementLock::Input{.path = company, .body = {{QStringLiteral("2024-03-31")}}});
    };
    // The empty account goes out as an empty text under "resultAccountId", neither left out nor
    // turned into a JSON null.
    const Call closeYear = [year](api::Client c) {
        return caseOf(c, &api::Client::closeYear, Ops::CloseYear::Input{.path = year, .body = {{QString()}}});
    };
    // The reason follows the same rule as the account above and arrives as {"reason":""}.
    const Call reopenYear = [year](api::Client c) {
        return caseOf(c, &api::Client::reopenYear,
                      Ops::ReopenYear::Input{.path = year, .body = {{QString()}}});
    };

    // The same empty 204 is the success of the deletions, locks and closings, and the wrong answer
    // for operations that promise a record, such as saving a rate.
    const ScriptedReply none = ScriptedReply::empty(204);
    // An empty array is a complete answer for a list and must read as "ok", not as a failure.
    const ScriptedReply emptyList = ScriptedReply::json(200, "[]");
    // Replies also test what may be missing: the currency settings read both without a reporting
    // currency and with it null, and a movement lock of "{}" is accepted. A status outside an
    // operation's own set gives "undocumented" even when the body would read well, as with a
    // created year sent back under 201 instead of 200. The rows for 404 and 409 show errors that
    // do have a case, while the 501 for reopening a year has none.
    checkOperations({
        // Currency settings and exchange rates
        row("currency settings", currency, "GET", "/currency-settings", std::nullopt,
            ScriptedReply::json(200, R"({"baseCurrency":"JOD"})"), "ok"),
        row("no reporting currency", setCurrency, "PUT", "/currency-settings", "{}",
            ScriptedReply::json(200, R"({"baseCurrency":"JOD","reportingCurrency":null})"), "ok"),
        row("every rate", rates, "GET", "/exchange-rates", std::nullopt, emptyList, "ok"),
        row("the rates of one currency", ratesOfOne, "GET", "/exchange-rates?currency=US%20D", std::nullopt,
            ScriptedReply::json(200, "[" + rateJson + "]"), "ok"),
        row("save rate", saveRate, "PUT", "/exchange-rates",
            R"({"currency":"USD","date":"2024-03-01","rate":"0.709"})", ScriptedReply::json(200, rateJson),
            "ok"),
        row("save rate answered 204", saveRate, "PUT", "/exchange-rates",
            R"({"currency":"USD","date":"2024-03-01","rate":"0.709"})", none, "undocumented"),
        row("delete rate", deleteRate, "DELETE", "/exchange-rates/r%231", std::nullopt, none, "noContent"),
        row("delete rate in use", deleteRate, "DELETE", "/exchange-rates/r%231", std::nullopt,
            ScriptedReply::error(409, "rate.inUse"), "conflict"),
        row("delete rate answered 200", deleteRate, "DELETE", "/exchange-rates/r%231", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        // Revaluation
        row("preview, an empty day still sent", preview, "GET", "/revaluation?date=", std::nullopt,
            ScriptedReply::json(200, previewJson), "ok"),
        row("revaluations", revaluations, "GET", "/revaluations", std::nullopt,
            ScriptedReply::json(200, "[" + revaluationJson + "]"), "ok"),
        row("post revaluation", postRevaluation, "POST", "/revaluations", R"({"date":"2024-03-31"})",
            ScriptedReply::json(200, revaluationJson), "ok"),
        row("post revaluation answered 201", postRevaluation, "POST", "/revaluations",
            R"({"date":"2024-03-31"})", ScriptedReply::json(201, revaluationJson), "undocumented"),
        row("void revaluation: a POST without a body", voidRevaluation, "POST", "/revaluations/v%231/void",
            std::nullopt, none, "noContent"),
        row("void revaluation answered 200", voidRevaluation, "POST", "/revaluations/v%231/void",
            std::nullopt, ScriptedReply::json(200, "{}"), "undocumented"),
        // Fiscal years and their locks
        row("years", years, "GET", "/fiscal-years", std::nullopt, emptyList, "ok"),
        row("create year", createYear, "POST", "/fiscal-years",
            R"({"name":"2025","startDate":"2025-01-01","endDate":"2025-12-31"})",
            ScriptedReply::json(200, yearJson), "ok"),
        row("create year answered 201", createYear, "POST", "/fiscal-years",
            R"({"name":"2025","startDate":"2025-01-01","endDate":"2025-12-31"})",
            ScriptedReply::json(201, yearJson), "undocumented"),
        row("lock year", lockYear, "PUT", "/fiscal-years/y%231/lock", R"({"locked":true})", none,
            "noContent"),
        row("lock year answered 200", lockYear, "PUT", "/fiscal-years/y%231/lock", R"({"locked":true})",
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("unlock period", unlockPeriod, "PUT", "/fiscal-years/y%231/periods/p%2F1/lock",
            R"({"locked":false})", none, "noContent"),
        row("unlock period not found", unlockPeriod, "PUT", "/fiscal-years/y%231/periods/p%2F1/lock",
            R"({"locked":false})", ScriptedReply::error(404, "notFound"), "notFound"),
        // Movement lock and year closing
        row("movement lock", movementLock, "GET", "/movement-lock", std::nullopt,
            ScriptedReply::json(200, "{}"), "ok"),
        row("movement lock answered 204", movementLock, "GET", "/movement-lock", std::nullopt, none,
            "undocumented"),
        row("clear the movement lock", clearMovementLock, "PUT", "/movement-lock", "{}", none, "noContent"),
        row("close movements", closeMovements, "PUT", "/movement-lock", R"({"closedUntil":"2024-03-31"})",
            none, "noContent"),
        row("close year, an empty account still sent", closeYear, "POST", "/fiscal-years/y%231/close",
            R"({"resultAccountId":""})", none, "noContent"),
        row("reopen year, an empty reason still sent", reopenYear, "POST", "/fiscal-years/y%231/reopen",
            R"({"reason":""})", none, "noContent"),
        row("reopen year answered 200", reopenYear, "POST", "/fiscal-years/y%231/reopen", R"({"reason":""})",
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("reopen year answered 501", reopenYear, "POST", "/fiscal-years/y%231/reopen", R"({"reason":""})",
            ScriptedReply::json(501, "{}"), "undocumented"),
    });
}

} // namespace
