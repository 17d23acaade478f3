/*
 * Shows how one item moved through the stock over a period. The code in the item field is resolved
 * to an item first, then the filter bar is read, and load asks the books for a report that
 * showReport hands to the grid. Movement rows carry no texts: the grid calls back for them, and a
 * grid row becomes a report row by subtracting firstMovement, so report and firstMovement must
 * change together. The screen may be deleted while a coroutine waits, so a QPointer is tested
 * before the screen is touched again.
 */
#include "AccountingUI/stockreports/ItemMovementController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/ItemFinder.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The order is relied on elsewhere: movementText, lengthSource, centreColumn and the
// carried-forward row all address columns by their position in this list. Moving or inserting a
// column means changing those numbers too.
QList<Grid::Column> movementColumns() {
    using K = Grid::Kind;
    QList<Grid::Column> columns{
        {u"stock.date"_s, {}, K::code, 90},        {u"stock.number"_s, {}, K::code, 80},
        {u"stock.kind"_s, {}, K::text, 110},       {u"stock.movedIn"_s, {}, K::amount, 85},
        {u"stock.movedOut"_s, {}, K::amount, 85},  {u"stock.balance"_s, {}, K::amount, 90},
        {u"stock.unitPrice"_s, {}, K::amount, 85}, {u"stock.description"_s, {}, K::text, 190},
        {u"stock.store"_s, {}, K::text, 110},      {u"journal.costCentre"_s, {}, K::text, 100},
    };
    columns[0].isUniform = true; // days show at one length
    return columns;
}

// Position counted from zero, so the last of the ten columns above.
constexpr int centreColumn = 9;

// No id, or an id that none of the accounts has, gives no account rather than an error.
std::optional<S::AccountInfo> accountOf(const kit::CompanyBooks &books, const std::optional<QString> &id) {
    if (!id)
        return std::nullopt;
    for (const S::AccountInfo &account : books.accounts())
        if (account.id == *id)
            return account;
    return std::nullopt;
}

// Qt reports the main key and the keypad's Enter as different keys; both must confirm the field.
bool isReturn(const QKeyEvent *key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A quantity of zero gets no row of its own, and the movements then start at the grid's first row.
bool carries(const S::MovementReport &report) {
    return !kit::Amount::api(report.carriedForward).isZero();
}

} // namespace

