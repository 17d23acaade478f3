// The lists the server sends a page at a time (invoices, orders, stock vouchers, vouchers, cheque operations;
// the paging alone: journals, cheques, items):
// page 1 of a search replaces what was listed; the next page is asked for when the grid's last row comes
// into view and nothing loads; a row the server sends again (its order may shift between pages) is listed
// once; a page that brings nothing new (an empty one, or one of rows listed already) ends the paging, the
// count then being what was listed. F5 loads page 1 again.
//
// PagedRows<Item> is the paging alone, for a list with a base of its own; PagedListController<Item, Search>
// is the whole screen over PagedListBase: a search line, the grid, the message and count line, and the
// open, search, show all and refresh commands.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLabel;

namespace kit {
class CompanyBooks;
class Texts;
} // namespace kit

namespace ui {

// The count line: the count, with the total amount where the list has one, worded by `sumKey`.
QString pagedCount(const kit::Texts &t, qint64 total, const std::optional<QString> &sum,
                   QStringView sumKey = u"voucher.listCount");

// A list's grid: Return or a double click opens the row, a new selection (after `selected`, where given)
// updates the commands, and reaching the last row asks for more; none of them once the screen is gone.
void followListGrid(Grid &grid, ScreenController *screen, std::function<void()> open,
                    std::function<void()> endReached, std::function<void()> selected = {});

// The list on the host's current tab that `mine` accepts is brought forward and returned; otherwise the one
// `make` builds is pushed, its search form opening once it is shown when withSearch, and none is returned.
template <class List, class Mine, class Make>
List *bringListForward(ScreenHost *host, Mine mine, Make make, bool withSearch) {
    List *found = nullptr;
    const bool brought = host->bringForward([&found, &mine](const ScreenController *screen) {
        auto *list = qobject_cast<List *>(const_cast<ScreenController *>(screen));
        if (!list || !mine(*list))
            return false;
        found = list;
        return true;
    });
    if (brought && found)
        return found;
    List *made = make();
    made->searchOnShow = withSearch;
    host->push(made);
    return nullptr;
}

// The search line of a list: the "all" text while the search narrows nothing, else "found" and a part for
// each field searched, its caption and the value.
class SearchLine {
public:
    explicit SearchLine(const kit::Texts &texts) : t(texts) {}
    void add(const QString &caption, const QString &value);
    // The number and the period, where every list's search starts.
    void addNumberAndPeriod(const QString &numberCaption, std::optional<qint64> number,
                            const std::optional<kit::Day> &from, const std::optional<kit::Day> &to);
    QString shown(bool narrowed, const QString &all) const;

private:
    const kit::Texts &t;
    QStringList parts;
};

// The pages a list asks for. A search's rows come a page of the list's size at a time as the user
// scrolls. A search read again (a refresh, a copy's first load) reads on from its first row until the
// record the grid keeps selected is listed, or the list ends: it comes back on the record the user had,
// wherever rows added above it pushed it. Its first read reaches the record's page and one more in one
// page of as many rows; each read after it is as long as all before it (the rows keep their places in
// the server's paging), up to mostPages pages, so a record far down costs a few round trips, not a page's
// each. A read that brings fewer rows than asked while the list has more means the server keeps a page
// size of its own: the reading goes on a page of the list's size at a time. A page that brings nothing
// new (an empty one, or one repeating rows already listed) ends it, whatever the count says.
class PageReads {
public:
    // Page `number` of `size` rows.
    struct Read {
        qint64 number = 1;
        qint64 size = 0;
    };
    static constexpr qint64 mostPages = 50;

    explicit PageReads(qint64 rowsAPage) : pageRows(rowsAPage) {}

    qint64 total = 0; // as the server counts the search; what was listed once a page came empty
    qint64 page = 0;  // pages of the list's size read

