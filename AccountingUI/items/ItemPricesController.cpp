/*
 * Lets the user edit the prices of all items in one table and send the changed ones together. The
 * cells hold no data: PriceCells and its Model read from the screen and pass typing, keys and the
 * end of an edit back to it. The screen keeps items as loaded, changed with the pending prices by
 * item id, and refused with texts that are no amount by item id and column. commit() moves a typed
 * text into changed, and save() goes ahead only when refused is empty. After a change to this
 * state the model has to be told, through changedRow(), rowChanged() or showRows().
 */
#include "AccountingUI/items/ItemPricesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/Rebuild.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Column = ItemPricesController::Column;

constexpr int pageSize = 500;
constexpr int columnCount = ItemPricesController::firstPriceColumn + ItemPricesController::priceColumns;

// Returns a reference so that commit() can write through it. reorderLevel leaves the switch and is
// served by the last return.
std::optional<QString> &slot(S::ItemPrices &prices, Column column) {
    switch (column) {
    case Column::purchasePrice:
        return prices.purchase;
    case Column::salePrice:
        return prices.sale;
    case Column::wholesalePrice:
        return prices.wholesale;
    case Column::taxPercent:
        return prices.taxPercent;
    case Column::reorderLevel:
        break;
    }
    return prices.reorderLevel;
}

kit::Decimal valueOf(const S::ItemPrices &prices, Column column) {
    return kit::Amount::api(ItemPricesController::fieldOf(prices, column));
}

// Compares values, not texts, and a missing price counts as 0, so an item without a price equals
// one whose price is "0".
bool samePrices(const S::ItemPrices &a, const S::ItemPrices &b) {
    for (int i = 0; i < ItemPricesController::priceColumns; ++i)
        if (valueOf(a, Column(i)) != valueOf(b, Column(i)))
            return false;
    return true;
}

// Turns a table column into a price column. The code and name columns lie before firstPriceColumn,
// give a negative number here and so have no price.
std::optional<Column> priceColumn(int tableColumn) {
    const int at = tableColumn - ItemPricesController::firstPriceColumn;
    return at >= 0 && at < ItemPricesController::priceColumns ? std::optional<Column>(Column(at))
                                                              : std::nullopt;
}

QCoro::Task<void> none() {
    co_return;
}

} // namespace

// ---- The cells: texts and typing come from the screen, which holds the items and the pending prices.
class PriceCells : public CellDelegate {
public:
    // Keeps no copy of the rows, so a change in the screen shows only after rowChanged() or
    // resetAll() is called.
    class Model : public CellModel {
    public:
        explicit Model(PriceCells *cells) : CellModel(cells), cells(cells) {}
        int rowCount(const QModelIndex &parent) const override {
            // A valid parent asks for children of a cell, and a flat table has none.
            return parent.isValid() ? 0 : int(cells->screen->items.size());
        }
        int columnCount(const QModelIndex &parent) const override {
            // Written with its namespace because inside this method the plain name means the
            // method itself.
            return parent.isValid() ? 0 : ::ui::columnCount;
        }
        QVariant data(const QModelIndex &index, int role) const override {
            ItemPricesController *screen = cells->screen;
            if (!index.isValid() || index.row() >= screen->items.size())
                return {};
            const std::optional<Column> price = priceColumn(index.column());
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: {
                const S::ItemSummary &item = screen->items[index.row()];
                // shownText() puts a refused text before the stored price, so the user sees what
                // was typed until it is mended.
                if (price)
                    return screen->shownText(*price, index.row());
                return index.column() == 0 ? item.code : screen->t.name(item.name, item.nameEn);
            }
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(Grid::alignment(price ? Grid::Kind::amount : Grid::Kind::text));
            case Qt::FontRole:
                // The whole row turns semibold as soon as one of its prices is pending; a text
                // that was only refused does not do it.
                if (screen->isChanged(index.row())) {
                    QFont font = cells->screen->table->font();
                    font.setWeight(QFont::DemiBold);
                    return font;
                }
                return {};
            case Qt::ForegroundRole:
                // Only the refused cell itself takes the warning colour, as refused is keyed by
                // item and column.
                if (price && screen->refused.contains({screen->items[index.row()].id, int(*price)}))
                    return QBrush(warningColour());
                return {};
            default:
                return {};
            }
        }
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
            if (orientation != Qt::Horizontal || section < 0 || section >= ::ui::columnCount)
                return {};
            const std::optional<Column> price = priceColumn(section);
            if (role == Qt::DisplayRole)
                return cells->screen->t(u"item."_s + (price          ? ItemPricesController::rawValue(*price)
                                                      : section == 0 ? u"code"_s
                                                                     : u"name"_s));
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Grid::alignment(price ? Grid::Kind::amount : Grid::Kind::text));
            return {};
        }
        Qt::ItemFlags flags(const QModelIndex &index) const override {
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Editing needs both a price column and the permission. Without the permission the
            // table can still be read and its cells selected.
            if (index.isValid() && priceColumn(index.column()) &&
                cells->screen->books->can(u"items.manage"_s))
                flags |= Qt::ItemIsEditable;
            return flags;
        }

    private:
        PriceCells *cells;
    };

    explicit PriceCells(ItemPricesController *owner)
        : CellDelegate(owner), screen(owner), model(new Model(this)) {}

    ItemPricesController *const screen;
    Model *const model;

