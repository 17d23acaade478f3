/*
 * Shows a company's journal entries as a grid that grows page by page, with a sheet for narrowing
 * them. The sheet turns its fields into a JournalSearch, apply reads the first page for it under
 * the busy flag, and showResults rebuilds the grid, the count and the search caption from items.
 * Reaching the end of the grid reads the next page for the same search. The current search is
 * replaced when a first page arrives, so it belongs to the rows held in items. Waiting code holds
 * the screen through a QPointer and checks it before going on, since the screen may be gone by
 * then.
 */
#include "AccountingUI/journals/JournalListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/journals/JournalEntryController.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

// A task that has nothing to wait for, for commands that do their work at once but must still
// return a task.
QCoro::Task<void> done() {
    co_return;
}

QList<Grid::Column> listColumns() {
    return {{.title = u"journal.number"_s, .kind = Grid::Kind::code, .width = 90},
            {.title = u"journal.date"_s, .kind = Grid::Kind::code, .width = 100},
            {.title = u"journal.description"_s, .kind = Grid::Kind::text, .width = 340},
            {.title = u"journal.total"_s, .kind = Grid::Kind::amount, .width = 130},
            {.title = u"journal.status"_s, .kind = Grid::Kind::text, .width = 90},
            {.title = u"journal.author"_s, .kind = Grid::Kind::text, .width = 150}};
}

QString trimmedBlanks(const QString &text) {
    return kit::drafts::trimmedSpaces(text);
}

// The books are taken by value so that the coroutine itself keeps them alive during the wait, even
// if the list that asked is closed.
QCoro::Task<QList<S::Author>> authorsOf(std::shared_ptr<kit::CompanyBooks> books) {
    QList<S::Author> found = co_await books->journalAuthors();
    co_return found;
}

} // namespace

// ---- The search sheet

JournalSearchView::JournalSearchView(QWidget *parent, kit::JournalSearch start, Authors fetch,
                                     std::function<void(std::optional<kit::JournalSearch>)> done)
    : FormSheet(parent, kit::Texts::shared()(u"action.search"), u"action.search"_s, 440, {},
                [done] { done(std::nullopt); }),
      number(new QLineEdit), month(new QComboBox), year(new QLineEdit), date(new DateField(start.date)),
      author(new QComboBox), total(new QLineEdit), text(new QLineEdit), search(std::move(start)),
      authors(std::move(fetch)) {
    kit::Texts &t = kit::Texts::shared();
    QPointer<JournalSearchView> self(this);
    // The sheet's button reads the fields; a refused field shows its error and the sheet stays.
    confirmButton()->disconnect();
    // The first disconnect removes every connection the button already had, so a click runs this
    // handler alone. finished throws on a field it cannot read, which skips done and leaves the
    // sheet open with the error.
    connect(confirmButton(), &QPushButton::clicked, this, [self, done] {
        if (!self)
            return;
        try {
            const kit::JournalSearch wanted = self->finished();
            // The error is cleared before done is called, because done can dismiss the sheet.
            self->setError({});
            done(wanted);
        } catch (...) {
            self->setError(kit::Texts::shared().error(std::current_exception()));
        }
    });
    for (QLineEdit *digits : {number, year, total})
        keepLeftToRight(digits);
    number->setText(search.number ? QString::number(*search.number) : QString());
    year->setText(search.year ? QString::number(*search.year) : QString());
    total->setText(search.total ? kit::Amount::show(*search.total) : QString());
    text->setText(search.text);
    // The dash takes index 0, so each month's index equals its number; finished reads the index as
    // the month and depends on this.
    month->addItem(u"-"_s);
    for (int m = 1; m <= 12; ++m)
        month->addItem(QString::number(m), m);
    month->setCurrentIndex(search.month && *search.month >= 1 && *search.month <= 12 ? int(*search.month)
                                                                                     : 0);
    author->addItem(u"-"_s);
    // The author of the current search is shown at once, before the full list is fetched. people
    // holds that one author, so index 1 in the box already matches people[0].
    if (search.author) {
        people = {*search.author};
        author->addItem(search.author->name, search.author->id);
        author->setCurrentIndex(1);
    }
    auto *monthYear = new QWidget;
    auto *pair = new QHBoxLayout(monthYear);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->addWidget(month);
    pair->addWidget(new QLabel(t(u"journal.year")));
    pair->addWidget(year, 1);
    fields()->addRow(t(u"journal.number"), number);
    fields()->addRow(t(u"journal.month"), monthYear);
    auto *dayRow = new QWidget;
    auto *dayLayout = new QHBoxLayout(dayRow);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    dayLayout->addWidget(date);
    dayLayout->addStretch(1);
    fields()->addRow(t(u"journal.date"), dayRow);
    fields()->addRow(t(u"journal.author"), author);
    fields()->addRow(t(u"journal.total"), total);
    fields()->addRow(t(u"journal.description"), text);
    applyLayoutDirection(this);
    number->setFocus(Qt::OtherFocusReason);
}

