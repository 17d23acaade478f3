// The stock voucher's header values (checked, stored in the draft and shown again), the store pickers, the
// number the server proposes, and the flow of vouchers from the books: taking one as the shown voucher,
// the first reading of stores and units, re-reading on appearance, stepping, saving and Escape.
#include "AccountingUI/stock/StockVoucherController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/Layout.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// Lists the fields this kind lays out, in the order they stand on screen; the notes come through
// extraHeaderFields(). The conditions must match those in buildView() and buildHead(), or a hidden
// field would be listed.
QList<QWidget *> StockVoucherController::headerFields() const {
    QList<QWidget *> fields{dateField, numberField, storeField};
    if (isTransfer())
        fields.append(toStoreField);
    if (hasParty())
        fields += {partyField, salesmanField};
    if (!books->costCentres().isEmpty())
        fields.append(centreField);
    return fields;
}

// Includes fields the kind hides, so that showState() keeps those in step with the draft too. The
// list has to be fetched anew for each use, because buildHead() replaces the store pickers.
QList<QWidget *> StockVoucherController::headerControls() const {
    return {dateField,  numberField,   storeField,  toStoreField,
            partyField, salesmanField, centreField, notesField};
}

StockVoucherController::StorePick *StockVoucherController::makeStorePicker() {
    StorePick *picker = activeStorePick(stores, u"stock.storeUnknown"_s);
    picker->setFixedWidth(60);
    keepLeftToRight(picker);
    picker->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    picker->nameLabel->setMinimumWidth(80);
    return picker;
}

void StockVoucherController::commitHeader(QWidget *field) {
    if (!isEditing || isQuiet)
        return;
    if (field == dateField) {
        // On-hand figures hold for one day and store, so a new day asks them again; for kinds
        // other than count refreshOnHand() returns at once.
        if (takeTypedDay())
            refreshOnHand();
        return;
    }
    if (field == numberField) {
        takeTypedNumber(u"stock.numberInvalid"_s);
        return;
    }
    if (field == storeField) {
        storeField->commit();
        // The ids decide: picking the same store again asks nothing, while going from no store to
        // one does, as nullopt differs from any id. `before` has to be read ahead of the
        // assignment.
        const std::optional<QString> before = draft.store ? std::optional(draft.store->id) : std::nullopt;
        draft.store = storeField->item();
        const std::optional<QString> after = draft.store ? std::optional(draft.store->id) : std::nullopt;
        if (before != after)
            refreshOnHand();
        return;
    }
    if (takesPick(field, toStoreField, draft.toStore) || takesPick(field, partyField, draft.party) ||
        takesPick(field, salesmanField, draft.salesman) || takesPick(field, centreField, draft.costCentre))
        return;
    if (field == notesField)
        draft.notes = notesField->text();
}

void StockVoucherController::showHeader(QWidget *field) {
    // headerControls() holds null pickers until buildHead() has run.
    if (!field)
        return;
    if (field == dateField)
        dateField->setDay(draft.date);
    else if (field == numberField)
        numberField->setText(shownNumber(draft.number, suggested));
    else if (field == storeField)
        storeField->setItem(draft.store);
    else if (field == toStoreField)
        toStoreField->setItem(draft.toStore);
    else if (field == partyField)
        partyField->setAccount(draft.party);
    else if (field == salesmanField)
        salesmanField->setAccount(draft.salesman);
    else if (field == centreField)
        centreField->setItem(draft.costCentre);
    else if (field == notesField)
        notesField->setText(draft.notes);
}

QCoro::Task<void> StockVoucherController::suggestNumber() {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const S::StockVoucherKind of = kind;
    // The request holds the books and the kind by value, so it does not reach into a screen closed
    // meanwhile.
    const std::function<QCoro::Task<qint64>(kit::Day)> ask = [held, of](kit::Day day) {
        return held->nextStockNumber(of, day);
    };
    co_await proposeNumber(this, ask);
}

// Draws nothing itself: showState() has to follow. The draft is built against the stores, accounts
// and cost centres as they are at this moment.
void StockVoucherController::take(const S::StockVoucherView &view) {
    saved = view;
    isChanged = false;
    isEditing = false;
    installDraft(kit::StockDraft(view, stores, books->accounts(), books->costCentres()));
}

QCoro::Task<void> StockVoucherController::loadLists() {
    QPointer<StockVoucherController> self(this);
    StoresAndUnits lists = startStoresAndUnits();
    // The last voucher needs nothing the lists bring: asked beside them.
    const bool readsLast = !isRebuilt && !startsNew && !saved && !isEditing;
    Started<S::StockVoucherView> lastRead;
    if (readsLast)
        lastRead = books->stockVoucher(kind, S::StockStep::last, std::nullopt);
    co_await takeStoresAndUnits(std::move(lists));
    if (!self)
        co_return;
    buildHead();
    // The draft made earlier was built with the store list of that time, so it is made again from
    // the same voucher; an edit under way is left alone.
    if (saved && !isEditing)
        take(*saved);
    // Looked at again after the wait: a voucher may have been shown or an edit begun meanwhile,
    // and the answer must not replace it. Without readsLast there is no request to await.
    if (!readsLast || isRebuilt || startsNew || saved || isEditing)
        co_return;
    try {
        S::StockVoucherView last = co_await lastRead.answer();
        if (self && !saved && !isEditing)
            take(last);
    } catch (const kit::ServerError &error) {
        // Having no voucher of this kind yet is no failure: `saved` stays empty and start() may
        // begin a new one. Other errors go on to the caller.
        if (error.code != u"notFound")
            throw;
    }
}

QCoro::Task<void> StockVoucherController::reloadSaved(S::StockVoucherView shown) {
    QPointer<StockVoucherController> self(this);
    try {
        S::StockVoucherView again = co_await books->stockVoucher(shown.id);
        // The answer is used when the screen still shows that voucher unedited and the version
        // moved: shown at version 3 and read again at 3, nothing is redrawn; at 4, it is.
        if (self && !isEditing && saved && saved->id == shown.id && again.version != shown.version) {
            take(again);
            showState();
        }
    } catch (...) {
        // The screen keeps what it shows.
    }
}

QString StockVoucherController::statusText(const S::StockVoucherView &view) const {
    if (view.status == S::StockStatus::posted && view.became)
        return t(u"order.converted");
    return t(u"voucher.state."_s + api::wire(view.status));
}

QCoro::Task<void> StockVoucherController::step(S::StockStep to, bool quiet) {
    QPointer<StockVoucherController> self(this);
    const std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    QCoro::Task<S::StockVoucherView> reading = books->stockVoucher(kind, to, from);
    const std::optional<S::StockVoucherView> found =
        co_await readStep(this, std::move(reading), quiet, u"client.noMoreVouchers"_s);
    if (!self || !found)
        co_return;
    take(*found);
    showState();
}

QCoro::Task<void> StockVoucherController::save(S::StockVoucherInput input) {
    QPointer<StockVoucherController> self(this);
    // An error leaves this method before take(), so the draft stays as typed. On success the
    // screen shows what the books returned, not what was sent.
    S::StockVoucherView stored = co_await books->save(std::move(input), kind, saved);
    if (!self)
        co_return;
    take(stored);
    showState();
}

} // namespace ui
