/*
 * Lists the saved operations of one kind of cheque work and opens the selected one through the
 * shell. The work is fixed at construction and decides the columns, the request sent to the books
 * and the meaning of the kind cell. A search travels from the form to load, fetch asks the books
 * for one numbered page of it, and gridRow turns each operation into cells. Those cells must keep
 * the order in which columnsOf lays out the columns.
 */
#include "AccountingUI/cheques/OperationListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/Layout.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Cells are matched to these columns by position alone, so a column added or moved here needs the
// same change in gridRow.
QList<Grid::Column> columnsOf(kit::ChequeWork work) {
    using Kind = Grid::Kind;
    QList<Grid::Column> columns{{u"cheque.date"_s, {}, Kind::code, 100},
                                {u"cheque.number"_s, {}, Kind::code, 80},
                                {u"cheque.amount"_s, {}, Kind::amount, 120},
                                {u"cheque.kind"_s, {}, Kind::text, 140}};
    // With an account the list has seven columns and the notes are the sixth; without one it has
    // six and the notes are the fifth. gridRow tests the same needsAccount, which keeps the two in
    // step.
    if (kit::needsAccount(work))
        columns.append({work == kit::ChequeWork::deposit ? u"cheque.bankName"_s : u"voucher.account"_s,
                        {},
                        Kind::text,
                        220});
    columns.append({u"voucher.notes"_s, {}, Kind::text, 260});
    columns.append({u"journal.status"_s, {}, Kind::text, 100});
    return columns;
}

} // namespace

// The base is built before the member work, so its columns must come from the parameter listed;
// reading work there would read an uninitialised member.
OperationListController::OperationListController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                 kit::ChequeWork listed, QWidget *parent)
    : PagedListController(std::move(openBooks), columnsOf(listed), OperationSearch(), parent), work(listed) {
    placeViews(nullptr);
}

QString OperationListController::screenTitle() const {
    return t(u"voucher.all");
}

ScreenController *OperationListController::freshCopy() {
    return new OperationListController(books, work);
}

QCoro::Task<OperationListController::Page> OperationListController::fetch(OperationSearch wanted,
                                                                          qint64 number) {
    S::OperationPage found = co_await books->operations(work, wanted.number, wanted.from, wanted.to, number);
    co_return Page{std::move(found.items), found.totalCount, std::nullopt};
}

Grid::Row OperationListController::gridRow(const S::OperationSummary &operation) const {
    // A date that does not parse leaves its cell blank, and the rest of the row still shows.
    const std::optional<kit::Day> day = kit::Day::fromIso(operation.date);
    QString kind;
    // The kind cell answers a different question for each work: for a deposit, whether it was
    // cleared or sent for collection; for the others, whether the cheques were issued or received.
    if (work == kit::ChequeWork::deposit)
        kind = t(operation.kind == S::OperationKind::clearingDeposit ? u"cheque.cleared"
                                                                     : u"cheque.forCollection");
    else
        kind = t(operation.direction == S::ChequeDirection::issued ? u"cheque.issued" : u"cheque.received");
    QStringList cells{day ? day->shown() : QString(), QString::number(operation.number),
                      kit::Amount::show(kit::Amount::api(operation.total)), kind};
    if (kit::needsAccount(work))
        cells.append(operation.account ? t.name(operation.account->nameAr, operation.account->nameEn)
                                       : QString());
    cells.append(operation.notes.value_or(QString()));
    // The key is built from the status's wire name, so a new status needs a text under the same
    // prefix.
    cells.append(t(u"voucher.state."_s + api::wire(operation.status)));
    return Grid::Row{cells};
}

void OperationListController::editSearch() {
    // A second search command while a sheet is up does nothing, so forms do not pile up.
    if (presentsSheet(this))
        return;
    QPointer<OperationListController> self(this);
    auto *form = new OperationSearchForm(this, t(u"action.search"), search,
                                         [self](std::optional<OperationSearch> chosen) {
                                             dismissAllSheets(QPointer<QWidget>(self.data()));
                                             if (!self || !chosen)
                                                 return;
                                             // The load waits for the next turn of the event loop,
                                             // after the form's own callback has returned. The
                                             // chosen search is copied into the lambda because the
                                             // callback's argument is gone by then.
                                             QTimer::singleShot(0, self, [self, wanted = *chosen] {
                                                 if (!self)
                                                     return;
                                                 self->load(wanted);
                                                 self->grid.table()->setFocus(Qt::OtherFocusReason);
                                             });
                                         });
    form->open();
    form->numberField->setFocus(Qt::OtherFocusReason);
}

void OperationListController::openSelected() {
    const int selected = grid.selectedRow();
    // The row is checked against items as well as for no selection, and the shell must still have
    // a company open.
    if (selected < 0 || selected >= items.size() || !app || !app->openBooks())
        return;
    // The shell brings forward a screen that already shows the operation.
    app->showDocument(operationDocumentKind(work), items[selected].id);
}

} // namespace ui
