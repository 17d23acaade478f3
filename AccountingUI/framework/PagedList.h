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

#include <deque>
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

// The pages a list asks for, each of the list's size. A search's rows come a page at a time as the user
// scrolls. A search read again (a refresh, a copy's first load) reads on from page 1 until the record the
// grid keeps selected (with none selected, the one at the top of its view) is listed, or the place it can
// stand at is passed: its old row plus the rows read that the grid did not hold (new rows push it down by no
// more than their number), or the list ends. It comes back on the record the user had, however many rows
// came above it, and a record gone costs the rows as far as its old row and the new ones, whatever the
// list's length; the screen then says it is no longer listed.
// Its pages are asked together, up to pagesAtOnce at a time, and taken in order: those as far as the
// record's page and one more at once, those after them a few more each time one comes, never past the pages
// the rows still to read fill, so a record that moved a little costs few requests and one far down a few
// round trips, not one a page. A page that brings nothing new (an empty one, or one repeating rows already
// listed) or fewer rows than asked ends the reading, whatever the count says.
class PageReads {
public:
    // As many as the network opens connections to one server.
    static constexpr qint64 pagesAtOnce = 6;

    explicit PageReads(qint64 rowsAPage) : pageRows(rowsAPage) {}

    qint64 total = 0; // as the server counts the search; what was listed once a page brought nothing new
    qint64 page = 0;  // the pages read

    qint64 nextPageNumber() const { return page + 1; }
    bool wantsNextPage(qsizetype listed, bool busy) const { return listed < total && !busy; }

    // Page `number`'s rows not listed yet go under `listed`, `id` naming each; page 1 lists anew.
    template <class Row, class Id>
    void take(QList<Row> &listed, QList<Row> rows, qint64 number, qint64 totalCount, Id id) {
        if (number == 1) {
            listed.clear();
            known.clear();
            fresh = 0;
        }
        const qsizetype before = listed.size();
        const qsizetype received = rows.size();
        for (Row &row : rows)
            if (!known.contains(id(row))) {
                known.insert(id(row));
                if (!held.contains(id(row)))
                    ++fresh;
                listed.append(std::move(row));
            }
        took(number, received, listed.size() - before, totalCount);
    }

    // The pages of a search from page 1: that page alone, or for a search read again (`keep`, where the
    // grid stood) as far as said above. `fetch` asks for a page; `take` takes each in page order and says
    // whether the reading goes on. Nothing more is asked or taken once `owner` is gone.
    template <class Page>
    QCoro::Task<void> readSearch(QPointer<QObject> owner, std::optional<Grid::Spot> keep,
                                 std::function<QCoro::Task<Page>(qint64 number)> fetch,
                                 std::function<bool(Page page, qint64 number)> take) {
        held = keep ? keep->records : QSet<QString>();
        std::deque<std::pair<qint64, QCoro::Task<Page>>> asked;
        qint64 next = 1;
        for (qint64 taken = 0;; ++taken) {
            const qint64 last = lastWanted(keep, taken);
            while (next <= last && qint64(asked.size()) < atOnce(keep, taken)) {
                asked.emplace_back(next, fetch(next));
                ++next;
            }
            if (asked.empty())
                break;
            std::pair<qint64, QCoro::Task<Page>> front = std::move(asked.front());
            asked.pop_front();
            Page arrived = co_await std::move(front.second);
            if (!owner || !take(std::move(arrived), front.first))
                co_return; // pages still on their way are dropped as they come
            if (!readsOn(keep))
                break;
        }
        if (keep && keep->record && !known.contains(*keep->record))
            recordGone(owner.data());
    }

protected:
    const qint64 pageRows;

private:
    void took(qint64 number, qsizetype received, qsizetype added, qint64 totalCount);
    // The record a search read again reads on for, and its row: the one selected, else the one at the top of
    // the view.
    static const std::optional<QString> &sought(const Grid::Spot &keep) {
        return keep.record ? keep.record : keep.topRecord;
    }
    static int soughtRow(const Grid::Spot &keep) { return keep.record ? keep.row : keep.topRow; }
    // The last row the record kept can stand at, as far as the pages taken tell.
    qint64 lowestRow(const Grid::Spot &keep) const { return std::max(soughtRow(keep), 0) + fresh; }
    // Whether a search read again reads on past the pages taken.
    bool readsOn(const std::optional<Grid::Spot> &keep) const;
    // The last page to ask for, as far as the `taken` pages tell, and how many to ask at once.
    qint64 lastWanted(const std::optional<Grid::Spot> &keep, qint64 taken) const;
    qint64 atOnce(const std::optional<Grid::Spot> &keep, qint64 taken) const;
    // The pages as far as the record's page and one more.
    qint64 firstWanted(const Grid::Spot &keep) const;
    // The record kept was not listed: the list ends where the reading did, and its screen says so once the
    // read has ended.
    void recordGone(QObject *owner);

    QSet<QString> known;    // the ids listed
    QSet<QString> held;     // those the grid held before a search read again
    qsizetype fresh = 0;    // the ids listed that it did not hold
    qsizetype lastSent = 0; // the rows the last page read brought, repeated ones too
};

template <class Item> class PagedRows : public PageReads {
public:
    explicit PagedRows(qint64 rowsAPage = 100) : PageReads(rowsAPage) {}

protected:
    void takePage(QList<Item> &items, QList<Item> rows, qint64 number, qint64 totalCount) {
        take(items, std::move(rows), number, totalCount,
             [](const Item &item) -> const QString & { return item.id; });
    }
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
        grid.keepsRecordsHeld = true;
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
        search = std::move(wanted);
        sum = std::move(first.sum);
        this->takePage(items, std::move(first.items), 1, first.totalCount);
        shownRows = -1;
    }
    void takeNext(Page more) { takeNext(std::move(more), this->nextPageNumber()); }
    void takeNext(Page more, qint64 number) {
        this->takePage(items, std::move(more.items), number, more.totalCount);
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

    // Page `number` of a search.
    virtual QCoro::Task<Page> fetch(Search wanted, qint64 number) = 0;
    // What the pages need before they are asked for (read once, not by every page asked at once).
    virtual QCoro::Task<void> beforeFetching() { co_return; }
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
        co_await beforeFetching();
        if (!self)
            co_return;
        std::function<QCoro::Task<Page>(qint64)> ask = [this, wanted](qint64 number) {
            return fetch(wanted, number);
        };
        std::function<bool(Page, qint64)> take = [this, wanted](Page page, qint64 number) {
            if (number == 1)
                takeFirst(wanted, std::move(page));
            else
                takeNext(std::move(page), number);
            return true;
        };
        co_await this->readSearch(QPointer<QObject>(this), keep, std::move(ask), std::move(take));
    }

    QCoro::Task<void> nextPage() {
        QPointer<PagedListBase> self(this);
        co_await beforeFetching();
        if (!self)
            co_return;
        const qint64 number = this->nextPageNumber();
        Page more = co_await fetch(search, number);
        if (self)
            takeNext(std::move(more), number);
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
