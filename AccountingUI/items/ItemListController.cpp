/*
 * Keeps a paged item list in step with a search text, and opens items or imports files from it.
 * Typing starts a pause whose end calls find(), which runs firstPage() through runBusy() and then
 * has showRows() turn the items into grid rows; reaching the end of the rows leads through
 * loadMore() to nextPage(). The member search holds the text wanted now and shownText the text
 * listed, and a load compares its own text with search to drop late pages. While isBusy is set,
 * find() only notes the new text, and the running load takes it up when it ends.
 */
#include "AccountingUI/items/ItemListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The order here is the order of the cells in row(), seven in both, so a column added, dropped or
// moved has to change in both places.
QList<Grid::Column> itemColumns() {
    return {{u"item.code"_s, {}, Grid::Kind::code, 130},
            {u"item.name"_s, {}, Grid::Kind::text, 330},
            {u"item.purchasePrice"_s, {}, Grid::Kind::amount, 100},
            {u"item.salePrice"_s, {}, Grid::Kind::amount, 100},
            {u"item.wholesalePrice"_s, {}, Grid::Kind::amount, 100},
            {u"item.taxPercent"_s, {}, Grid::Kind::amount, 70},
            {u"item.reorderLevel"_s, {}, Grid::Kind::amount, 90}};
}

// A missing price is shown exactly as a price of "0" would be.
QString shown(const std::optional<QString> &price) {
    return kit::Amount::show(kit::Amount::api(price.value_or(u"0"_s)));
}

// Gives the command closures a finished task to return when the screen is gone. The closures are
// plain functions, not coroutines, so nothing they captured has to outlive the call.
QCoro::Task<void> none() {
    co_return;
}

// Books and bytes come by value, so the coroutine's own frame holds them while the request runs,
// even if the sheet or the screen goes meanwhile.
QCoro::Task<S::ImportResult> sendFile(std::shared_ptr<kit::CompanyBooks> books, QByteArray bytes, bool prices,
                                      bool checkOnly) {
    if (prices) {
        S::ImportResult result = co_await books->importItemPrices(std::move(bytes), checkOnly);
        co_return result;
    }
    S::ImportResult result = co_await books->importItems(std::move(bytes), checkOnly);
    co_return result;
}

} // namespace

ItemListController::ItemListController(std::shared_ptr<kit::CompanyBooks> openBooks, kit::ItemSearch wanted,
                                       QWidget *parent)
    : ScreenController(parent), PagedRows(pageSize), books(std::move(openBooks)), search(std::move(wanted)),
      searchField(new QLineEdit), count(new QLabel), grid(itemColumns()) {
    ownUnplaced(this, {searchField, count}); // laid out once the list shows
    searchField->setPlaceholderText(t(u"item.search"));
    searchField->setText(search.text);
    searchField->setClearButtonEnabled(true);
    searchField->installEventFilter(this);
    count->setTextFormat(Qt::PlainText);
    // A refresh and the list's copy keep the item selected, not the row at its number.
    grid.recordKey = [this](int row) {
        // The view points into the string held by items, so it is good only until items changes.
        // as_const keeps the lookup from detaching a shared list.
        return row >= 0 && row < items.size() ? QStringView(std::as_const(items)[row].id) : QStringView();
    };
    grid.keepsRecordsHeld = true;
    // One shot for each pause: with keys at 0, 100 and 200 ms, the 250 ms start over twice and a
    // single search runs at 450 ms.
    waiting.setSingleShot(true);
    waiting.setInterval(typingPauseMs);
    QPointer<ItemListController> self(this);
    connect(&waiting, &QTimer::timeout, this, [self] {
        if (self)
            self->find(self->searchField->text());
    });
    // Each key starts the pause again, so only the last pause leads to a search.
    connect(searchField, &QLineEdit::textEdited, this, [self] {
        // textEdited does not come from setText() or clear() in code, so the clear() on Escape
        // does not start the pause.
        if (self)
            self->waiting.start();
    });
    followListGrid(
        grid, this, [this] { openSelected(); }, [this] { reachedEnd(); });
}

QString ItemListController::screenTitle() const {
    return t(u"screen.items");
}

// The copy takes the wanted search but no rows; it loads its own first page when it is first
// shown. Text still waiting out the typing pause is not in search yet and does not go along.
ScreenController *ItemListController::freshCopy() {
    return new ItemListController(books, search);
}