    // The first read of a search; `keep` is where the grid stood when the search is one read again.
    Read firstRead(const std::optional<Grid::Spot> &keep) const;
    // The page after those read, for a list scrolled to its end.
    Read nextRead() const { return nextRead(page); }
    Read nextRead(qint64 after) const { return {after + 1, pageRows}; }
    bool wantsNextPage(qsizetype listed, bool busy) const { return listed < total && !busy; }
    // What a read brought: `received` rows, `added` of them new, `listed` in all.
    void took(Read read, qsizetype received, qsizetype added, qsizetype listed, qint64 totalCount,
              bool first);
    // The next read of a search read again, while the record kept is not listed (`recordListed`).
    std::optional<Read> readOn(const std::optional<Grid::Spot> &keep, bool recordListed) const;

protected:
    const qint64 pageRows;

private:
    Read last;
    qsizetype lastAdded = 0;
    qsizetype listedNow = 0;
    bool ownPageSize = false; // the server sent fewer rows than asked while more were listed
};

template <class Item> class PagedRows : public PageReads {
public:
    explicit PagedRows(qint64 rowsAPage = 100) : PageReads(rowsAPage) {}

protected:
    std::optional<Read> readOn(const std::optional<Grid::Spot> &keep) const {
        return PageReads::readOn(keep, keep && keep->record && known.contains(*keep->record));
    }
    void takeFirstPage(QList<Item> &items, QList<Item> first, qint64 totalCount, Read read) {
        items.clear();
        known.clear();
        take(items, std::move(first), totalCount, read, true);
    }
    void takeNextPage(QList<Item> &items, QList<Item> more, qint64 totalCount, Read read) {
        take(items, std::move(more), totalCount, read, false);
    }

private:
    void take(QList<Item> &items, QList<Item> rows, qint64 totalCount, Read read, bool first) {
        qsizetype added = 0;
        for (Item &item : rows)
            if (!known.contains(item.id)) {
                known.insert(item.id);
                items.append(std::move(item));
                ++added;
            }
        took(read, rows.size(), added, items.size(), totalCount, first);
    }
    QSet<QString> known;
};

class PagedListBase : public ScreenController {
    Q_OBJECT

public:
    PagedListBase(std::shared_ptr<kit::CompanyBooks> books, QList<Grid::Column> columns,
                  QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    QLabel *const count;
    Grid grid;
    // Opens the search form once the list is shown.
    bool searchOnShow = false;

    CommandList commands() override;
    QList<Grid *> keptGrids() override { return {&grid}; }
    virtual void openSelected() = 0;
    virtual void editSearch() = 0;
    virtual void endReached() = 0;
    virtual void showRows() = 0;

protected:
    virtual bool isSearched() const = 0;
    virtual qsizetype listed() const = 0;
    virtual QCoro::Task<void> showAllRows() = 0;
    virtual QCoro::Task<void> reloadRows() = 0;
    // Commands after the list's own, a separator first where wanted.
    virtual CommandList moreCommands() { return {}; }
    // Shows the list's search form, made with the list's searchDone(), with `first` taking the keys.
    void presentSearch(QDialog *form, QWidget *first);
    // The search line above the grid (none for a list without one), the grid, the message and the count;
    // then the rows.
    void placeViews(QLabel *searchLine);
    // The count line; a list may word it its own way.
    virtual void showCount(qint64 total, const std::optional<QString> &sum);
    // The wording of the count line with a total amount.
    QStringView sumCountKey = u"voucher.listCount";
    void showEvent(QShowEvent *event) override;

private:
    bool started = false;
};

// One page as the list takes it; `sum` is the total amount of the search, where the list shows one.
template <class Item> struct ListPage {
    QList<Item> items;
    qint64 totalCount = 0;
    std::optional<QString> sum = std::nullopt;
};

template <class Item, class Search> class PagedListController : public PagedListBase, public PagedRows<Item> {
public:
    using Page = ListPage<Item>;

    PagedListController(std::shared_ptr<kit::CompanyBooks> books, QList<Grid::Column> columns, Search wanted,
                        QWidget *parent = nullptr)
        : PagedListBase(std::move(books), std::move(columns), parent), search(std::move(wanted)) {
        // A refresh and the list's copy keep the item selected, not the row at its number.
        grid.recordKey = [this](int row) {
            return row >= 0 && row < items.size() ? QStringView(std::as_const(items)[row].id) : QStringView();
        };
    }

    Search search; // the search in force
    QList<Item> items;
    std::optional<QString> sum;

    virtual Grid::Row gridRow(const Item &item) const = 0;

    // The first page of a search; one asked for while a page loads is loaded when that load ends.
    QCoro::Task<void> load(Search wanted) {
        if (isBusy) {
            // Loaded once the running load ends, so that a search confirmed meanwhile is not lost.
            waiting = std::move(wanted);
            showSearch();
            if (onChange)
                onChange();
            co_return;
        }
        QPointer<PagedListBase> self(this);
        std::optional<Search> next = std::move(wanted);
        while (next && self) {
            const Search loading = std::move(*next);
            next.reset();
            std::function<QCoro::Task<void>()> job = [this, loading] { return firstPage(loading); };
            co_await runBusy(std::move(job));
            if (!self)
                co_return;
            showRows();
            next = std::exchange(waiting, std::nullopt);
        }
    }

    void endReached() override {
        if (this->wantsNextPage(items.size(), isBusy))
            loadMore();
    }

    QCoro::Task<void> loadMore() {
        QPointer<PagedListBase> self(this);
        std::function<QCoro::Task<void>()> job = [this] { return nextPage(); };
        co_await runBusy(std::move(job));
        if (!self)
            co_return;
        showRows();
        if (std::optional<Search> next = std::exchange(waiting, std::nullopt))
            co_await load(std::move(*next));
    }

    // What an arrived page changes: the first replaces what was listed, a further one adds the rows not
    // listed yet. The rows follow with showRows.
    void takeFirst(Search wanted, Page first) {
        takeFirst(std::move(wanted), std::move(first), this->nextRead(0));
    }
    void takeFirst(Search wanted, Page first, PageReads::Read read) {
        search = std::move(wanted);
        sum = std::move(first.sum);
        this->takeFirstPage(items, std::move(first.items), first.totalCount, read);
        shownRows = -1;
    }
    void takeNext(Page more) { takeNext(std::move(more), this->nextRead()); }
    void takeNext(Page more, PageReads::Read read) {
        this->takeNextPage(items, std::move(more.items), more.totalCount, read);
    }

    // The rows of a further page go under those shown, which stay as they were drawn.
    void showRows() override {
        if (shownRows >= 0 && shownRows <= items.size() && shownRows == grid.rows.size()) {
            QList<Grid::Row> more;
            for (qsizetype i = shownRows; i < items.size(); ++i)
                more.append(gridRow(items[i]));
            if (!more.isEmpty())
                grid.append(std::move(more));
        } else {
            QList<Grid::Row> rows;
            rows.reserve(items.size());
            for (const Item &item : std::as_const(items))
                rows.append(gridRow(item));
            grid.rows = std::move(rows);
            grid.reload();
        }
        shownRows = items.size();
        rowsShown();
        showCount(this->total, sum);
        showSearch();
        if (onChange)
            onChange();
    }

protected:
    // What the search form hands its answer to: every sheet closes, and a search is loaded (after a load
    // running) with the grid taking the keys again.
    std::function<void(std::optional<Search>)> searchDone() {
        QPointer<PagedListBase> self(this);
        return [self, this](std::optional<Search> chosen) {
            if (self)
                searchChosen(std::move(chosen));
        };
    }

    // Page `number` of a search, of `size` rows.
    virtual QCoro::Task<Page> fetch(Search wanted, qint64 number, qint64 size) = 0;
    // What the search line says; called after the rows are shown and when a search waits.
    virtual void showSearch() {}
    virtual void rowsShown() {}

    bool isSearched() const override {
        if constexpr (requires { search.isEmpty(); })
            return !search.isEmpty();
        else
            return true;
    }
    qsizetype listed() const override { return items.size(); }
    QCoro::Task<void> showAllRows() override { return load(Search()); }
    // A refresh while a search waits for the running load loads that search: the newest one asked for.
    QCoro::Task<void> reloadRows() override { return load(waiting ? *waiting : search); }

    qsizetype shownRows = -1; // the rows the grid holds; none known, all are drawn anew

private:
    QCoro::Task<void> firstPage(Search wanted) {
        QPointer<PagedListBase> self(this);
        const std::optional<Grid::Spot> keep =
            wanted == search ? std::optional(grid.spotToKeep()) : std::nullopt;
        const PageReads::Read read = this->firstRead(keep);
        Page first = co_await fetch(wanted, read.number, read.size);
        if (!self)
            co_return;
        takeFirst(std::move(wanted), std::move(first), read);
        while (const std::optional<PageReads::Read> further = this->readOn(keep)) {
            Page more = co_await fetch(search, further->number, further->size);
            if (!self)
                co_return;
            takeNext(std::move(more), *further);
        }
    }

    QCoro::Task<void> nextPage() {
        QPointer<PagedListBase> self(this);
        const PageReads::Read read = this->nextRead();
        Page more = co_await fetch(search, read.number, read.size);
        if (self)
            takeNext(std::move(more), read);
    }

    QCoro::Task<void> searchChosen(std::optional<Search> chosen) {
        QPointer<PagedListBase> self(this);
        dismissAllSheets(QPointer<QWidget>(this));
        if (!chosen)
            co_return;
        co_await load(std::move(*chosen));
        if (self && grid.table()->window())
            grid.table()->setFocus(Qt::OtherFocusReason);
    }

    std::optional<Search> waiting;
};

} // namespace ui
