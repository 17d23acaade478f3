/*
 * Decides how many pages of a server's list to ask for and when to stop, and builds the screen
 * that shows them. The header's readSearch drives the paging: it asks lastWanted and atOnce how
 * far to request, hands each page on to be counted by took, and lets readsOn end the loop. These
 * methods share the counts and id sets that page 1 resets, so pages must be taken in order.
 * PagedListBase ties the grid, the commands and the first load to virtual methods that a concrete
 * list supplies.
 */
#include "AccountingUI/framework/PagedList.h"

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Layout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

QString pagedCount(const kit::Texts &t, qint64 total, const std::optional<QString> &sum, QStringView sumKey) {
    if (sum)
        return t(sumKey, {{u"count"_s, QString::number(total)}, {u"total"_s, *sum}});
    return t(u"journal.count", {{u"count"_s, QString::number(total)}});
}

void PageReads::took(qint64 number, qsizetype received, qsizetype added, qint64 totalCount) {
    page = number;
    lastSent = received;
    // The server's count goes in first and is lowered below if the page added nothing, which makes
    // wantsNextPage false. With 180 rows listed and a count of 200, a page of repeated rows sets
    // the total to 180. Page 1 is exempt, so an empty first page keeps the server's count.
    total = totalCount;
    // A further page that brings nothing new (none, or rows already listed) ends the paging.
    if (added == 0 && number > 1)
        total = known.size();
}

// Rows count from 0 and pages from 1. With 100 rows a page, row 250 is on page 3, and the spare
// page makes 4; a row below 100, negative ones included, needs page 1 alone.
qint64 PageReads::firstWanted(const Grid::Spot &keep) const {
    const int row = soughtRow(keep);
    return row < pageRows ? 1 : row / pageRows + 2;
}

// With an old row of 250 and 100 rows read that the grid did not hold, the record can stand as low
// as row 350, so the reading goes on while no more than 350 rows are listed.
bool PageReads::readsOn(const std::optional<Grid::Spot> &keep) const {
    // A page of fewer rows than asked ends it too: a server that cuts its pages is not asked for one after
    // another.
    return keep && sought(*keep) && !known.contains(*sought(*keep)) && known.size() < total &&
           lastSent >= pageRows && known.size() <= lowestRow(*keep);
}

qint64 PageReads::lastWanted(const std::optional<Grid::Spot> &keep, qint64 taken) const {
    if (!keep || !sought(*keep))
        return 1;
    const qint64 first = firstWanted(*keep);
    if (taken == 0)
        return first;
    // The rows as far as the record's place, in pages of the list's size: each of them is read, whatever
    // the rows still to come add to that place.
    const qint64 rowsLeft = std::max<qint64>(lowestRow(*keep) + 1 - known.size(), 0);
    // The division rounds up to whole pages. For row 250 and 100 rows a page, after two full pages
    // of rows new to the grid, the lowest place is 450 and 251 rows are left: three more pages
    // make 5, beyond the 4 that firstWanted gave.
    return std::max(first, taken + (rowsLeft + pageRows - 1) / pageRows);
}

// Limits the requests still unanswered, not the pages read in all. For row 250 with 100 rows a
// page, up to 4 stand open until 4 pages are taken, then 1, 2, 3 and so on up to pagesAtOnce.
qint64 PageReads::atOnce(const std::optional<Grid::Spot> &keep, qint64 taken) const {
    if (!keep || !sought(*keep))
        return 1;
    const qint64 first = firstWanted(*keep);
    // Past the record's page one more each time one comes: a record a little further costs few requests.
    return std::min(pagesAtOnce, taken < first ? first : taken - first + 1);
}

void PageReads::recordGone(QObject *owner) {
    // A page cut short ended it: the rows after it are not asked for one after another either, which
    // would list the record after all, below a line saying it is gone.
    if (lastSent < pageRows)
        total = known.size();
    // An owner that is not a screen gives null here: no message then, but the total is still
    // corrected.
    if (auto *screen = qobject_cast<ScreenController *>(owner))
        screen->sayOnceDone([] { return kit::Texts::shared()(u"list.selectedGone"); });
}

void SearchLine::add(const QString &caption, const QString &value) {
    parts.append(caption + u": "_s + value);
}

// A field not given adds no part, so a period open at one end shows just the end that was set.
void SearchLine::addNumberAndPeriod(const QString &numberCaption, std::optional<qint64> number,
                                    const std::optional<kit::Day> &from, const std::optional<kit::Day> &to) {
    if (number)
        add(numberCaption, QString::number(*number));
    if (from)
        add(t(u"report.from"), from->shown());
    if (to)
        add(t(u"report.to"), to->shown());
}