CommandList ItemListController::commands() {
    // The closures may be kept longer than the screen, so each goes through this pointer and does
    // nothing once the screen is deleted.
    QPointer<ItemListController> self(this);
    Command item{.id = u"item"_s, .icon = u"shippingbox"_s};
    item.isEnabled = [self] {
        return self && self->grid.selectedRow() >= 0 && self->grid.selectedRow() < self->grid.rows.size();
    };
    item.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openSelected();
        return none();
    };
    Command find{.id = u"search"_s, .icon = u"magnifyingglass"_s, .key = functionKey(1)};
    find.isEnabled = alwaysEnabled;
    find.run = [self]() -> QCoro::Task<void> {
        if (self && self->window())
            self->searchField->setFocus(Qt::ShortcutFocusReason);
        return none();
    };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = alwaysEnabled;
    // Searches the wanted text again, not what stands in the field. As the text equals shownText,
    // firstPage() keeps the user's spot in the grid.
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->find(self->search.text) : none(); };
    // Asked anew at each call, so both import commands follow the busy state and the user's
    // permission as they change.
    const auto mayImport = [self] { return self && !self->isBusy && self->books->can(u"items.manage"_s); };
    Command importItems{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    importItems.isEnabled = mayImport;
    importItems.run = [self]() -> QCoro::Task<void> { return self ? self->chooseImportFile(false) : none(); };
    Command importPrices{.id = u"importPrices"_s, .icon = u"tag"_s};
    importPrices.isEnabled = mayImport;
    importPrices.run = [self]() -> QCoro::Task<void> { return self ? self->chooseImportFile(true) : none(); };
    return {item,
            find,
            refresh,
            std::nullopt,
            importItems,
            importPrices,
            itemsExcel(this, books),
            itemsPreview(this, books),
            itemsPrint(this, books)};
}

Grid::Row ItemListController::row(const S::ItemSummary &item, const kit::Texts &t) {
    const S::ItemPrices &prices = item.prices;
    return {{item.code, t.name(item.name, item.nameEn), shown(prices.purchase), shown(prices.sale),
             shown(prices.wholesale), shown(prices.taxPercent), shown(prices.reorderLevel)},
            false,
            0,
            std::nullopt};
}

// Layout and first load happen once, on the first show; later shows only see to the focus. The
// load waits until here, so a screen that is made but not shown asks the server for nothing.
void ItemListController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    if (!built) {
        built = true;
        layOutWithMessage(this, {searchField, grid.scroll()}, message, {count});
        find(search.text);
    }
    QPointer<ItemListController> self(this);
    // The zero timer puts this off until control is back in the event loop, after the show event
    // is handled. The focus is taken only if no widget of the application has it by then.
    QTimer::singleShot(0, this, [self] {
        if (self && self->window() && !QApplication::focusWidget())
            self->searchField->setFocus(Qt::OtherFocusReason);
    });
}