// Members are initialised in the header's order, so options is already filled when authorField
// reads its author. By then start has been moved from and must not be read.
ItemMovementController::ItemMovementController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               std::optional<S::ItemView> given,
                                               kit::ItemMovementOptions start, kit::ReportFilter filterStart,
                                               std::optional<QList<S::StoreInfo>> handedStores,
                                               QWidget *parent)
    : ReportController(openBooks, std::move(filterStart), parent), options(std::move(start)),
      itemField(new QLineEdit(this)), itemName(new QLabel(this)), finder(new ItemFinder(openBooks, this)),
      store(new QComboBox(this)), salesman(new QComboBox(this)),
      partyField(new AccountField(openBooks->accounts())), authorField(new QLineEdit(options.author, this)),
      movedIn(makeTotalPair(u"stock.movedIn"_s, this)), movedOut(makeTotalPair(u"stock.movedOut"_s, this)),
      balance(makeTotalPair(u"stock.balance"_s, this)), table(fittedHeadings(movementColumns())) {
    // The list copies the pairs, but a pair holds pointers, so the copies reach the same widgets.
    for (const TotalPair &pair : {movedIn, movedOut, balance}) {
        pair.label->setParent(this);
        pair.value->setParent(this);
    }
    // The party field was made without a parent. As children of the screen, it and its name label
    // are deleted with it.
    partyField->setParent(this);
    partyField->nameLabel->setParent(this);
    partyField->setFixedSize(110, 24);
    partyField->nameLabel->setMaximumWidth(170);
    partyField->setAccount(accountOf(*books, options.accountId));
    itemField->setFixedWidth(170);
    keepLeftToRight(itemField);
    authorField->setFixedWidth(110);
    QFont bold = itemName->font();
    bold.setBold(true);
    itemName->setFont(bold);
    QList<std::pair<QString, QString>> salesmen;
    for (const S::AccountInfo &each : books->salesmen())
        salesmen.append({each.id, t.name(each.nameAr, each.nameEn)});
    refillChoice(salesman, u"report.all"_s, salesmen, options.salesmanId);
    // Only "all" can be offered until loadStores has the stores; the store asked for waits in
    // options.storeId.
    refillChoice(store, u"report.all"_s, {}, std::nullopt);
    // Hidden rather than left out, so that the column numbers hold for every company.
    if (books->costCentres().isEmpty())
        table.table()->setColumnHidden(centreColumn, true);
    // A word is later found by the number of the move, so this relies on the table listing its
    // names in the order of the enum's values.
    for (const QString &wire : enumTable(S::StockMove{}).wires)
        moveWords.append(t(u"stockMove."_s + wire));
    // With a carried-forward row, grid row 1 asks for movement 0, and grid row 0 asks for -1,
    // which gives an empty text. firstMovement is read at each call, so a new report needs no new
    // callback.
    table.cellSource = [this](int row, int column) { return movementText(row - firstMovement, column); };
    // Ranks a long report's texts for fitting; read on the grids' pool while this thread waits.
    table.lengthSource = [this](int row, int column) -> qsizetype {
        const qsizetype at = row - firstMovement;
        if (!report || at < 0 || at >= report->rows.size())
            return 0;
        // The const view keeps the list from detaching, which a plain index on a shared QList
        // could do. That matters here because several threads may read the rows at once.
        const S::MovementRow &movement = std::as_const(report->rows)[at];
        // Lengths come from the fields as they were sent, without the formatting movementText
        // does: ranking needs an order, not exact widths. A column added there needs a case here
        // as well.
        switch (column) {
        case 1:
            return digitCount(movement.number);
        case 2:
            return moveWords.value(int(movement.move)).size();
        case 3:
            return movement._in.size();
        case 4:
            return movement.out.size();
        case 5:
            return movement.balance.size();
        case 6:
            return movement.unitPrice.size();
        case 7:
            return movement.party ? t.name(movement.party->nameAr, movement.party->nameEn).size() : 0;
        case 8:
            return storeNames.value(movement.storeId).size();
        case centreColumn:
            return movement.costCentre
                       ? t.name(movement.costCentre->nameAr, movement.costCentre->nameEn).size()
                       : 0;
        default:
            return 0; // days show at one length
        }
    };

    QPointer<ItemMovementController> self(this);
    // textEdited is sent for typing but not for setText, so showItem and makeCopy can fill the
    // field without starting suggestions. Refreshing the name at each key removes it as soon as
    // the code no longer matches.
    connect(itemField, &QLineEdit::textEdited, this, [self] {
        if (!self)
            return;
        self->finder->textChanged(self->itemField);
        self->showItemName();
    });
    connect(partyField, &QLineEdit::textEdited, partyField, &AccountField::suggest);
    // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    // An exception would go unnoticed there, so findItem catches a failed lookup and shows it
    // itself.
    finder->onPick = [self] {
        if (self)
            self->pickedItem();
    };
    QPointer<ItemFinder> held(finder);
    finder->popup->onClick = [held] {
        if (held)
            held->picked();
    };
    // The keys move on to the author field only once the picked party has passed the check.
    partyField->onPick = [self] {
        if (self && self->checkFilterField(self->partyField)) {
            self->authorField->setFocus(Qt::OtherFocusReason);
            self->authorField->selectAll();
        }
    };
    table.onOpen = [self](int row) {
        if (self)
            self->openRow(row);
    };
    table.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
    // Comes after the widgets and the table are set up, because handed stores are filled in before
    // this call returns. Stores that must be fetched arrive later, perhaps after a first report.
    loadStores(std::move(handedStores));
    if (given)
        showItem(*given);
}

