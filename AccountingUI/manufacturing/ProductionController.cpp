/*
 * Carries a production order from reading through editing to saving. opened reads the stores and
 * the order, the constructor fills the draft from them, and save sends the draft's input along
 * with the saved view it replaces. A new order also gets a number suggested by the server for the
 * draft's day; it is kept beside the draft and not in it. Changes of the draft pass through
 * markChanged, which brings tables and figures up to date. Coroutines that use the card's members
 * after a wait test a QPointer first, since the card may have closed.
 */
#include "AccountingUI/manufacturing/ProductionController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/SerialsForm.h"
#include "AccountingUI/framework/Started.h"
#include "AccountingUI/manufacturing/ManufacturingReportController.h"

#include <QApplication>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// An unknown id, an inactive store and an empty list all give false, so callers need no separate
// test before they reuse a store.
bool isActiveStore(const QList<S::StoreInfo> &stores, const QString &id) {
    return std::any_of(stores.cbegin(), stores.cend(),
                       [&id](const S::StoreInfo &store) { return store.isActive && store.id == id; });
}

} // namespace

// storeList can be read for the draft and still be moved into stores, because the base is
// initialised before the members. The static newDraft is called since the member one reads stores
// and draft, which do not exist yet at this point.
ProductionController::ProductionController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                           QList<S::StoreInfo> storeList,
                                           std::optional<S::ProductionView> view, QWidget *parent)
    : CardController(openBooks, view, view ? kit::ProductionDraft(*view) : newDraft(*openBooks, storeList),
                     parent),
      stores(std::move(storeList)) {
    // The first draft is built without draftFrom, so the accounts of its expenses have to be noted
    // here.
    if (view)
        remember(*view);
}

QCoro::Task<ScreenController *> ProductionController::opened(std::shared_ptr<kit::CompanyBooks> books,
                                                             std::optional<QString> productionId) {
    // The order needs nothing the stores bring: both asked at once.
    Started<QList<S::StoreInfo>> storesRead = books->stores();
    // Empty for a new order, and awaited only when an id was given.
    Started<S::ProductionView> shownRead;
    if (productionId)
        shownRead = books->production(*productionId);
    QList<S::StoreInfo> stores = co_await storesRead.answer();
    std::optional<S::ProductionView> shown;
    if (productionId) {
        S::ProductionView view = co_await shownRead.answer();
        shown = std::move(view);
    }
    co_return new ProductionController(books, std::move(stores), std::move(shown));
}

kit::ProductionDraft ProductionController::newDraft(const kit::CompanyBooks &books,
                                                    const QList<S::StoreInfo> &stores) {
    // Stays empty when no store is active, and the draft then starts without a store.
    QString first;
    for (const S::StoreInfo &store : stores)
        if (store.isActive) {
            first = store.id;
            break;
        }
    // One store serves both as the source of materials and as the place of the product: with A
    // inactive and B and C active, both are B.
    return kit::ProductionDraft(books.workingDay(), first, first);
}

std::optional<kit::ProductionDraft> ProductionController::newDraft() {
    kit::ProductionDraft fresh = newDraft(*books, stores);
    // The next order starts where the one before took its materials and put its product.
    if (isActiveStore(stores, draft.materialStoreId))
        fresh.materialStoreId = draft.materialStoreId;
    // Each store is judged by itself. If the order shown took materials from a store now inactive,
    // that one falls back to the first active store while the product's store is kept.
    if (isActiveStore(stores, draft.storeId))
        fresh.storeId = draft.storeId;
    return fresh;
}

QString ProductionController::statusText(const S::ProductionView &view) {
    if (view.status == S::ProductionStatus::posted)
        return {};
    // The text key ends in the status's wire name, so each status except posted needs its own text
    // under voucher.state.
    return kit::text(u"voucher.state."_s + api::wire(view.status));
}

QString ProductionController::placeText(const std::optional<S::ProductionView> &view) const {
    return view ? statusText(*view) : t(u"journal.status.new");
}

QString ProductionController::screenTitle() const {
    const QString title = t(u"map.4.23");
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

std::optional<Place> ProductionController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"production"_s;
    where.id = saved->id;
    return where;
}

// A later view replaces the name held for the same id. Nothing is removed, so accounts from orders
// shown earlier stay known as the user steps through them.
void ProductionController::remember(const S::ProductionView &view) {
    for (const S::ProductionExpenseView &expense : view.expenses)
        namedAccounts.insert(expense.account.id, expense.account);
}

kit::ProductionDraft ProductionController::draftFrom(const S::ProductionView &view) {
    remember(view);
    return kit::ProductionDraft(view);
}

bool ProductionController::mayEdit() const {
    return books->can(u"manufacturing.manage"_s);
}

void ProductionController::edit() {
    // A voided order stays as it is, whoever asks.
    if (saved && saved->status == S::ProductionStatus::voided) {
        // The class name picks the show that takes an error; elsewhere in this class show is given
        // a view. The refusal is made here, with no request to the server.
        ScreenController::show(std::make_exception_ptr(kit::ServerError(u"production.wrongStatus"_s)));
        QApplication::beep();
        return;
    }
    CardController::edit();
}

QCoro::Task<void> ProductionController::newRecord() {
    QPointer<ProductionController> self(this);
    co_await CardController::newRecord();
    // Runs after the base has set up the new draft, since the suggestion depends on its day. If an
    // order is still shown, suggestNumber asks nothing.
    if (self)
        suggestNumber();
}

