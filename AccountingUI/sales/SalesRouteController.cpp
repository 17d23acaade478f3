/*
 * Edits one sales route through a draft that the card's fields write into and save sends to the
 * server. makePages takes the leaf accounts once and shares that list between the salesman field,
 * the search and the customers editor, so codes, names and ids resolve against the same accounts.
 * A typed customer code is completed into a row with a hidden account id, and customerIds turns
 * the rows back into the draft's ordered ids.
 */
#include "AccountingUI/sales/SalesRouteController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/TypedNumber.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;

// The cell of a customer row that holds the account id, after code and name. accountRow,
// customerRows and the editor's columns in makePages must all keep this order.
constexpr int idColumn = 2;

QStringList accountRow(const S::AccountInfo &account) {
    return {account.code, kit::Texts::shared().name(account.nameAr, account.nameEn), account.id};
}

// Where each id or code first stands in the accounts.
QHash<QString, qsizetype> firstOf(const QList<S::AccountInfo> &accounts, QString S::AccountInfo::*member) {
    // The first of several equal keys wins: codes A, B, A give A at 0 and B at 1. The places are
    // indexes, so they hold only for the list they were built from.
    QHash<QString, qsizetype> places;
    places.reserve(accounts.size());
    for (qsizetype i = 0; i < accounts.size(); ++i)
        if (!places.contains(accounts[i].*member))
            places.insert(accounts[i].*member, i);
    return places;
}

// The search is passed as a shared pointer by value, so the coroutine keeps it alive while it
// runs, whatever becomes of the editor that started it.
QCoro::Task<QList<Choice>> customerChoices(std::shared_ptr<const kit::AccountSearch> search, QString typed) {
    const kit::Texts &texts = kit::Texts::shared();
    QList<Choice> choices;
    for (const S::AccountInfo &account : search->find(typed, 8))
        choices.append({account.id, account.code, texts.name(account.nameAr, account.nameEn), {}});
    co_return choices;
}

// Only the code in the first cell is read. The whole row is rebuilt from the account found, so a
// name or id left from an earlier code cannot survive; if no single account fits, the error of
// lookUpAccount leaves through the task.
QCoro::Task<QStringList> completedCustomer(std::shared_ptr<const kit::AccountSearch> search,
                                           QStringList row) {
    co_return accountRow(lookUpAccount(row.value(0), *search));
}

} // namespace

SalesRouteController::SalesRouteController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                           std::optional<S::SalesRouteView> view, QWidget *parent)
    : SalesCard(openBooks, view, S::SalesRouteInput{}, S::SalesPaper::routes, u"salesRoute"_s, parent) {
    // The draft is filled here because the base constructor cannot reach this class's overrides.
    // newDraft always returns a value, so it is dereferenced without a check.
    draft = view ? draftFrom(*view) : *newDraft();
}

// A typed "4" gives 4, while "x" or no value gives 1, so the draft is never left without a number.
qint32 SalesRouteController::routeNumber(const std::optional<QString> &typed) {
    return typed ? typedWholeNumber(*typed).value_or(1) : 1;
}

QList<QStringList> SalesRouteController::customerRows(const QList<QString> &ids,
                                                      const QList<S::AccountInfo> &accounts) {
    const QHash<QString, qsizetype> byId = firstOf(accounts, &S::AccountInfo::id);
    QList<QStringList> rows;
    rows.reserve(ids.size());
    for (const QString &id : ids) {
        const auto found = byId.constFind(id);
        // An id that is not among the accounts still gets a row, with an empty code and the id in
        // its hidden cell. Leaving it out would drop that customer from the route at the next
        // save.
        if (found != byId.cend())
            rows.append(accountRow(accounts[*found]));
        else
            rows.append({QString(), kit::text(u"route.unknownCustomer"_s), id});
    }
    return rows;
}

