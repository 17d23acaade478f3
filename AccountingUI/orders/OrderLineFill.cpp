// Lines that come in whole: a supplier order filled with its supplier's active items, lines read from a
// file, and the shown order read again when the screen comes back on top.
#include "AccountingUI/orders/OrderController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QSet>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QCoro::Task<void> done() {
    co_return;
}

} // namespace

// ---- All the supplier's items

void OrderController::askAllItems() {
    addSupplierItems();
}

QCoro::Task<void> OrderController::addSupplierItems() {
    if (!isEditing || isBusy)
        co_return;
    QPointer<OrderController> self(this);
    const bool taken = co_await commitEdited();
    if (!self || !taken || !isEditing || isBusy)
        co_return;
    if (!draft.goods.party) {
        show(std::make_exception_ptr(kit::ServerError(u"client.supplierFirst"_s)));
        focus(partyField);
        co_return;
    }
    const std::function<QCoro::Task<void>()> job = [self] { return self ? self->fillJob() : done(); };
    co_await runBusy(job);
}

QCoro::Task<void> OrderController::fillJob() {
    QPointer<OrderController> self(this);
    kit::StockOptions options;
    options.supplier = draft.goods.party;
    options.onlyActive = true;
    const std::optional<kit::Day> until = draft.goods.date;
    S::StockReport report = co_await books->stockReport(std::move(options), std::nullopt, until);
    if (!self || !isEditing)
        co_return;
    QList<kit::InvoiceDraft::Line> lines = linesWithItems(draft.goods.lines);
    QSet<QString> there;
    for (const kit::InvoiceDraft::Line &line : std::as_const(lines))
        there.insert(*line.itemId);
    QList<kit::InvoiceDraft::Line> added;
    for (const S::StockRow &row : std::as_const(report.rows))
        if (!there.contains(row.itemId)) {
            there.insert(row.itemId);
            added.append(kit::InvoiceDraft::Line(row));
        }
    draft.goods.lines = withAdded(std::move(lines), std::move(added));
    isChanged = true;
    showAll();
    // The first line still to be ordered takes the typing.
    for (qsizetype i = 0; i < draft.goods.lines.size(); ++i) {
        const kit::InvoiceDraft::Line &line = draft.goods.lines[i];
        if (line.quantity.isZero()) {
            focusCell(line.isEmpty() ? C::code : C::quantity, int(i));
            break;
        }
    }
}

// ---- Lines from a file

QCoro::Task<void> OrderController::importSheet() {
    if (!isEditing || isBusy)
        co_return;
    QPointer<OrderController> self(this);
    std::optional<QByteArray> bytes = co_await askLinesFile(this);
    if (!self || !bytes)
        co_return;
    co_await readLines(std::move(*bytes));
}

QCoro::Task<void> OrderController::readLines(QByteArray file) {
    if (!isEditing || isBusy)
        co_return;
    QPointer<OrderController> self(this);
    // What is being typed lands on its own line before the file's lines come.
    const bool taken = co_await commitEdited();
    if (!self || !taken || !isEditing || isBusy)
        co_return;
    const std::function<QCoro::Task<void>()> job = [self, file] {
        return self ? self->readJob(file) : done();
    };
    co_await runBusy(job);
}

QCoro::Task<void> OrderController::readJob(QByteArray file) {
    QPointer<OrderController> self(this);
    const S::InvoiceKind as =
        kind == S::OrderKind::supplierOrder ? S::InvoiceKind::purchase : S::InvoiceKind::sale;
    S::InvoiceLinesFile read = co_await books->readInvoiceLines(as, std::move(file));
    if (!self || !isEditing)
        co_return;
    // Not one line of a file with refused rows: the user mends the file and reads it again.
    if (FileErrors::refused(this, read.errors))
        co_return;
    QList<kit::InvoiceDraft::Line> added;
    for (const S::InvoiceLineView &each : std::as_const(read.lines))
        added.append(kit::InvoiceDraft::Line(each));
    draft.goods.lines = withAdded(linesWithItems(draft.goods.lines), std::move(added));
    isChanged = true;
    showAll();
}

// ---- Back on screen

void OrderController::recheckShown() {
    if (!isLoaded || isEditing || isBusy || !saved)
        return;
    QPointer<OrderController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->saved)
            self->recheck(*self->saved);
    });
}

QCoro::Task<void> OrderController::recheck(S::OrderView shown) {
    QPointer<OrderController> self(this);
    // What is given meanwhile meets the order as the read shows it, not the keys taken from it as it lands.
    const InputGate::Wait waiting = InputGate::wait(this, InputGate::Why::opening);
    std::optional<S::OrderView> again;
    try {
        S::OrderView read = co_await books->order(shown.id);
        again = std::move(read);
    } catch (...) {
        co_return; // the screen keeps what it shows
    }
    // Only the same order, still not edited, and only when it changed meanwhile.
    if (!self || isEditing || !saved || saved->id != shown.id || again->version == shown.version)
        co_return;
    show(*again);
    showAll();
}

} // namespace ui