QCoro::Task<S::ProductionView> ProductionController::save() {
    // Input, saved view and books are copied before the wait, so the request does not lean on
    // members that may change or vanish. over is empty when the order is new.
    S::ProductionInput input = draft.input();
    std::optional<S::ProductionView> over = saved;
    const std::shared_ptr<kit::CompanyBooks> held = books;
    S::ProductionView stored = co_await held->save(std::move(input), std::move(over));
    co_return stored;
}

QCoro::Task<void> ProductionController::saveCard() {
    if (!isEditing || isBusy)
        co_return;
    QPointer<ProductionController> self(this);
    co_await CardController::saveCard();
    // Serial numbers belong to a stored order, so the card must still exist, the edit must be
    // closed and saved must be set.
    if (!self || isEditing || !saved)
        co_return;
    // A posted order offers the serial numbers its items still lack; a waiting one is not asked about.
    if (saved->status == S::ProductionStatus::posted)
        co_await SerialsForm::ask(books, saved->id, true, this);
}

QCoro::Task<S::ProductionView> ProductionController::neighbour(Direction direction) {
    // Preset to last, so that case only breaks. With no default branch a compiler can warn when
    // Direction gains a value.
    S::ManufacturingStep step = S::ManufacturingStep::last;
    switch (direction) {
    case Direction::first:
        step = S::ManufacturingStep::first;
        break;
    case Direction::previous:
        step = S::ManufacturingStep::previous;
        break;
    case Direction::next:
        step = S::ManufacturingStep::next;
        break;
    case Direction::last:
        break;
    }
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    const std::shared_ptr<kit::CompanyBooks> held = books;
    S::ProductionView found = co_await held->production(step, std::move(from));
    co_return found;
}

// ---- The number the server offers

std::optional<QString> ProductionController::shownNumber() const {
    if (draft.number)
        return QString::number(*draft.number);
    // A suggestion holds only for the day it was asked for. If 41 was offered for the 5th, the
    // field shows 41 on the 5th and turns empty when the day becomes the 6th, until a new answer
    // arrives.
    if (!saved)
        return suggested && suggestedFor == draft.date ? std::optional(QString::number(*suggested))
                                                       : std::nullopt;
    return QString::number(saved->number);
}

void ProductionController::suggestNumber() {
    if (saved || draft.number)
        return;
    // The task is not awaited and goes on by itself. That is why askNumber takes the day by value
    // and catches a failed request: no caller is there to receive the error.
    askNumber(draft.date);
}

QCoro::Task<void> ProductionController::askNumber(QString day) {
    QPointer<ProductionController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    std::optional<qint32> answer;
    // Raised before the wait and lowered after an answer or an error alike, so two quick changes
    // of the day count as 2 until both requests are settled.
    ++pendingSuggestions;
    try {
        const qint32 number = co_await held->nextProductionNumber(day);
        answer = number;
    } catch (...) {
        // No suggestion: the field stays empty and the server numbers the order.
    }
    if (!self)
        co_return;
    --pendingSuggestions;
    // An answer for a day the draft no longer has, or for an order numbered meanwhile, is dropped.
    if (saved || draft.number || draft.date != day)
        co_return;
    // After a failed request answer is empty, so this also clears a suggestion left from before.
    suggested = answer;
    suggestedFor = day;
    // Never over what the user typed; a field that merely has the focus (a new order starts there) shows
    // the suggestion selected, so that typing replaces it.
    if (numberTyped)
        co_return;
    for (CardField *field : allFields())
        if (field->label == u"production.number") {
            // load brings shownNumber into the field and leaves the draft without a number, so a
            // suggestion the user only looked at is not sent as the order's own.
            field->load();
            if (QLineEdit *line = field->lineEdit(); line->hasFocus())
                line->selectAll();
        }
}

// ---- What follows the draft

void ProductionController::adjustFields(CardField &field) {
    // shownNumber hides the old suggestion as soon as the days differ; this asks for the one that
    // replaces it.
    if (field.label == u"production.date")
        suggestNumber();
    else if (field.label == u"production.byTotal")
        refreshDerivedFields();
}

void ProductionController::refreshDerivedFields() {
    for (RowsEditor *editor : collectEditors(pages))
        editor->reload();
    // Text fields with a line edit are passed over, because loading one during typing would
    // overwrite what is being typed. Fixed figures take no typing and are loaded either way.
    for (CardField *field : allFields())
        if (field->kind.value == CardField::Kind::fixed || !field->lineEdit())
            field->load();
}

void ProductionController::markChanged() {
    refreshDerivedFields();
    CardController::markChanged();
}

void ProductionController::refreshFields() {
    // The number field shows the draft again: nothing typed into it is pending any more.
    numberTyped = false;
    CardController::refreshFields();
}

void ProductionController::openList() {
    ManufacturingReportController::open(this, books, S::ManufacturingReport::productions);
}

ProductionController::CardController *ProductionController::makeTwin() {
    // Built from the saved view, so unsaved edits stay behind. What was read or learned so far is
    // copied, which spares the twin new requests and keeps account names from orders shown
    // earlier.
    auto *twin = new ProductionController(books, stores, saved);
    twin->known = known;
    twin->recipes = recipes;
    twin->suggested = suggested;
    twin->suggestedFor = suggestedFor;
    twin->namedAccounts = namedAccounts;
    return twin;
}

} // namespace ui