QCoro::Task<void> ItemMovementController::openFor(QPointer<ItemMovementController> screen, QString itemId) {
    if (!screen)
        co_return;
    // A share of its own keeps the books alive during the request even when the screen, and its
    // share, are gone.
    const std::shared_ptr<kit::CompanyBooks> held = screen->books;
    std::optional<S::ItemView> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await held->item(std::move(itemId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!screen)
        co_return;
    if (failure) {
        screen->show(failure);
        QApplication::beep();
        co_return;
    }
    // This puts the item's code in the field, so the findItem inside readFilterBar recognises the
    // item and makes no second lookup.
    screen->showItem(*loaded);
    const bool read = co_await screen->readFilterBar();
    if (read && screen)
        screen->table.table()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> ItemMovementController::loadStores(std::optional<QList<S::StoreInfo>> handed) {
    QPointer<ItemMovementController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    QList<S::StoreInfo> read;
    // Kept apart from the list because an empty list has two meanings: the company has no stores,
    // or they could not be read. makeCopy hands the stores on only in the first case, so that
    // after a failure the copy asks again.
    bool wasRead = bool(handed);
    if (handed) {
        read = std::move(*handed);
    } else {
        try {
            read = co_await held->stores();
            wasRead = true;
        } catch (...) {
            // Without the stores only "all" is offered and the store asked for stays.
        }
    }
    if (!self)
        co_return;
    stores = std::move(read);
    storesRead = wasRead;
    QList<std::pair<QString, QString>> entries;
    storeNames.clear();
    for (const S::StoreInfo &each : std::as_const(stores)) {
        entries.append({each.id, QString::number(each.number) + u" - "_s + t.name(each.nameAr, each.nameEn)});
        storeNames.insert(each.id, t.name(each.nameAr, each.nameEn));
    }
    // Selects the store asked for at the start, now that the list can hold it.
    refillChoice(store, u"report.all"_s, entries, options.storeId);
    if (report)
        table.reload(); // the store column names what has arrived
}

// The item is set before the text, because showItemName compares the two. The report is not
// touched: the one shown stays until a load replaces it.
void ItemMovementController::showItem(const S::ItemView &chosen) {
    item = chosen;
    itemField->setText(chosen.card.code);
    showItemName();
    if (onChange)
        onChange();
}

void ItemMovementController::showItemName() {
    // The name stands beside its own code only, never beside another code typed over it.
    const bool same = item && kit::drafts::trimmedSpaces(itemField->text()) == item->card.code;
    itemName->setText(same ? t.name(item->card.name, item->card.nameEn) : QString());
}

QCoro::Task<bool> ItemMovementController::findItem() {
    if (item && kit::drafts::trimmedSpaces(itemField->text()) == item->card.code) {
        finder->cancel(); // no suggestions for the item shown
        co_return true;
    }
    QPointer<ItemMovementController> self(this);
    std::optional<S::ItemView> found;
    std::exception_ptr failure;
    try {
        found = co_await finder->lookUp(QPointer<QLineEdit>(itemField), itemField->text());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (failure) {
        show(failure);
        QApplication::beep();
        co_return false; // the item chosen before stays
    }
    showItem(*found);
    // Removes the message an earlier failed lookup left behind.
    clearMessage();
    co_return true;
}

// The item comes first because load asks for the report by its id. When the typed code finds
// nothing, the base class does not read the rest of the bar, so no report is fetched for the item
// chosen before.
QCoro::Task<bool> ItemMovementController::readFilterBar() {
    QPointer<ItemMovementController> self(this);
    const bool found = co_await findItem();
    if (!found || !self)
        co_return false;
    const bool loaded = co_await ReportController::readFilterBar();
    co_return loaded;
}

// The item field is one of the inputFields, but its text is an item code, which only findItem can
// judge.
bool ItemMovementController::checkFilterField(QLineEdit *field) {
    if (field == itemField)
        return true; // findItem resolved it
    return ReportController::checkFilterField(field);
}

// Gathers the choices into options at the moment of loading. file sends the same options later, so
// an export follows the last load and not a choice changed since.
QCoro::Task<void> ItemMovementController::load(kit::ReportFilter asked) {
    if (!item)
        throw kit::ServerError(u"client.chooseItem"_s);
    // Without stores the box offers only "all", and reading it would wipe out the store asked for.
    // options.storeId is then sent as it was given.
    if (!stores.isEmpty())
        options.storeId = chosenString(store);
    options.accountId =
        partyField->account() ? std::optional<QString>(partyField->account()->id) : std::nullopt;
    options.salesmanId = chosenString(salesman);
    // The cost centre belongs to the base class's filter bar and comes with the filter; the other
    // choices are read from this screen's own fields.
    options.costCentreId = asked.costCentreId;
    options.author = kit::drafts::trimmedSpaces(authorField->text());
    QPointer<ItemMovementController> self(this);
    S::MovementReport reply = co_await books->itemMovement(item->id, options, asked.from, asked.to);
    // A reply that arrives after the screen was deleted is dropped.
    if (self)
        showReport(std::move(reply));
}

void ItemMovementController::showReport(S::MovementReport reply) {
    report = std::move(reply);
    const S::MovementReport &shown = *report;
    // Set before the grid is filled, since the callbacks use it from then on. For 40 movements and
    // a carried quantity the grid gets 41 rows and movement 0 stands in row 1; without one it gets
    // 40 and movement 0 stands in row 0.
    firstMovement = carries(shown) ? 1 : 0;
    // The carried-forward row carries its texts; a movement's are made when the grid paints or reads them.
    table.emptyRows(shown.rows.size() + firstMovement);
    if (firstMovement) {
        Grid::Row &carried = table.rows.first();
        // One empty text for each column, so that the cells for the kind (2) and the balance (5)
        // exist before they are filled.
        carried = {QStringList(movementColumns().size(), QString()), true};
        carried.cells[2] = t(u"stock.carriedForward");
        carried.cells[5] = shownAmount(shown.carriedForward);
    }
    movedIn.value->setText(shownAmount(shown.totalIn));
    movedOut.value->setText(shownAmount(shown.totalOut));
    balance.value->setText(shownAmount(shown.balance));
    table.reload();
}

// Takes the index of a movement, not of a grid row. An index outside the report gives an empty
// text, which covers the carried-forward row and a grid that asks before any report is there.
QString ItemMovementController::movementText(qsizetype at, int column) const {
    if (!report || at < 0 || at >= report->rows.size())
        return {};
    const S::MovementRow &row = std::as_const(report->rows)[at];
    switch (column) {
    case 0:
        return shownDay(row.date);
    case 1:
        return QString::number(row.number);
    case 2:
        return moveWords.value(int(row.move));
    case 3:
        return amountCell(row._in);
    case 4:
        return amountCell(row.out);
    case 5:
        return shownAmount(row.balance);
    case 6:
        return shownAmount(row.unitPrice);
    case 7:
        return row.party ? t.name(row.party->nameAr, row.party->nameEn) : QString();
    case 8:
        // Empty while the stores have not arrived; loadStores reloads the grid when they do.
        return storeNames.value(row.storeId);
    case centreColumn:
        return row.costCentre ? t.name(row.costCentre->nameAr, row.costCentre->nameEn) : QString();
    default:
        return {};
    }
}

void ItemMovementController::openRow(int row) {
    if (!report || !app)
        return;
    // The carried-forward row stands before the movements and opens nothing.
    const int at = row - firstMovement;
    if (at < 0 || at >= report->rows.size())
        return;
    const S::MovementRow &movement = report->rows[at];
    app->showDocument(movement.documentType, movement.documentId);
}

void ItemMovementController::openItem() {
    if (item && app && app->openBooks())
        app->showDocument(u"item"_s, item->id);
}

// Not a coroutine itself, so a missing item throws straight at the call and not when the task is
// awaited.
QCoro::Task<QByteArray> ItemMovementController::file(S::ReportFormat format) {
    if (!item)
        throw kit::ServerError(u"client.chooseItem"_s);
    return books->itemMovementFile(item->id, options, filter.from, filter.to, format);
}

QString ItemMovementController::screenTitle() const {
    const QString title = t(u"map.3.19");
    return item ? title + u' ' + item->card.code : title;
}

// The copy loads its own report, and only if this screen shows one. Its task is dropped and runs
// on by itself.
ScreenController *ItemMovementController::freshCopy() {
    ReportController *copy = makeCopy();
    if (report)
        copy->readFilterBar();
    return copy;
}

// Starts from options but takes over what the fields hold now, so choices made since the last load
// reach the copy too.
ReportController *ItemMovementController::makeCopy() {
    kit::ItemMovementOptions kept = options;
    kept.author = authorField->text();
    kept.accountId =
        partyField->account() ? std::optional<QString>(partyField->account()->id) : kept.accountId;
    kept.salesmanId = chosenString(salesman);
    if (!stores.isEmpty())
        kept.storeId = chosenString(store);
    std::optional<QList<S::StoreInfo>> handed;
    if (storesRead)
        handed = stores;
    auto *copy = new ItemMovementController(books, item, kept, filter, std::move(handed));
    // Must follow the constructor, which writes the item's own code into the field; a code typed
    // but not yet looked up would be lost otherwise.
    copy->itemField->setText(itemField->text());
    return copy;
}

QList<QWidget *> ItemMovementController::filterViews() {
    return {captionLabel(u"item.name"_s), itemField, itemName};
}

QList<QWidget *> ItemMovementController::secondRowViews() {
    QList<QWidget *> views{captionLabel(u"stock.store"_s), store, captionLabel(u"stock.party"_s), partyField,
                           partyField->nameLabel};
    if (!books->salesmen().isEmpty())
        views << captionLabel(u"stock.salesman"_s) << salesman;
    else
        salesman->hide();
    views << captionLabel(u"voucher.reportAuthor"_s) << authorField;
    return views;
}

QList<QLineEdit *> ItemMovementController::inputFields() {
    QList<QLineEdit *> fields{itemField, partyField, authorField};
    fields.append(ReportController::inputFields());
    return fields;
}

QList<QWidget *> ItemMovementController::totalsViews() {
    return totalViews({movedIn, movedOut, balance});
}

CommandList ItemMovementController::moreCommands() {
    QPointer<ItemMovementController> self(this);
    Command card{.id = u"item"_s, .icon = u"shippingbox"_s};
    card.isEnabled = [self] { return self && self->item.has_value(); };
    card.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openItem();
        return noWork();
    };
    return {std::nullopt, card};
}

void ItemMovementController::search() {
    itemField->setFocus(Qt::OtherFocusReason);
    itemField->selectAll();
}

// readFilterBar calls findItem again, but by then the field matches the item and the second call
// returns at once. Tab leads on to the party, Return to the table.
QCoro::Task<void> ItemMovementController::itemEntered(bool byTab) {
    QPointer<ItemMovementController> self(this);
    const bool found = co_await findItem();
    if (!found || !self)
        co_return;
    const bool read = co_await readFilterBar();
    if (!read || !self)
        co_return;
    if (byTab) {
        partyField->setFocus(Qt::TabFocusReason);
        partyField->selectAll();
    } else {
        table.table()->setFocus(Qt::OtherFocusReason);
    }
}

// Picking a suggestion resolves the item and moves on to the party field; unlike itemEntered it
// does not read the report.
QCoro::Task<void> ItemMovementController::pickedItem() {
    QPointer<ItemMovementController> self(this);
    const bool found = co_await findItem();
    if (found && self) {
        partyField->setFocus(Qt::OtherFocusReason);
        partyField->selectAll();
    }
}

bool ItemMovementController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == itemField && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The finder sees the key first, so a key it uses for its suggestions does not also
        // confirm the field.
        if (finder->doCommand(key->key()))
            return true;
        // Enter on the keypad carries this modifier and must still count as a plain key. With
        // Shift or Ctrl held, the key goes on to the base class.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((isReturn(key) || key->key() == Qt::Key_Tab) && modifiers == Qt::NoModifier) {
            itemEntered(key->key() == Qt::Key_Tab);
            // The key is used up here, so Tab does not move the focus before the lookup ends;
            // itemEntered moves it when the item is found.
            return true;
        }
    }
    return ReportController::eventFilter(watched, event);
}

void ItemMovementController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    QPointer<ItemMovementController> self(this);
    // The item is tested when the callback runs, not now, since openFor may bring one after the
    // screen is shown.
    focusWhenIdle(this, itemField, [self] { return !self || self->item.has_value(); });
}

void ItemMovementController::hideEvent(QHideEvent *event) {
    // The suggestion lists of both fields close with the screen they belong to.
    finder->cancel();
    partyField->popup->hide();
    ReportController::hideEvent(event);
}

} // namespace ui
