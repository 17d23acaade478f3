// Sales paper operations: sales routes, goods exchanges and sale button pages (read, step, create, update,
// delete, one paper as a file), and the list of the papers of one kind as a table and as a file.
#pragma once

#include "core/Operation.h"
#include "journals/Operations.h"
#include "records/Shared.h"
#include "records/Tables.h"
#include "salespapers/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// The URL templates hold bare {} marks, so the order of the fields decides which value fills which
// mark: w1, c1 and r7 give workspaces/w1/companies/c1/sales-routes/r7. The ids are all QString, so
// swapping two of them still compiles but addresses something else. The step and create operations
// take CompanyPath instead, having no route id to name.
struct SalesRoutePath {
    QString workspaceId;
    QString companyId;
    QString routeId;
    API_FIELDS(SalesRoutePath, workspaceId, companyId, routeId)
};

// Has the same shape as SalesRoutePath but is a type of its own, so a path built for a route
// cannot be passed to an exchange operation. Get, update, delete and file share it.
struct ExchangePath {
    QString workspaceId;
    QString companyId;
    QString exchangeId;
    API_FIELDS(ExchangePath, workspaceId, companyId, exchangeId)
};

// Serves the operations on one page; listing, creating and stepping name no page and use
// CompanyPath.
struct ButtonPagePath {
    QString workspaceId;
    QString companyId;
    QString pageId;
    API_FIELDS(ButtonPagePath, workspaceId, companyId, pageId)
};

// The kind of paper goes into the path as its wire text.
struct SalesPaperPath {
    QString workspaceId;
    QString companyId;
    // The braces give a defined starting value, not an "unset" one: a path whose paper was never
    // assigned still names a kind. Set it for each request.
    S::SalesPaper paper{};
    API_FIELDS(SalesPaperPath, workspaceId, companyId, paper)
};

// The step of a route, an exchange or a button page; `from` is left out when absent.
struct PaperStepQuery {
    // Not optional, so a query cannot express "no direction"; a default-built one already holds a
    // step.
    S::InvoiceStep go{};
    // First and last make sense without a starting point, while previous and next are relative to
    // one. The from of the list queries below is something else: it pairs with a to.
    std::optional<QString> from = std::nullopt;
    API_FIELDS(PaperStepQuery, go, from)
};

using PaperFileQuery = JournalFileQuery;

// The reply is a TableView, whose titles and cells are single ready texts rather than Arabic and
// English pairs. The language therefore has to be chosen here, and showing the table in the other
// language takes a new request.
struct SalesPapersQuery {
    // Only std::nullopt makes a filter absent. Assigning an empty QString, say from a cleared
    // input, leaves the optional engaged with an empty text, so convert empty input to
    // std::nullopt where no filter is meant.
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> text = std::nullopt;
    S::FileLanguage language{};
    API_FIELDS(SalesPapersQuery, from, to, text, language)
};

// Repeats the filters of SalesPapersQuery as its own fields instead of nesting that query. A
// filter added to one has to be added to the other, or the file and the table on screen can no
// longer be asked for the same papers.
struct SalesPapersFileQuery {
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> text = std::nullopt;
    // Stands before language, so the fourth value of a positional initialiser is the format here
    // but the language in SalesPapersQuery.
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(SalesPapersFileQuery, from, to, text, format, language)
};

} // namespace Operations

// Sales routes
API_OPERATION(StepSalesRoute, "stepSalesRoute", get, "/api/v1/workspaces/{}/companies/{}/sales-routes/step",
              CompanyPath, PaperStepQuery, NoBody, JsonOk<S::SalesRouteView>)
API_OPERATION(GetSalesRoute, "getSalesRoute", get, "/api/v1/workspaces/{}/companies/{}/sales-routes/{}",
              SalesRoutePath, NoQuery, NoBody, JsonOk<S::SalesRouteView>)
API_OPERATION(UpdateSalesRoute, "updateSalesRoute", put, "/api/v1/workspaces/{}/companies/{}/sales-routes/{}",
              SalesRoutePath, NoQuery, JsonBody<S::SalesRouteUpdate>, JsonOk<S::SalesRouteView>)