protected:
    Qt::LayoutDirection writing(const QModelIndex &index, Qt::LayoutDirection layout) const override {
        // Amounts are written left to right even in a right-to-left layout; the name follows the
        // layout.
        if (priceColumn(index.column()))
            return Qt::LeftToRight;
        return index.column() == 0 ? Grid::writing(Grid::Kind::code, layout) : layout;
    }
    QLineEdit *makeEditor(QWidget *parent, const QModelIndex &) const override {
        auto *editor = new QLineEdit(parent);
        Grid::prepareEditor(editor, Grid::Kind::amount);
        return editor;
    }
    // The editor opens with the same text the cell shows, so a refused text can be corrected
    // instead of typed anew.
    QString editedText(const QModelIndex &index) const override {
        const std::optional<Column> price = priceColumn(index.column());
        return price ? screen->shownText(*price, index.row()) : QString();
    }
    void typed(QLineEdit *editor) const override { screen->typed(editor); }
    void ended(QLineEdit *editor) const override { screen->editingEnded(editor); }
    bool keyPressed(QLineEdit *editor, int key, Qt::KeyboardModifiers modifiers) const override {
        return screen->keyPressed(editor, key, modifiers);
    }

    friend class ItemPricesController;
};

ItemPricesController::ItemPricesController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), table(new LinesTable), count(new QLabel),
      cells(new PriceCells(this)) {
    ownUnplaced(this, {table, count}); // laid out once the screen shows
    table->setModel(cells->model);
    table->setItemDelegate(cells);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    setUpCellTable(table);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView *top = table->horizontalHeader();
    top->setStretchLastSection(false);
    // One width for each table column, in table order: code, name, then the prices.
    const int widths[::ui::columnCount] = {130, 340, 110, 110, 110, 110, 110};
    for (int i = 0; i < ::ui::columnCount; ++i)
        top->resizeSection(i, widths[i]);
    count->setTextFormat(Qt::PlainText);
}

// Left to QWidget, the table would be deleted only after this class's members are destroyed, and
// an editor closing then would reach items and refused when they no longer exist.
ItemPricesController::~ItemPricesController() {
    // The table and its editors go while the screen they report to still stands.
    delete table;
}

// The names stand in the order of the Column values, which index them. They also end the "item."
// text keys of the column headers.
QString ItemPricesController::rawValue(Column column) {
    static const QString names[priceColumns] = {u"purchasePrice"_s, u"salePrice"_s, u"wholesalePrice"_s,
                                                u"taxPercent"_s, u"reorderLevel"_s};
    return names[int(column)];
}

// The cast only lets slot() serve for reading too; nothing is written through the reference here.
QString ItemPricesController::fieldOf(const S::ItemPrices &prices, Column column) {
    return slot(const_cast<S::ItemPrices &>(prices), column).value_or(u"0"_s);
}

QString ItemPricesController::screenTitle() const {
    return t(u"screen.itemPrices");
}

ScreenController *ItemPricesController::freshCopy() {
    // What is being typed counts as left: taken, or kept as refused.
    if (QLineEdit *field = editedField())
        editingEnded(field);
    // The copy takes the loaded items with the pending and refused entries, so its showEvent()
    // finds items and shows them without a load that would drop the edits.
    auto *copy = new ItemPricesController(books);
    copy->items = items;
    copy->changed = changed;
    copy->refused = refused;
    return copy;
}