// The two levels of optional tell three results apart: an empty outer one means the text is
// refused, an empty inner one means the field is blank, and otherwise the number is inside. A
// blank text gives no number, +12 gives 12, and 12a or a lone sign is refused. The limit of seven
// characters includes the sign and keeps the conversion far from overflow.
std::optional<std::optional<qint64>> JournalSearchView::whole(const QString &typed) {
    const QString plain = trimmedBlanks(kit::Digits::latin(typed));
    if (plain.isEmpty())
        return std::optional<qint64>();
    if (plain.size() > 7)
        return std::nullopt;
    qsizetype at = 0;
    if (plain[0] == u'+' || plain[0] == u'-')
        at = 1;
    if (at == plain.size())
        return std::nullopt;
    for (qsizetype i = at; i < plain.size(); ++i)
        if (plain[i] < u'0' || plain[i] > u'9')
            return std::nullopt;
    return std::optional<qint64>(plain.toLongLong());
}

kit::JournalSearch JournalSearchView::finished() const {
    const std::optional<std::optional<qint64>> typedNumber = whole(number->text());
    if (!typedNumber)
        throw kit::ServerError(u"journal.numberInvalid"_s);
    const std::optional<std::optional<qint64>> typedYear = whole(year->text());
    if (!typedYear)
        throw kit::ServerError(u"client.yearInvalid"_s);
    const std::optional<kit::Decimal> amount = kit::Amount::parse(total->text());
    if (!amount)
        throw kit::ServerError(u"client.amountInvalid"_s);
    kit::JournalSearch wanted = search;
    wanted.number = *typedNumber;
    wanted.month = month->currentIndex() > 0 ? std::optional<qint64>(month->currentIndex()) : std::nullopt;
    wanted.year = *typedYear;
    // A month without a year means that month of the current year. A year without a month stays as
    // it is and covers no particular month.
    if (!wanted.year && wanted.month)
        wanted.year = kit::Day::today().year();
    // The blank test is made on the text, not on the parsed amount, so an empty field sets no
    // condition on the total instead of searching for a value.
    wanted.total = trimmedBlanks(total->text()).isEmpty() ? std::nullopt : amount;
    wanted.text = trimmedBlanks(text->text());
    wanted.date = date->day();
    // The dash is index 0, so the box is one ahead of people: index 3 is people[2], and the dash
    // gives -1 and no author.
    const int chosen = author->currentIndex() - 1;
    wanted.author = chosen >= 0 && chosen < people.size() ? std::optional(people[chosen]) : std::nullopt;
    return wanted;
}