API_OPERATION(DeleteSalesRoute, "deleteSalesRoute", delete_,
              "/api/v1/workspaces/{}/companies/{}/sales-routes/{}", SalesRoutePath, NoQuery, NoBody,
              NoContentReply)
API_OPERATION(SalesRouteFile, "salesRouteFile", get,
              "/api/v1/workspaces/{}/companies/{}/sales-routes/{}/file", SalesRoutePath, PaperFileQuery,
              NoBody, FileOk)
API_OPERATION(CreateSalesRoute, "createSalesRoute", post, "/api/v1/workspaces/{}/companies/{}/sales-routes",
              CompanyPath, NoQuery, JsonBody<S::SalesRouteInput>, JsonOk<S::SalesRouteView>)

// The papers of one kind
API_OPERATION(SalesPapers, "salesPapers", get, "/api/v1/workspaces/{}/companies/{}/sales-papers/{}",
              SalesPaperPath, SalesPapersQuery, NoBody, JsonOk<S::TableView>)
API_OPERATION(SalesPapersFile, "salesPapersFile", get,
              "/api/v1/workspaces/{}/companies/{}/sales-papers/{}/file", SalesPaperPath, SalesPapersFileQuery,
              NoBody, FileOk)

// Goods exchanges
API_OPERATION(StepExchange, "stepExchange", get, "/api/v1/workspaces/{}/companies/{}/exchanges/step",
              CompanyPath, PaperStepQuery, NoBody, JsonOk<S::ExchangeView>)
API_OPERATION(GetExchange, "getExchange", get, "/api/v1/workspaces/{}/companies/{}/exchanges/{}",
              ExchangePath, NoQuery, NoBody, JsonOk<S::ExchangeView>)
API_OPERATION(UpdateExchange, "updateExchange", put, "/api/v1/workspaces/{}/companies/{}/exchanges/{}",
              ExchangePath, NoQuery, JsonBody<S::ExchangeUpdate>, JsonOk<S::ExchangeView>)
API_OPERATION(DeleteExchange, "deleteExchange", delete_, "/api/v1/workspaces/{}/companies/{}/exchanges/{}",
              ExchangePath, NoQuery, NoBody, NoContentReply)
API_OPERATION(ExchangeFile, "exchangeFile", get, "/api/v1/workspaces/{}/companies/{}/exchanges/{}/file",
              ExchangePath, PaperFileQuery, NoBody, FileOk)
API_OPERATION(CreateExchange, "createExchange", post, "/api/v1/workspaces/{}/companies/{}/exchanges",
              CompanyPath, NoQuery, JsonBody<S::ExchangeInput>, JsonOk<S::ExchangeView>)

// Sale button pages
API_OPERATION(ListButtonPages, "listButtonPages", get, "/api/v1/workspaces/{}/companies/{}/button-pages",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::ButtonPageView>>)
API_OPERATION(CreateButtonPage, "createButtonPage", post, "/api/v1/workspaces/{}/companies/{}/button-pages",
              CompanyPath, NoQuery, JsonBody<S::ButtonPageInput>, JsonOk<S::ButtonPageView>)
API_OPERATION(StepButtonPage, "stepButtonPage", get, "/api/v1/workspaces/{}/companies/{}/button-pages/step",
              CompanyPath, PaperStepQuery, NoBody, JsonOk<S::ButtonPageView>)
API_OPERATION(GetButtonPage, "getButtonPage", get, "/api/v1/workspaces/{}/companies/{}/button-pages/{}",
              ButtonPagePath, NoQuery, NoBody, JsonOk<S::ButtonPageView>)
API_OPERATION(UpdateButtonPage, "updateButtonPage", put, "/api/v1/workspaces/{}/companies/{}/button-pages/{}",
              ButtonPagePath, NoQuery, JsonBody<S::ButtonPageUpdate>, JsonOk<S::ButtonPageView>)
API_OPERATION(DeleteButtonPage, "deleteButtonPage", delete_,
              "/api/v1/workspaces/{}/companies/{}/button-pages/{}", ButtonPagePath, NoQuery, NoBody,
              NoContentReply)
API_OPERATION(ButtonPageFile, "buttonPageFile", get,
              "/api/v1/workspaces/{}/companies/{}/button-pages/{}/file", ButtonPagePath, PaperFileQuery,
              NoBody, FileOk)