// Reads the ids back in row order. The hidden id wins, and the code is looked up only where that
// cell is empty. Rows with id a, with only the code of account b, and with neither give a, b: a
// row that leads to no account is left out.
QList<QString> SalesRouteController::customerIds(const QList<QStringList> &rows,
                                                 const QList<S::AccountInfo> &accounts) {
    const QHash<QString, qsizetype> byCode = firstOf(accounts, &S::AccountInfo::code);
    QList<QString> ids;
    ids.reserve(rows.size());
    for (const QStringList &row : rows) {
        if (!row.value(idColumn).isEmpty()) {
            ids.append(row.value(idColumn));
            continue;
        }
        const auto found = byCode.constFind(row.value(0));
        if (found != byCode.cend())
            ids.append(accounts[*found].id);
    }
    return ids;
}

QString SalesRouteController::screenTitle() const {
    return t(u"map.4.49");
}

// The fields and the editor hold lambdas that read and write this controller's draft, so they must
// not outlive it. The account list and the search are captured by value and stay as they were when
// the pages were made.
QList<CardPage> SalesRouteController::makePages() {
    const QList<S::AccountInfo> accounts = leafAccounts(*books);
    const auto search = std::make_shared<const kit::AccountSearch>(accounts, false);
    auto salesman = std::make_shared<CardField>(
        u"invoice.salesman"_s, K::accountOf(accounts),
        [this] { return draft.salesmanId.isEmpty() ? std::nullopt : std::optional(draft.salesmanId); },
        [this](std::optional<QString> value) { draft.salesmanId = value.value_or(QString()); });
    QList<CardField::Entry> numbers;
    for (int n = 1; n <= 6; ++n)
        numbers.append({QString::number(n), t(u"route.one", {{u"number"_s, QString::number(n)}})});
    auto number = std::make_shared<CardField>(
        u"route.number"_s, K::choiceOf(std::move(numbers)),
        [this] { return std::optional(QString::number(draft.number)); },
        [this](std::optional<QString> value) { draft.number = routeNumber(value); });
    number->control->setMaximumWidth(200);
    auto customers = std::make_shared<RowsEditor>(
        u"route.customers"_s,
        QList<RowsEditor::Column>{
            {u"journal.account"_s, K::code, 130, false,
             [search](QString typed) { return customerChoices(search, std::move(typed)); }},
            {u"route.customer"_s, K::text, 480, true},
            {QString(), K::text, 0, true}}, // the account's id, never shown
        [this, accounts] { return customerRows(draft.customerIds, accounts); },
        [this, accounts](QList<QStringList> rows) { draft.customerIds = customerIds(rows, accounts); });
    customers->complete = [search](QStringList row) { return completedCustomer(search, std::move(row)); };
    return {{{}, {{salesman, number}}, {customers}}};
}

S::SalesRouteInput SalesRouteController::draftFrom(const S::SalesRouteView &view) {
    return {view.salesmanId, view.number, view.customerIds};
}

std::optional<S::SalesRouteInput> SalesRouteController::newDraft() {
    S::SalesRouteInput fresh;
    fresh.number = 1;
    return fresh;
}

QCoro::Task<S::SalesRouteView> SalesRouteController::save() {
    if (draft.salesmanId.isEmpty())
        throw kit::ServerError(u"invoice.salesmanRequired"_s);
    // The request gets its own copies of the draft and the saved record, so edits made while it
    // runs do not reach it. Nothing of the controller is touched after the wait.
    S::SalesRouteInput input = draft;
    std::optional<S::SalesRouteView> over = saved;
    S::SalesRouteView stored = co_await books->save(std::move(input), std::move(over));
    co_return stored;
}

// A route not yet saved has no id to step from, so the server gets only the direction.
QCoro::Task<S::SalesRouteView> SalesRouteController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::SalesRouteView found = co_await books->salesRoute(paperStep(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> SalesRouteController::remove(S::SalesRouteView view) {
    co_await books->deleteSalesRoute(view.id);
}

QString SalesRouteController::deleteQuestion() const {
    return t(u"route.deleteQuestion");
}

// The twin is built from the saved record alone; unsaved changes in the draft are not passed on
// here.
SalesRouteController::CardController *SalesRouteController::makeTwin() {
    return new SalesRouteController(books, saved);
}

} // namespace ui