// Returning true keeps the key from the search field; false lets the field handle it as usual.
bool ItemListController::eventFilter(QObject *watched, QEvent *event) {
    if (watched != searchField || event->type() != QEvent::KeyPress)
        return ScreenController::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    switch (key) {
    case Qt::Key_Down:
        grid.table()->setFocus(Qt::OtherFocusReason);
        if (grid.selectedRow() < 0 && !grid.rows.isEmpty())
            grid.reveal(0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With exactly one item listed, Enter opens it at once; with none or several it moves to
        // the table as Down does. openSelected() works on the selected row, so reveal(0) has to
        // come first.
        if (items.size() == 1) {
            grid.reveal(0);
            openSelected();
        } else {
            grid.table()->setFocus(Qt::OtherFocusReason);
            if (grid.selectedRow() < 0 && !grid.rows.isEmpty())
                grid.reveal(0);
        }
        return true;
    case Qt::Key_Escape:
        if (searchField->text().isEmpty())
            return false; // on to the screen, which goes back
        // Stopped before the field is emptied; a pause still running would load the same empty
        // search a second time.
        waiting.stop();
        searchField->clear();
        find(QString());
        return true;
    default:
        return false;
    }
}

QCoro::Task<void> ItemListController::firstPage(QString text) {
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const kit::ItemSearch wanted{text};
    // The spot is kept for the first load and for a repeat of the listed text. A different text
    // brings other rows, so the old spot means nothing there.
    const std::optional<Grid::Spot> keep =
        !shownText || *shownText == text ? std::optional(grid.spotToKeep()) : std::nullopt;
    std::function<QCoro::Task<S::ItemPage>(qint64)> ask = [open, wanted](qint64 number) {
        return open->items(wanted, number, pageSize);
    };
    // Page 1 is taken even when the text has changed meanwhile, and shownText then names what is
    // really listed. Say "a" is loading when "ab" is asked for: the first page of "a" is listed,
    // the result is false, and the loop in find() goes on to "ab".
    std::function<bool(S::ItemPage, qint64)> take = [this, text](S::ItemPage page, qint64 number) {
        if (number > 1 && search.text != text)
            return false; // a page of a search no longer wanted
        takePage(items, std::move(page.items), number, page.totalCount);
        if (number == 1)
            shownText = text;
        return search.text == text;
    };
    co_await readSearch(QPointer<QObject>(this), keep, std::move(ask), std::move(take));
}

QCoro::Task<void> ItemListController::find(QString text) {
    // Set before the busy check, because the running load reads search when it ends. With the two
    // lines swapped, a text typed during a load would be lost.
    search = kit::ItemSearch{text};
    if (isBusy)
        co_return; // the running load searches the wanted text when it ends
    QPointer<ItemListController> self(this);
    for (;;) {
        // The job is a named local, so it lives in this coroutine's frame until runBusy() is done
        // with it.
        const std::function<QCoro::Task<void>()> job = [self, text] {
            return self ? self->firstPage(text) : none();
        };
        const bool loaded = co_await runBusy(job);
        if (!self || !loaded)
            co_return;
        showRows();
        if (search.text == text)
            co_return;
        text = search.text; // typed while the load ran
    }
}

void ItemListController::reachedEnd() {
    if (wantsNextPage(items.size(), isBusy))
        loadMore();
}

QCoro::Task<void> ItemListController::nextPage(QString text, qint64 number) {
    QPointer<ItemListController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const kit::ItemSearch wanted{text};
    S::ItemPage more = co_await open->items(wanted, number, pageSize);
    // The screen is checked first: search is its member and must not be read once it is deleted.
    if (!self || search.text != text)
        co_return; // a page of a search no longer wanted
    takePage(items, std::move(more.items), number, more.totalCount);
}

// The text is fixed at the start and compared with search after the load. A find() called in
// between has only set search and returned, so starting that search is left to this method.
QCoro::Task<void> ItemListController::loadMore() {
    const QString text = search.text;
    QPointer<ItemListController> self(this);
    if (!isBusy) {
        const std::function<QCoro::Task<void>()> job = [self, text] {
            return self ? self->nextPage(text, self->nextPageNumber()) : none();
        };
        co_await runBusy(job);
    }
    if (!self)
        co_return;
    showRows();
    // A search asked for while the page loaded runs now.
    if (search.text != text && !isBusy)
        co_await find(search.text);
}

// Rebuilds all rows from items, while the label shows the total of the search. With 450 matches
// and one page loaded, the grid has 200 rows and the label says 450. onChange comes last, so its
// listener finds the new rows.
void ItemListController::showRows() {
    QList<Grid::Row> rows;
    rows.reserve(items.size());
    for (const S::ItemSummary &item : std::as_const(items))
        rows.append(row(item, t));
    grid.rows = std::move(rows);
    grid.reload();
    count->setText(t(u"journal.count", {{u"count"_s, QString::number(total)}}));
    if (onChange)
        onChange();
}

// Both lengths are checked because items is filled page by page before showRows() rebuilds the
// grid, so the two can differ for a moment.
void ItemListController::openSelected() {
    const int at = grid.selectedRow();
    if (at < 0 || at >= grid.rows.size() || at >= items.size() || !app || !app->openBooks())
        return;
    // A card showing the item in any tab comes forward; otherwise it opens on this tab.
    app->showDocument(u"item"_s, items[at].id);
}

QCoro::Task<void> ItemListController::chooseImportFile(bool prices) {
    QPointer<ItemListController> self(this);
    const std::optional<QString> path = co_await askImportPath();
    // The user may take any time over the question, and the screen can be gone when the answer
    // comes; no path means nothing was chosen.
    if (!self || !path)
        co_return;
    QByteArray bytes;
    try {
        bytes = kit::readFile(*path, importLimit);
    } catch (...) {
        // A file too large or unreadable is said so; nothing is sent.
        show(std::current_exception());
        QApplication::beep();
        co_return;
    }
    importPrices(std::move(bytes), QFileInfo(*path).fileName(), prices);
}

// Serves both imports: the flag prices, not the method's name, decides whether sendFile() calls
// importItemPrices() or importItems().
void ItemListController::importPrices(QByteArray bytes, QString name, bool prices) {
    if (presentsSheet(this))
        return;
    QPointer<ItemListController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The closure can be called more than once, for the check and for the import, so it keeps the
    // bytes and hands a copy to each call. QByteArray shares its data, so the copies cost little.
    ImportView::Send send = [open, bytes, prices](bool checkOnly) {
        return sendFile(open, bytes, prices, checkOnly);
    };
    auto *sheet =
        new ImportView(this, std::move(name), u"item.pricesCompleted"_s, std::move(send), [self](bool saved) {
            dismissAllSheets(QPointer<QWidget>(self.data()));
            // The list is loaded again only after a saved import, and from the event loop, so the
            // sheet's callback has returned before the load begins.
            if (saved && self)
                QTimer::singleShot(0, self, [self] {
                    if (self)
                        self->find(self->search.text);
                });
        });
    openWhenAskable(sheet);
}

} // namespace ui