CommandList ItemPricesController::commands() {
    QPointer<ItemPricesController> self(this);
    // Saving and cancelling share this condition: something is unsaved and no request is running.
    const auto pending = [self] { return self && !self->isBusy && self->hasUnsavedChanges(); };
    Command saving{.id = u"save"_s,
                   .icon = u"square.and.arrow.down"_s,
                   .key = u"s"_s,
                   .flags = commandModifier,
                   .also = functionKey(2)};
    saving.isEnabled = pending;
    saving.run = [self]() -> QCoro::Task<void> { return self ? self->save() : none(); };
    Command cancel{.id = u"cancel"_s, .icon = u"arrow.uturn.backward"_s};
    cancel.isEnabled = pending;
    cancel.run = [self]() -> QCoro::Task<void> { return self ? self->discard() : none(); };
    Command item{.id = u"item"_s, .icon = u"shippingbox"_s, .key = functionKey(7)};
    item.isEnabled = [self] { return self && self->currentRow().has_value(); };
    item.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openItem();
        return none();
    };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->refresh() : none(); };
    return {saving, cancel, std::nullopt, item, refresh, itemsPreview(this, books), itemsPrint(this, books)};
}

// An entry in changed holds the full set of prices of its item, not just the edited one, so it
// replaces the loaded set as a whole. The row must be a valid one.
S::ItemPrices ItemPricesController::prices(int row) const {
    const S::ItemSummary &item = items[row];
    const auto pending = changed.constFind(item.id);
    return pending != changed.cend() ? *pending : item.prices;
}

// The price that counts, pending or loaded, without regard to a refused text. Escape goes back to
// this text, while shownText() is what the cell displays.
QString ItemPricesController::cellText(Column column, int row) const {
    return kit::Amount::show(valueOf(prices(row), column));
}

QString ItemPricesController::shownText(Column column, int row) const {
    const auto kept = refused.constFind({items[row].id, int(column)});
    return kept != refused.cend() ? *kept : cellText(column, row);
}

bool ItemPricesController::isChanged(int row) const {
    return row >= 0 && row < items.size() && changed.contains(items[row].id);
}

// False means the text is no amount or the row does not exist, and nothing has changed. Take a
// loaded sale price of 10: typing 12 stores the item's prices in changed with 12; typing 10 again
// makes them equal to the loaded ones, and the entry is removed. So changed holds only items that
// really differ from what was loaded.
bool ItemPricesController::commit(const QString &typed, Column column, int row) {
    if (row < 0 || row >= items.size())
        return false;
    const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
    if (!value)
        return false;
    clearMessage();
    const S::ItemSummary &item = items[row];
    // A text that reads as an amount ends an earlier refusal of this cell, even if the value turns
    // out to be the same.
    refused.remove({item.id, int(column)});
    S::ItemPrices now = prices(row);
    // An equal value is no edit: 0 typed into a missing price leaves it missing. The row is still
    // redrawn, since a refused text may just have gone.
    if (valueOf(now, column) == *value) {
        changedRow(row);
        return true;
    }
    slot(now, column) = kit::Amount::api(*value);
    if (samePrices(now, item.prices))
        changed.remove(item.id);
    else
        changed.insert(item.id, now);
    changedRow(row);
    return true;
}

void ItemPricesController::changedRow(int row) {
    cells->model->rowChanged(row);
    if (onChange)
        onChange();
}

void ItemPricesController::focus(Column column, int row) {
    // Rows outside the list are ignored, so Up in the first row or Enter in the last leaves the
    // user in the same cell.
    if (row < 0 || row >= items.size())
        return;
    const QModelIndex index = cells->model->index(row, firstPriceColumn + int(column));
    table->scrollTo(index);
    QLineEdit *editor = openCellEditor(table, index, QItemSelectionModel::ClearAndSelect);
    // Without an editor, as in a cell that may not be edited, the cell only becomes the current
    // one and the table takes the focus.
    if (!editor) {
        table->setCurrentIndex(index);
        table->setFocus(Qt::OtherFocusReason);
        return;
    }
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
}

// Finds the price cell an editor belongs to. Any other widget, a column without a price or a row
// past the items gives nothing, so callers may index items with the result.
std::optional<std::pair<Column, int>> ItemPricesController::cellOf(const QWidget *view) const {
    const QModelIndex index = cells->cellOf(view);
    const std::optional<Column> column = index.isValid() ? priceColumn(index.column()) : std::nullopt;
    if (!column || index.row() < 0 || index.row() >= items.size())
        return std::nullopt;
    return std::pair{*column, index.row()};
}

// Asks the window for its focus widget, not the application, so an open editor is still found
// while the window is inactive.
QLineEdit *ItemPricesController::editedField() const {
    auto *field = qobject_cast<QLineEdit *>(window() ? window()->focusWidget() : nullptr);
    return field && cellOf(field) ? field : nullptr;
}

