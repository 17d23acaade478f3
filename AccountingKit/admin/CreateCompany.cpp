// Creating a company with its first fiscal year, its card and the ready-made chart, resumable after a
// failure without creating the company twice.
#include "AccountingKit/admin/NewCompany.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "fiscal/Operations.h"
#include "workspace/Operations.h"

namespace kit {

namespace S = Components::Schemas;

NewCompany::NewCompany(QString code, const Day &today) : code(std::move(code)) {
    const int year = today.iso().left(4).toInt();
    from = Day::fromDayMonthYear(1, 1, year);
    to = Day::fromDayMonthYear(31, 12, year);
}

namespace {

// Only the server's own refusal of the request says that no company was made; any other end (no answer,
// a success this client could not read, an answer of another kind) may come after the company was made.
bool refused(const std::exception_ptr &error) {
    const ServerError *server = api::errorAs<ServerError>(error);
    return server && server->status >= 400 && server->status < 500;
}

QCoro::Task<std::optional<S::CompanyInfo>> companyCoded(api::Client client, QString workspaceId,
                                                        QString code) {
    Operations::ListCompanies::Input input{.path = {std::move(workspaceId)}};
    const QList<S::CompanyInfo> companies =
        co_await okBody(client, &api::Client::listCompanies, std::move(input));
    for (const S::CompanyInfo &company : companies)
        if (company.code == code)
            co_return company;
    co_return std::nullopt;
}

QCoro::Task<S::CompanyInfo> createOnce(api::Client client, QString workspaceId, NewCompany form,
                                       std::shared_ptr<CompanyMade> made) {
    // The answer to an earlier request may have been lost with the company made: look for it first.
    if (made->sent) {
        const std::optional<S::CompanyInfo> existing = co_await companyCoded(client, workspaceId, form.code);
        if (existing)
            co_return *existing;
    }
    S::NewCompany request{form.code, form.nameAr};
    if (!form.nameEn.isEmpty())
        request.nameEn = form.nameEn;
    request.baseCurrency = form.currency;
    Operations::CreateCompany::Input input{.path = {std::move(workspaceId)}, .body = {std::move(request)}};
    try {
        S::CompanyInfo created = co_await okBody(client, &api::Client::createCompany, std::move(input));
        co_return created;
    } catch (...) {
        const std::exception_ptr error = api::unwrapClientError(std::current_exception());
        if (!refused(error))
            made->sent = true;
        std::rethrow_exception(error);
    }
}

QCoro::Task<QList<S::FiscalYearInfo>> listedYears(api::Client client, api::CompanyPath path) {
    Operations::ListFiscalYears::Input input{.path = std::move(path)};
    QList<S::FiscalYearInfo> years = co_await okBody(client, &api::Client::listFiscalYears, std::move(input));
    co_return years;
}

// The main store, in the first branch, its cash in the ready chart's cash account when there is one.
QCoro::Task<void> addMainStore(std::shared_ptr<CompanyBooks> books, StoreNames names) {
    const QList<S::BranchInfo> branches = books->branches();
    if (branches.isEmpty())
        co_return;
    const QList<S::StoreInfo> stores = co_await books->stores();
    if (!stores.isEmpty())
        co_return;
    S::StoreInput store{names.nameAr, branches.first().id};
    if (!names.nameEn.isEmpty())
        store.nameEn = names.nameEn;
    for (const S::AccountInfo &account : books->accounts())
        if (account.code == QStringLiteral("1.1.2.1"))
            store.cashAccountId = account.id;
    co_await books->save(std::move(store), std::nullopt);
}

QCoro::Task<void> runCreation(std::shared_ptr<Session> session, NewCompany form, StoreNames store,
                              S::WorkspaceInfo workspace, std::shared_ptr<CompanyMade> made) {
    if (!form.from || !form.to)
        throw ServerError(QStringLiteral("client.dateInvalid"));
    if (!made->books) {
        const S::CompanyInfo company = co_await createOnce(session->client, workspace.id, form, made);
        made->books = std::make_shared<CompanyBooks>(session, workspace, company, std::nullopt);
        made->sent = false;
    }
    if (!made->books->year()) {
        const S::CompanyInfo company = made->books->company();
        const api::CompanyPath path{workspace.id, company.id};
        QList<S::FiscalYearInfo> years = co_await listedYears(session->client, path);
        if (years.isEmpty()) {
            // A year running from July to June is named after the year it ends in.
            const QString name = QString::number(form.to->iso().left(4).toInt());
            co_await made->books->createYear(name, *form.from, *form.to);
            years = co_await listedYears(session->client, path);
        }
        std::optional<S::FiscalYearInfo> year;
        if (!years.isEmpty())
            year = years.first();
        made->books = std::make_shared<CompanyBooks>(session, workspace, company, std::move(year));
    }
    const std::shared_ptr<CompanyBooks> books = made->books;
    co_await books->refresh();

    S::CompanyCard card = co_await books->card();
    card.nameAr = form.nameAr;
    card.nameEn = form.nameEn.isEmpty() ? std::nullopt : std::optional<QString>(form.nameEn);
    card.phone = form.phone.isEmpty() ? std::nullopt : std::optional<QString>(form.phone);
    card.taxNumber = form.taxNumber.isEmpty() ? std::nullopt : std::optional<QString>(form.taxNumber);
    const S::CompanyCard saved = co_await books->save(std::move(card));
    Q_UNUSED(saved);

    if (form.hasReadyChart) {
        // Codes with a full stop are the ready chart's: it is there already.
        const QList<S::AccountInfo> accounts = books->accounts();
        const bool charted =
            std::any_of(accounts.cbegin(), accounts.cend(), [](const S::AccountInfo &account) {
                return account.code.contains(QLatin1Char('.'));
            });
        if (!charted) {
            const Changed<void> added = co_await books->addReadyChart();
            if (!added.listsCurrent())
                std::rethrow_exception(added.refreshFailure);
        }
    }
    co_await addMainStore(books, std::move(store));
}

} // namespace

QCoro::Task<QList<S::CurrencyInfo>> currencies(std::shared_ptr<Session> session, S::WorkspaceInfo workspace) {
    Operations::ListCurrencies::Input input{.path = {workspace.id}};
    return calling(okBody(session->client, &api::Client::listCurrencies, std::move(input)));
}

QCoro::Task<void> create(std::shared_ptr<Session> session, NewCompany company, StoreNames store,
                         S::WorkspaceInfo workspace, std::shared_ptr<CompanyMade> made) {
    return calling(runCreation(std::move(session), std::move(company), std::move(store), std::move(workspace),
                               std::move(made)));
}

} // namespace kit