QCoro::Task<void> JournalSearchView::fetchAuthors() {
    if (!authors)
        co_return;
    QPointer<JournalSearchView> self(this);
    QList<S::Author> found;
    try {
        found = co_await authors();
    } catch (...) {
        // The sheet may have been closed during the wait, and setError would then run on a deleted
        // object.
        if (self)
            setError(kit::Texts::shared().error(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    const std::optional<S::Author> kept = search.author;
    // people and the box are refilled together and in the same order, because finished turns the
    // box's index into a place in people. The author the sheet was opened with is selected again
    // if the list has an equal record; otherwise the dash is.
    people = found;
    author->clear();
    author->addItem(u"-"_s);
    int chosen = 0;
    for (int i = 0; i < people.size(); ++i) {
        author->addItem(people[i].name, people[i].id);
        if (kept && people[i] == *kept)
            chosen = i + 1;
    }
    author->setCurrentIndex(chosen);
}

// ---- The list

JournalListController::JournalListController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                             kit::JournalSearch wanted, QWidget *parent)
    : ListController(std::move(openBooks), listColumns(), parent), search(std::move(wanted)),
      searchText(new ElidedLabel), count(new QLabel) {
    searchText->setForegroundRole(QPalette::PlaceholderText);
    searchText->setTextFormat(Qt::PlainText);
    count->setTextFormat(Qt::PlainText);
    ownUnplaced(this, {searchText, count}); // the bar lays them out once the list shows
    grid.keepsRecordsHeld = true;
    QPointer<JournalListController> self(this);
    grid.onEnd = [self] {
        if (self)
            self->reachedEnd();
    };
    grid.observeScrolling();
}

QString JournalListController::screenTitle() const {
    return t(u"screen.journals");
}

// The copy gets the current search, not the one this list was opened with.
ScreenController *JournalListController::freshCopy() {
    return new JournalListController(books, search);
}

QList<QWidget *> JournalListController::aboveGrid() {
    return {searchText};
}

QList<QWidget *> JournalListController::besideMessage() {
    return {count};
}

CommandList JournalListController::commands() {
    // The closures can outlive the screen, so each one that uses it tests this pointer first;
    // those returning a task give done() when it is gone.
    QPointer<JournalListController> self(this);
    Command open{.id = u"open"_s, .icon = u"doc.text"_s};
    open.isEnabled = [self] { return self && self->grid.selectedRow() >= 0; };
    open.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openSelected();
        return done();
    };
    Command find{.id = u"search"_s, .icon = u"magnifyingglass"_s, .key = functionKey(1)};
    find.isEnabled = alwaysEnabled;
    find.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->editSearch();
        return done();
    };
    Command all{.id = u"showAll"_s, .icon = u"line.3.horizontal.decrease.circle"_s};
    all.isEnabled = [self] { return self && !self->search.isEmpty(); };
    all.run = [self]() -> QCoro::Task<void> { return self ? self->apply(kit::JournalSearch()) : done(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = alwaysEnabled;
    // Applying the unchanged search is what makes this a refresh: firstPage sees that it is equal
    // and keeps the grid's spot.
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->apply(self->search) : done(); };
    Command fresh{
        .id = u"newJournal"_s, .icon = u"doc.badge.plus"_s, .key = u"n"_s, .flags = commandModifier};
    fresh.isEnabled = [self] { return self && self->books->can(u"journals.edit"_s); };
    fresh.run = [self]() -> QCoro::Task<void> {
        if (self && self->app && self->app->openBooks())
            self->app->push(new JournalEntryController(self->app->openBooks()));
        return done();
    };
    return {open, find, all, refresh, std::nullopt, fresh};
}

Grid::Row JournalListController::gridRow(const S::JournalSummary &entry) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(entry.date);
    // The cells follow the order of listColumns, so a column added or moved there must change here
    // too. A date that cannot be read leaves its cell blank.
    return {.cells = {entry.numberText, day ? day->shown() : QString(), entry.description.value_or(QString()),
                      kit::Amount::show(kit::Amount::api(entry.total)),
                      t(u"journal.state."_s + api::wire(entry.status)), entry.author}};
}

void JournalListController::open(const std::optional<S::JournalSummary> &entry) {
    if (entry && app && app->openBooks())
        app->showDocument(u"journal"_s, entry->id);
}

void JournalListController::openSelected() {
    const int at = grid.selectedRow();
    // A grid row is used as an index into items, which holds because showResults makes one row for
    // each item in order.
    if (at >= 0 && at < items.size())
        open(items[at]);
}

QCoro::Task<void> JournalListController::firstPage(kit::JournalSearch wanted) {
    // Reading the same search again keeps the place in the grid; a different search has other
    // rows, so no place is carried over.
    const std::optional<Grid::Spot> keep = wanted == search ? std::optional(grid.spotToKeep()) : std::nullopt;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // Captures the books rather than the screen, so a read under way keeps what it needs if the
    // list is closed.
    std::function<QCoro::Task<S::JournalPage>(qint64)> ask = [open, wanted](qint64 number) {
        return open->journals(wanted, number);
    };
    std::function<bool(S::JournalPage, qint64)> take = [this, wanted](S::JournalPage page, qint64 number) {
        // The search changes only when its first page is here. If the read fails before that, the
        // earlier search stays, and the caption and nextPage still agree with it.
        if (number == 1)
            search = wanted;
        takePage(items, std::move(page.items), number, page.totalCount);
        return true;
    };
    co_await readSearch(QPointer<QObject>(this), keep, std::move(ask), std::move(take));
}

