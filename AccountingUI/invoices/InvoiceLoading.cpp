// What the invoice screen reads once its view is built (stores, units, account links, the counter's sale
// buttons, the shown or last invoice) and what it completes afterwards: a company without stores, a new
// invoice where the user may start one, the store and cash account of a new invoice, its proposed number
// and whether held invoices wait; and what a sale button of the counter does.
#include "AccountingUI/invoices/InvoiceParts.h"

#include "AccountingUI/framework/SaleButtonsView.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <utility>

namespace ui {

using namespace invoice_parts;

namespace {

// Whether invoices of the kind are held; false when that cannot be read.
QCoro::Task<bool> heldInvoicesWait(std::shared_ptr<kit::CompanyBooks> books, S::InvoiceKind kind) {
    try {
        co_await books->invoice(kind, S::InvoiceStep::first, std::nullopt, S::InvoiceStatus::held);
        co_return true;
    } catch (...) {
    }
    co_return false;
}

} // namespace

QCoro::Task<void> InvoiceController::loadScreen() {
    const OpeningEnds ends(this);
    QPointer<InvoiceController> self(this);
    const std::function<QCoro::Task<void>()> job = [self] {
        return self ? self->loadReferenceData() : done();
    };
    // Without the stores no invoice starts: its save could only fail.
    const bool loaded = co_await firstLoad(job);
    if (!self)
        co_return;
    if (!loaded) {
        heldRead = {}; // asked again once the opening reads again
        co_return;
    }
    co_await finishLoading();
}

QCoro::Task<void> InvoiceController::loadReferenceData() {
    QPointer<InvoiceController> self(this);
    // None of the opening's reads waits for another: all go at once, and are taken in turn.
    StoresAndUnits lists = startStoresAndUnits();
    Started<QMap<S::DefaultAccountKey, QString>> linksRead = books->accountLinks();
    Started<QList<S::ButtonPageView>> pagesRead;
    if (isQuick)
        pagesRead = books->buttonPages();
    const bool readsLast = !isRebuilt && !saved && !isEditing;
    Started<S::InvoiceView> lastRead;
    if (readsLast)
        lastRead = books->invoice(kind, S::InvoiceStep::last, std::nullopt, std::nullopt);
    // Whether held invoices wait, which the opening asks last (checkHeldInvoices).
    if (isQuick)
        heldRead = heldInvoicesWait(books, kind);
    co_await takeStoresAndUnits(std::move(lists));
    if (!self)
        co_return;
    // Without the links the cash account comes from the user's and the store's defaults.
    std::optional<QMap<S::DefaultAccountKey, QString>> readLinks = co_await linksRead.answerOrNone();
    if (!self)
        co_return;
    links = readLinks ? std::move(*readLinks) : QMap<S::DefaultAccountKey, QString>();
    if (isQuick) {
        std::optional<QList<S::ButtonPageView>> readPages = co_await pagesRead.answerOrNone();
        if (!self)
            co_return;
        pages = readPages ? std::move(*readPages) : QList<S::ButtonPageView>();
    }
    saleButtons->setPages(pages);
    makeHeadRow();
    if (saved && !isEditing)
        showSaved(*saved);
    if (!readsLast || isRebuilt || saved || isEditing)
        co_return;
    try {
        S::InvoiceView last = co_await lastRead.answer();
        if (self && !saved && !isEditing)
            showSaved(last);
    } catch (const kit::ServerError &error) {
        if (error.code != u"notFound")
            throw;
    }
}

QCoro::Task<void> InvoiceController::finishLoading() {
    QPointer<InvoiceController> self(this);
    if (stores.isEmpty() && message->text().isEmpty())
        show(std::make_exception_ptr(kit::ServerError(u"stock.noStores"_s)));
    // A new invoice asks for its number itself.
    const bool opensNew = !saved && !isEditing && can(u"manage"_s);
    if (opensNew) {
        co_await newInvoice();
        if (!self)
            co_return;
    } else {
        redisplay();
    }
    if (!saved && isEditing && !draft.store) {
        draft.store = books->ownStore(stores);
        if (!draft.cashAccount)
            chooseCashAccount();
        redisplay();
    }
    showCarriedLine();
    if (!saved && isEditing && !opensNew) {
        co_await suggestNumber();
        if (!self)
            co_return;
    }
    co_await checkHeldInvoices();
}

void InvoiceController::showCarriedLine() {
    const std::optional<int> line = std::exchange(carriedLine, std::nullopt);
    if (!line || *line >= lineCount())
        return;
    table->selectionModel()->select(table->model()->index(*line, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selectionChanged(*line);
}

void InvoiceController::chooseCashAccount() {
    std::optional<QString> candidate;
    const std::optional<S::UserDefaultsInfo> mine = books->mine();
    if (mine && mine->cashAccountId)
        candidate = userCashAccount(*mine->cashAccountId);
    if (!candidate && draft.store && draft.store->cashAccountId)
        candidate = draft.store->cashAccountId;
    if (!candidate && links.contains(S::DefaultAccountKey::branchCash))
        candidate = links.value(S::DefaultAccountKey::branchCash);
    // Typing there stands over it; the field the keys move into shows it selected, to be typed over.
    showUnlessTyped(cashAccountField, window()->focusWidget(), [&] {
        draft.cashAccount.reset();
        if (candidate)
            for (const S::AccountInfo &account : books->accounts())
                if (account.id == *candidate) {
                    draft.cashAccount = account;
                    break;
                }
        showHeader(cashAccountField);
    });
}

std::optional<QString> InvoiceController::userCashAccount(const QString &accountId) const {
    const std::optional<S::UserDefaultsInfo> mine = books->mine();
    if (mine && mine->storeId)
        for (const S::StoreInfo &store : stores)
            if (store.id == *mine->storeId) {
                // The user's own store's cash account: the invoice's store then decides.
                if (store.cashAccountId == accountId)
                    return std::nullopt;
                break;
            }
    return accountId;
}

QCoro::Task<void> InvoiceController::suggestNumber() {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const Kind of = kind;
    const std::function<QCoro::Task<qint64>(kit::Day)> ask = [held, of](kit::Day day) {
        return held->nextInvoiceNumber(of, day);
    };
    co_await proposeNumber(this, ask);
}

QCoro::Task<void> InvoiceController::checkHeldInvoices() {
    if (!isQuick)
        co_return;
    QPointer<InvoiceController> self(this);
    Started<bool> asked = std::exchange(heldRead, {});
    if (!asked.isStarted())
        asked = heldInvoicesWait(books, kind);
    const bool found = co_await asked.answer();
    if (self)
        hasHeld = found;
}

QCoro::Task<void> InvoiceController::sell(S::SaleButtonView button) {
    if (!isEditing)
        co_return;
    // A save waits for the item on its way.
    const DraftReads::Run running = sales.run();
    QPointer<InvoiceController> self(this);
    // What is given while the item comes is meant for the code cell the sale ends in.
    InputGate::Wait waiting = InputGate::wait(this, InputGate::Why::lookUp);
    const bool taken = co_await commitEdited();
    if (!self)
        co_return;
    if (!taken || !isEditing) {
        waiting.fail();
        co_return;
    }
    if (QWidget *focused = window()->focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    table->setFocus();
    if (draft.lines.isEmpty() || draft.lines.last().itemId) {
        draft.lines.append(kit::InvoiceDraft::Line());
        lineAppended(int(draft.lines.size()) - 1);
    }
    const QUuid target = draft.lines.last().id;
    const int counted = int(draft.lines.size());
    try {
        S::ItemView item = co_await books->item(button.itemId);
        if (!self)
            co_return;
        co_await enter(std::move(item), button.code, target);
    } catch (...) {
        if (self) {
            show(std::current_exception());
            QApplication::beep();
            waiting.fail();
        }
        co_return;
    }
    if (!self)
        co_return;
    int at = row(target).value_or(counted - 1);
    if (!isEditing || at >= draft.lines.size() || !draft.lines[at].itemId) {
        waiting.fail();
        co_return;
    }
    if (at == draft.lines.size() - 1)
        draft.lines.append(kit::InvoiceDraft::Line());
    reloadTable();
    isChanged = true;
    showTotals();
    if (onChange)
        onChange();
    sayLineProblem(at);
    const int last = int(draft.lines.size()) - 1;
    table->scrollToBottom();
    focusCell(C::code, last);
    selectionChanged(last);
    waiting.end();
}

} // namespace ui
