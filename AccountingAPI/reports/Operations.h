// Movement and party report operations: the movements report, the document finder, the expense analysis,
// party balances, party movements and the party statements file. A file's query repeats the report's items,
// then asks for a format (the party statements file leaves the format to the server) and a language.
#pragma once

#include "core/Operation.h"
#include "records/ReportFiles.h"
#include "records/Shared.h"
#include "reports/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// `_type` travels as "type": a source-document kind for the movements, an account type for the parties.
// A file's query holds its report's query first, its items in their places.

struct MovementsQuery {
    QString from;
    QString to;
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<QString> _type = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<S::MovementOrder> order = std::nullopt;
    std::optional<bool> onlyCostCentres = std::nullopt;
    std::optional<QString> documentId = std::nullopt;
    API_FIELDS(MovementsQuery, from, to, branchId, costCentreId, _type, accountId, order, onlyCostCentres,
               documentId)
};

// The number travels as typed, a slash included.
struct FindDocumentsQuery {
    QString number;
    API_FIELDS(FindDocumentsQuery, number)
};

struct ExpenseAnalysisQuery {
    qint32 year = 0;
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    API_FIELDS(ExpenseAnalysisQuery, year, branchId, costCentreId)
};

// Which parties every party report covers; `moreThan` is a plain decimal text.
struct PartyCriteria {
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<S::PartySide> side = std::nullopt;
    std::optional<S::AccountType> _type = std::nullopt;
    std::optional<QString> moreThan = std::nullopt;
    std::optional<S::PartyOrder> order = std::nullopt;
    std::optional<QString> salesmanId = std::nullopt;
    std::optional<QString> city = std::nullopt;
    std::optional<QString> governorate = std::nullopt;
    std::optional<QString> groupId = std::nullopt;
    std::optional<QString> statusId = std::nullopt;
    API_FIELDS(PartyCriteria, branchId, costCentreId, side, _type, moreThan, order, salesmanId, city,
               governorate, groupId, statusId)
};

// The balances are taken on one day.
struct PartyBalancesQuery {
    QString date;
    PartyCriteria parties{};
    API_FIELDS(PartyBalancesQuery, date, parties)
};

struct PartyBalancesFileQuery {
    PartyBalancesQuery report{};
    std::optional<bool> ages = std::nullopt;
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(PartyBalancesFileQuery, report, ages, format, language)
};

// The movements, and the statements file, cover a period.
struct PartyMovementsQuery {
    QString from;
    QString to;
    PartyCriteria parties{};
    API_FIELDS(PartyMovementsQuery, from, to, parties)
};

// No format: the server picks one of the three file types.
struct PartyStatementsFileQuery {
    PartyMovementsQuery report{};
    std::optional<bool> ages = std::nullopt;
    S::FileLanguage language{};
    API_FIELDS(PartyStatementsFileQuery, report, ages, language)
};

} // namespace Operations

// Movements and the document finder
API_OPERATION(Movements, "movements", get, "/api/v1/workspaces/{}/companies/{}/reports/movements",
              CompanyPath, MovementsQuery, NoBody, JsonOk<S::Movements>)
API_OPERATION(MovementsFile, "movementsFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/movements/file", CompanyPath,
              ReportFileQuery<MovementsQuery>, NoBody, FileOk)
API_OPERATION(FindDocuments, "findDocuments", get, "/api/v1/workspaces/{}/companies/{}/reports/documents",
              CompanyPath, FindDocumentsQuery, NoBody, JsonOk<QList<S::FoundDocument>>)

// Expense analysis
API_OPERATION(ExpenseAnalysis, "expenseAnalysis", get, "/api/v1/workspaces/{}/companies/{}/reports/expenses",
              CompanyPath, ExpenseAnalysisQuery, NoBody, JsonOk<S::ExpenseAnalysis>)
API_OPERATION(ExpenseAnalysisFile, "expenseAnalysisFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/expenses/file", CompanyPath,
              ReportFileQuery<ExpenseAnalysisQuery>, NoBody, FileOk)

// Party reports
API_OPERATION(PartyBalances, "partyBalances", get,
              "/api/v1/workspaces/{}/companies/{}/reports/party-balances", CompanyPath, PartyBalancesQuery,
              NoBody, JsonOk<S::PartyBalances>)
API_OPERATION(PartyBalancesFile, "partyBalancesFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/party-balances/file", CompanyPath,
              PartyBalancesFileQuery, NoBody, FileOk)
API_OPERATION(PartyMovements, "partyMovements", get,
              "/api/v1/workspaces/{}/companies/{}/reports/party-movements", CompanyPath, PartyMovementsQuery,
              NoBody, JsonOk<S::PartyMovements>)
API_OPERATION(PartyMovementsFile, "partyMovementsFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/party-movements/file", CompanyPath,
              ReportFileQuery<PartyMovementsQuery>, NoBody, FileOk)
API_OPERATION(PartyStatementsFile, "partyStatementsFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/party-balances/statements", CompanyPath,
              PartyStatementsFileQuery, NoBody, FileOk)
