/*
 * Turns one cash flow answer from the books into a flat grid with a parallel list of account ids,
 * and asks the books for the same report as a file. load hands over to the coroutine loadFlow,
 * which waits for the answer, builds rows and keys in locals and moves both into the controller at
 * the end. Row lookups go through accountIds by row index, so it must keep the length and order of
 * the grid's rows.
 */
#include "AccountingUI/reports/CashFlowController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

CashFlowController::CashFlowController(std::shared_ptr<kit::CompanyBooks> openBooks, kit::ReportFilter start,
                                       QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent),
      table({{u"journal.account"_s, {}, Grid::Kind::code, 110},
             {u"cashFlow.section"_s, {}, Grid::Kind::text, 420},
             {u"cashFlow.amount"_s, {}, Grid::Kind::amount, 150}}) {
    wireGrid(table, this, [this](int) { chooseSubAccount(); });
}

ReportController *CashFlowController::makeCopy() {
    // The copy shares the books and takes the current filter, but no rows: it starts with isLoaded
    // false and needs its own load.
    auto *copy = new CashFlowController(books, filter);
    return copy;
}

QCoro::Task<void> CashFlowController::load(kit::ReportFilter given) {
    return loadFlow(std::move(given));
}

QCoro::Task<void> CashFlowController::loadFlow(kit::ReportFilter given) {
    // The screen can be destroyed during the request. The guarded pointer is null then, and no
    // member may be touched after the wait.
    QPointer<CashFlowController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::CashFlowStatement answer = co_await open->cashFlow(given);
    if (!self)
        co_return;
    isLoaded = true;
    QList<Grid::Row> rows;
    QList<std::optional<QString>> keys;
    // Adds a row that has no account. Whatever appends to rows must append to keys as well, or
    // later rows would answer with the wrong account.
    const auto add = [&](const QString &key, const QString &amount, bool strong) {
        rows.append({{QString(), t(key), amount}, strong});
        keys.emplaceBack(); // made in place: copying an empty one trips a false -Wmaybe-uninitialized in g++ 12
    };
    // With two matching lines a section gives four rows: heading, two accounts, total. Operating
    // gets a fifth, the net profit, right under its heading.
    const auto section = [&](S::CashFlowSection which, const QString &key, const QString &total,
                             const QString *netProfit) {
        add(key, QString(), true);
        if (netProfit)
            add(u"cashFlow.netProfit"_s, amountCell(*netProfit), false);
        for (const S::CashFlowLine &line : answer.lines) {
            if (line.section != which)
                continue;
            rows.append({{line.code.value_or(QString()), t.name(line.nameAr, line.nameEn), amountCell(line.amount)}});
            keys.append(line.accountId);
        }
        add(key, amountCell(total), true);
    };
    section(S::CashFlowSection::operating, u"cashFlow.operating"_s, answer.operating, &answer.netProfit);
    section(S::CashFlowSection::investing, u"cashFlow.investing"_s, answer.investing, nullptr);
    section(S::CashFlowSection::financing, u"cashFlow.financing"_s, answer.financing, nullptr);
    add(u"cashFlow.openingCash"_s, amountCell(answer.openingCash), false);
    add(u"cashFlow.netChange"_s, amountCell(answer.netChange), true);
    add(u"cashFlow.closingCash"_s, amountCell(answer.closingCash), true);
    accountIds = std::move(keys);
    table.rows = std::move(rows);
    table.reload();
}

QCoro::Task<QByteArray> CashFlowController::file(S::ReportFormat format) {
    return books->cashFlowFile(filter, format);
}

void CashFlowController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    QPointer<CashFlowController> self(this);
    // The test also answers true once the controller is gone, so it never reads a dead object.
    focusWhenIdle(this, fromField, [self] { return !self || self->isLoaded; });
}

} // namespace ui