QCoro::Task<void> JournalListController::loadRows() {
    QPointer<JournalListController> self(this);
    std::exception_ptr failure;
    try {
        co_await firstPage(search);
    } catch (...) {
        // The error is held back so that the grid and caption are filled in even after a failed
        // read, and is then passed on to the caller.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    showResults();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> JournalListController::apply(kit::JournalSearch wanted) {
    QPointer<JournalListController> self(this);
    if (!isBusy) {
        // The job is a local of this coroutine, so its captured search lives until runBusy has
        // finished. When the screen is already busy no read is started, and the results already
        // held are simply shown again.
        const std::function<QCoro::Task<void>()> job = [self, wanted] {
            return self ? self->firstPage(wanted) : done();
        };
        co_await runBusy(job);
    }
    if (self)
        showResults();
}

void JournalListController::reachedEnd() {
    if (wantsNextPage(items.size(), isBusy))
        loadNextPage();
}

QCoro::Task<void> JournalListController::nextPage(qint64 number) {
    QPointer<JournalListController> self(this);
    // Uses the search of the rows already loaded, so the new page continues the same list.
    S::JournalPage more = co_await books->journals(search, number);
    if (!self)
        co_return;
    takePage(items, std::move(more.items), number, more.totalCount);
}

QCoro::Task<void> JournalListController::loadNextPage() {
    QPointer<JournalListController> self(this);
    if (!isBusy) {
        const std::function<QCoro::Task<void>()> job = [self] {
            // The page number is worked out when the job runs, from the state at that moment.
            return self ? self->nextPage(self->nextPageNumber()) : done();
        };
        co_await runBusy(job);
    }
    if (self)
        showResults();
}

void JournalListController::showResults() {
    QList<Grid::Row> rows;
    rows.reserve(items.size());
    for (const S::JournalSummary &entry : std::as_const(items))
        rows.append(gridRow(entry));
    grid.rows = std::move(rows);
    grid.reload();
    count->setText(pagedCount(t, total, std::nullopt));
    searchText->setText(search.isEmpty()
                            ? t(u"journal.all")
                            : t(u"journal.found") + u"  "_s + searchParts().join(u"  \u00B7  "_s));
    if (onChange)
        onChange();
}

QStringList JournalListController::searchParts() const {
    QStringList parts;
    const auto part = [&](QStringView key, const QString &value) { parts.append(t(key) + u": "_s + value); };
    if (search.number)
        part(u"journal.number", QString::number(*search.number));
    // Month and year share one label: 3 and 2024 give 3/2024, and a year alone gives 2024. The
    // sheet fills in the year for a month, so a month alone can come only from a search made
    // elsewhere.
    if (search.month && search.year)
        part(u"journal.month", QString::number(*search.month) + u'/' + QString::number(*search.year));
    else if (search.month)
        part(u"journal.month", QString::number(*search.month));
    else if (search.year)
        part(u"journal.month", QString::number(*search.year));
    if (search.date)
        part(u"journal.date", search.date->shown());
    if (search.author)
        part(u"journal.author", search.author->name);
    if (search.total)
        part(u"journal.total", kit::Amount::show(*search.total));
    if (!search.text.isEmpty())
        part(u"journal.description", search.text);
    return parts;
}

void JournalListController::editSearch() {
    // One sheet at a time: a second press of the search key does nothing while one is open.
    if (presentsSheet(this))
        return;
    QPointer<JournalListController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    auto *sheet = new JournalSearchView(
        this, search, [held] { return authorsOf(held); },
        [self](std::optional<kit::JournalSearch> wanted) {
            if (self)
                self->searchDone(std::move(wanted));
        });
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    sheet->number->setFocus(Qt::OtherFocusReason);
    // Started after the sheet is open and not awaited, so the other fields can be filled in while
    // the authors are being read.
    sheet->fetchAuthors();
}

void JournalListController::searchDone(std::optional<kit::JournalSearch> wanted) {
    dismissAllSheets(QPointer<QWidget>(this));
    // No search means the sheet was cancelled: it is dismissed and the list stays as it was. An
    // empty search is different, and is applied to show everything.
    if (!wanted)
        return;
    applyAndFocus(std::move(*wanted));
}

QCoro::Task<void> JournalListController::applyAndFocus(kit::JournalSearch wanted) {
    QPointer<JournalListController> self(this);
    // The focus moves after the read, when the rows it lands on are in place, and only if the
    // screen still exists.
    co_await apply(std::move(wanted));
    if (self)
        focusGrid();
}

} // namespace ui