// An open editor decides before the table's current cell. With neither, the row is -1 and the
// result is empty.
std::optional<int> ItemPricesController::currentRow() const {
    int row = table->currentIndex().row();
    if (QLineEdit *field = editedField())
        row = cellOf(field)->second;
    return row >= 0 && row < items.size() ? std::optional<int>(row) : std::nullopt;
}

void ItemPricesController::typed(QLineEdit *field) {
    // A refused text typed over is judged again when the cell is left.
    if (const auto cell = cellOf(field); cell && refused.remove({items[cell->second].id, int(cell->first)}))
        cells->model->rowChanged(cell->second);
}

// True means the key is used up here; false leaves it to the editor.
bool ItemPricesController::keyPressed(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) {
    const std::optional<std::pair<Column, int>> cell = cellOf(field);
    if (!cell)
        return false;
    const auto [column, row] = *cell;
    const int at = int(column);
    // Tab runs through the five prices of a row and on to the next: from price 4 of row 2 it goes
    // to price 0 of row 3, and back from price 0 of row 3 to price 4 of row 2. Enter and Down keep
    // the column.
    std::pair<int, int> target; // column, row
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        target = {at, row + 1};
        break;
    case Qt::Key_Up:
        target = {at, row - 1};
        break;
    case Qt::Key_Tab:
        if (modifiers & Qt::ShiftModifier)
            target = at > 0 ? std::pair{at - 1, row} : std::pair{priceColumns - 1, row - 1};
        else
            target = at + 1 < priceColumns ? std::pair{at + 1, row} : std::pair{0, row + 1};
        break;
    case Qt::Key_Backtab:
        target = at > 0 ? std::pair{at - 1, row} : std::pair{priceColumns - 1, row - 1};
        break;
    case Qt::Key_Escape:
        // Escape works in two steps: the first restores the cell's price and forgets a refused
        // text, the next, with nothing left to restore, cancels the operation.
        if (field->text() != cellText(column, row)) {
            refused.remove({items[row].id, at});
            field->setText(cellText(column, row));
            field->selectAll();
            cells->model->rowChanged(row);
        } else {
            cancelOperation();
        }
        return true;
    default:
        return false;
    }
    // The cursor stays in the field, so the bad text can be corrected on the spot; it goes into
    // refused only if the cell is left in another way.
    if (!commit(field->text(), column, row)) {
        show(std::make_exception_ptr(kit::ServerError(u"client.amountInvalid"_s)));
        QApplication::beep();
        return true;
    }
    // The field is set to the formatted amount before the move, because focus() may close this
    // editor and does nothing at the edge of the list. When the editor then ends, commit() finds
    // an equal value and records no new change.
    field->setText(cellText(column, row));
    field->selectAll();
    focus(Column(target.first), target.second);
    return true;
}

// Runs when an editor ends, and also from endEditing() and freshCopy() while it is still open. A
// second run with the same text gives the same result, so it does no harm that both can happen for
// one edit.
void ItemPricesController::editingEnded(QLineEdit *field) {
    const std::optional<std::pair<Column, int>> cell = cellOf(field);
    if (!cell)
        return;
    const auto [column, row] = *cell;
    if (commit(field->text(), column, row))
        return;
    // A text that is no amount stays as typed and stops the save until it is typed again or restored.
    refused.insert({items[row].id, int(column)}, field->text());
    show(std::make_exception_ptr(kit::ServerError(u"client.amountInvalid"_s)));
    changedRow(row);
}

// Takes over what is being typed without closing the editor.
void ItemPricesController::endEditing() {
    if (QLineEdit *field = editedField())
        editingEnded(field);
}

void ItemPricesController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    if (built)
        return;
    built = true;
    layOutWithMessage(this, {table}, message, {count});
    // Items are already here when the screen came from freshCopy(); a load would throw away the
    // edits it carries.
    if (items.isEmpty())
        reload();
    else
        showRows();
}

void ItemPricesController::showRows() {
    cells->model->resetAll();
    count->setText(t(u"journal.count", {{u"count"_s, QString::number(items.size())}}));
    if (onChange)
        onChange();
}