QString SearchLine::shown(bool narrowed, const QString &all) const {
    if (!narrowed)
        return all;
    return t(u"journal.found") + u"  "_s + parts.join(u"  \u00B7  "_s);
}

// `open` and `endReached` are called unchecked and must hold a function; `selected` may be empty.
void followListGrid(Grid &grid, ScreenController *screen, std::function<void()> open,
                    std::function<void()> endReached, std::function<void()> selected) {
    QPointer<ScreenController> self(screen);
    grid.onOpen = [self, open = std::move(open)](int) {
        if (self)
            open();
    };
    grid.onSelect = [self, selected = std::move(selected)] {
        if (!self)
            return;
        if (selected)
            selected();
        // Comes after `selected`, so that whatever is refreshed here sees what it changed.
        if (self->onChange)
            self->onChange();
    };
    grid.onEnd = [self, endReached = std::move(endReached)] {
        if (self)
            endReached();
    };
    grid.observeScrolling();
}

PagedListBase::PagedListBase(std::shared_ptr<kit::CompanyBooks> openBooks, QList<Grid::Column> columns,
                             QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), count(new QLabel), grid(std::move(columns)) {
    count->setTextFormat(Qt::PlainText);
    // The lambdas reach pure virtual methods, so the grid must not fire them before the derived
    // constructor has run. They hold a bare `this`, which followListGrid guards by checking its
    // own pointer first.
    followListGrid(
        grid, this, [this] { openSelected(); }, [this] { endReached(); });
}

// Ends in the virtual showRows, so a list calls it from its own constructor or later, once its
// members exist, never from the constructor of PagedListBase.
void PagedListBase::placeViews(QLabel *searchLine) {
    QList<QWidget *> views;
    if (searchLine) {
        searchLine->setForegroundRole(QPalette::PlaceholderText);
        // The text's own width is ignored, so a long search does not force the screen wider.
        searchLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *top = new QWidget;
        auto *line = new QHBoxLayout(top);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(searchLine, 1);
        views.append(top);
    }
    auto *bottom = new QWidget;
    auto *foot = new QHBoxLayout(bottom);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(8);
    foot->addWidget(message, 1);
    foot->addWidget(count);
    views += {grid.scroll(), bottom};
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(views));
    showRows();
}

// Returns without waiting for an answer, and the form deletes itself on closing, so a plain
// pointer to it must not be kept.
void PagedListBase::presentSearch(QDialog *form, QWidget *first) {
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->open();
    first->setFocus(Qt::OtherFocusReason);
}

void PagedListBase::showCount(qint64 total, const std::optional<QString> &sum) {
    count->setText(pagedCount(t, total, sum, sumCountKey));
}

CommandList PagedListBase::commands() {
    QPointer<PagedListBase> self(this);
    Command open{.id = u"open"_s, .icon = u"doc.text"_s};
    open.isEnabled = [self] {
        // Checked against both ends: no selection gives a negative row, and a row past the listed
        // items has nothing to open.
        return self && self->grid.selectedRow() >= 0 && self->grid.selectedRow() < self->listed();
    };
    open.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openSelected();
        return noWork();
    };
    Command searching{.id = u"search"_s, .icon = u"magnifyingglass"_s, .key = functionKey(1)};
    searching.isEnabled = alwaysEnabled;
    searching.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->editSearch();
        return noWork();
    };
    Command all{.id = u"showAll"_s, .icon = u"line.3.horizontal.decrease.circle"_s};
    all.isEnabled = [self] { return self && self->isSearched(); };
    all.run = [self]() -> QCoro::Task<void> { return self ? self->showAllRows() : noWork(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = alwaysEnabled;
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reloadRows() : noWork(); };
    CommandList list{open, searching, all, refresh};
    list += moreCommands();
    return list;
}

void PagedListBase::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    QPointer<PagedListBase> self(this);
    // Showing the screen again must not load it again. The zero timer lets the show finish first,
    // and the reload is not awaited, so the search form can open while page 1 is still loading.
    if (!started) {
        started = true;
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->reloadRows();
            if (self->searchOnShow)
                self->editSearch();
        });
    }
    // Runs at each show, and gives the grid the keys only if no widget in the window has them
    // already.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !self->window()->focusWidget())
            self->grid.table()->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace ui