// Pages are gathered aside and the screen's members are touched only after the last one, so a load
// that fails midway leaves items and pending prices as they were. With 1200 items the loop asks
// for three pages, reaching 500, 1000 and 1200.
QCoro::Task<void> ItemPricesController::loadAllItems() {
    QPointer<ItemPricesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QList<S::ItemSummary> gathered;
    const kit::ItemSearch all;
    for (qint64 page = 1;; ++page) {
        S::ItemPage one = co_await open->items(all, page, pageSize);
        if (!self)
            co_return;
        // Noted before the list is moved from. An empty page ends the loop even if totalCount is
        // not reached, which would otherwise go on without end.
        const bool empty = one.items.isEmpty();
        gathered.append(std::move(one.items));
        if (empty || gathered.size() >= one.totalCount)
            break;
    }
    // An item that moved between pages is kept at its first place.
    QSet<QString> seen;
    QList<S::ItemSummary> kept;
    kept.reserve(gathered.size());
    for (S::ItemSummary &item : gathered)
        if (!seen.contains(item.id)) {
            // The id is noted first, because the next step moves the item away.
            seen.insert(item.id);
            kept.append(std::move(item));
        }
    items = std::move(kept);
    changed.clear();
    refused.clear();
}

// Rows are shown whatever runBusy() reports, so after a failed load the earlier items stay in
// view. The first price then gets the focus, ready for typing.
QCoro::Task<void> ItemPricesController::reload() {
    QPointer<ItemPricesController> self(this);
    if (!isBusy) {
        const std::function<QCoro::Task<void>()> job = [self] {
            return self ? self->loadAllItems() : none();
        };
        co_await runBusy(job);
    }
    if (!self)
        co_return;
    showRows();
    if (!items.isEmpty())
        focus(Column::purchasePrice, 0);
}

// All changed items go in one call. The list comes by value, so the frame owns it and can move it
// on.
QCoro::Task<void> ItemPricesController::sendPrices(QList<S::ItemRepricing> list) {
    co_await books->reprice(std::move(list));
}

QCoro::Task<void> ItemPricesController::save() {
    // The cell being typed in has not been committed yet; without this its text would be missing
    // from the save, or a bad one would go unnoticed.
    endEditing();
    if (!refused.isEmpty()) {
        // A price that did not read is mended before anything goes.
        const auto first = refused.constBegin();
        // refused knows the item by id only, so its row is looked up in the present order.
        for (int row = 0; row < items.size(); ++row)
            if (items[row].id == first.key().first) {
                focus(Column(first.key().second), row);
                break;
            }
        // Shown after focus(), since leaving another cell can commit its text, and commit() clears
        // the message line.
        show(std::make_exception_ptr(kit::ServerError(u"client.amountInvalid"_s)));
        QApplication::beep();
        co_return;
    }
    QList<S::ItemRepricing> list;
    // Goes in the order of items and sends the full set of prices for each changed one, with the
    // version the item was loaded with.
    for (const S::ItemSummary &item : std::as_const(items))
        if (const auto pending = changed.constFind(item.id); pending != changed.cend())
            list.append({item.id, item.version, *pending});
    if (list.isEmpty() || isBusy)
        co_return;
    QPointer<ItemPricesController> self(this);
    const QList<S::ItemRepricing> sent = list;
    const std::function<QCoro::Task<void>()> job = [self, list] {
        return self ? self->sendPrices(list) : none();
    };
    // When the save does not succeed, changed is left as it is, so the prices remain pending and
    // can be sent again.
    const bool saved = co_await runBusy(job);
    if (!self || !saved)
        co_return;
    // Prices typed while the save ran stay pending.
    for (const S::ItemRepricing &one : sent)
        if (changed.value(one.id) == one.prices)
            changed.remove(one.id);
    co_await reload();
}

QCoro::Task<void> ItemPricesController::discard() {
    if (!hasUnsavedChanges())
        co_return;
    QPointer<ItemPricesController> self(this);
    const bool confirmed = co_await confirmDestructive(this, t(u"screen.unsaved"), t(u"action.discard"));
    if (!self || !confirmed)
        co_return;
    // No load is needed: items still holds the prices as loaded, and with both maps empty the
    // cells show those again.
    changed.clear();
    refused.clear();
    showRows();
}

// Asks first because a load that succeeds clears both maps. With nothing unsaved it goes straight
// to the load.
QCoro::Task<void> ItemPricesController::refresh() {
    QPointer<ItemPricesController> self(this);
    if (hasUnsavedChanges()) {
        const bool confirmed = co_await confirmDestructive(this, t(u"screen.unsaved"), t(u"action.discard"));
        if (!self || !confirmed)
            co_return;
    }
    co_await reload();
}

// Works for the row being edited as well as for a row that is only selected, as currentRow()
// covers both and keeps the index within items.
void ItemPricesController::openItem() {
    const std::optional<int> row = currentRow();
    if (row && app && app->openBooks())
        app->showDocument(u"item"_s, items[*row].id);
}

} // namespace ui
