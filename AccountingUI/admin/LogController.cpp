/*
 * Shows log entries with the field changes of the selected one, searched through a filter bar and
 * extended page by page. reload builds a filter from the fields and, only once an answer has come,
 * stores it and replaces the rows; loadOlder asks with the stored filter and the last entry
 * listed, and appends. Both hand their answer to showPage and then to learnFrom, which decides
 * whether a further page is worth asking for. Both also go through `loads` with a search number,
 * so an older page arriving after a newer search began is dropped.
 */
#include "AccountingUI/admin/LogController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/FittingGrid.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/PagedList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QList<Grid::Column> entryColumns() {
    return {{u"log.at"_s, {}, Grid::Kind::code, 185},     {u"log.user"_s, {}, Grid::Kind::text, 130},
            {u"log.action"_s, {}, Grid::Kind::text, 190}, {u"log.subject"_s, {}, Grid::Kind::text, 200},
            {u"log.reason"_s, {}, Grid::Kind::text, 150}, {u"log.device"_s, {}, Grid::Kind::text, 170},
            {u"log.address"_s, {}, Grid::Kind::code, 110}};
}

QList<Grid::Column> changeColumns() {
    return {{u"log.field"_s, {}, Grid::Kind::text, 180},
            {u"log.line"_s, {}, Grid::Kind::text, 90},
            {u"log.before"_s, {}, Grid::Kind::text, 320},
            {u"log.after"_s, {}, Grid::Kind::text, 320}};
}

// The first match wins: a day in ISO form, then a text under "logValue.", then one under
// "permission.", and at last the raw value, so an unknown value still shows. No value gives an
// empty cell.
QString shownValue(const std::optional<QString> &value) {
    if (!value)
        return {};
    if (const std::optional<kit::Day> day = kit::Day::fromIso(*value))
        return day->shown();
    kit::Texts &t = kit::Texts::shared();
    if (const std::optional<QString> text = t.find(u"logValue."_s + *value))
        return *text;
    if (const std::optional<QString> text = t.find(u"permission."_s + *value))
        return *text;
    return *value;
}

QString fieldText(const QString &field) {
    return kit::Texts::shared().find(u"field."_s + field).value_or(field);
}

} // namespace

// The fields start from the filter handed in, but nothing is fetched here; the first show does
// that.
LogController::LogController(std::shared_ptr<kit::CompanyBooks> openBooks, kit::LogFilter wanted,
                             QString subject, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), filter(std::move(wanted)),
      about(std::move(subject)), fromField(new DateField(filter.from)), toField(new DateField(filter.to)),
      textField(new QLineEdit), companyScope(new QPushButton), accessScope(new QPushButton),
      person(new QComboBox), verb(new QComboBox), count(new QLabel), grid(entryColumns()),
      changes(changeColumns()) {
    textField->setText(filter.text);
    textField->setPlaceholderText(t(u"log.search"));
    textField->setFixedWidth(260);
    // The keys of these three reach eventFilter, which must name the same fields.
    for (QLineEdit *field :
         {static_cast<QLineEdit *>(fromField), static_cast<QLineEdit *>(toField), textField})
        field->installEventFilter(this);
    companyScope->setText(t(u"log.company"));
    accessScope->setText(t(u"log.access"));
    auto *scopes = new QButtonGroup(this);
    for (QPushButton *button : {companyScope, accessScope}) {
        button->setCheckable(true);
        button->setAutoDefault(false);
        scopes->addButton(button);
    }
    (filter.isAccess ? accessScope : companyScope)->setChecked(true);
    // The choice of scope shows for an administrator only, and not when the log is narrowed to one
    // entity. The buttons exist either way, as the filter's scope is still marked on them.
    const bool showsScope = books->workspace().isAdmin && !filter.entityId;
    // A click on the button already checked is signalled too; scopeChanged ignores it.
    connect(scopes, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *button) { scopeChanged(button == accessScope); });
    fillVerbs();
    person->addItem(t(u"log.allUsers"));
    // `activated` comes from the user's choice alone, so fillVerbs and firstLoad can refill these
    // boxes without starting a search.
    connect(person, &QComboBox::activated, this, [this] { reload(); });
    connect(verb, &QComboBox::activated, this, [this] { reload(); });
    count->setTextFormat(Qt::PlainText);

    followListGrid(
        grid, this, [this] { openEntry(); }, [this] { endReached(); }, [this] { showChanges(); });
    // Where the view is short the entries and the changes give way alike, each keeping a few rows, so that
    // the list is never left one row; where it is tall the changes keep their height, the entries the rest.
    changes.scroll()->setMaximumHeight(190);
    changes.scroll()->setMinimumHeight(heightOfRows(changes.table(), 3));
    grid.scroll()->setMinimumHeight(heightOfRows(grid.table(), 4));

    auto *fromLabel = new QLabel(t(u"report.from"));
    auto *toLabel = new QLabel(t(u"report.to"));
    for (QLabel *label : {fromLabel, toLabel})
        label->setForegroundRole(QPalette::PlaceholderText);
    auto *scope = new QWidget;
    auto *scopeLine = new QHBoxLayout(scope);
    scopeLine->setContentsMargins(0, 0, 0, 0);
    scopeLine->setSpacing(0);
    scopeLine->addWidget(companyScope);
    scopeLine->addWidget(accessScope);
    // The filters on one line, the scope at its trailing end; in a view too narrow for them, the search
    // and the scope on a second line.
    auto *bar = new QWidget;
    auto *fitting = new FittingGrid(bar);
    QGridLayout *oneLine = fitting->addArrangement();
    QGridLayout *twoLines = fitting->addArrangement();
    const QList<QWidget *> filters{fromLabel, fromField, toLabel, toField, person, verb};
    // Inside this loop `grid` is one of the two layouts, not the member that lists the entries.
    for (QGridLayout *grid : {oneLine, twoLines}) {
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(6);
        for (int i = 0; i < filters.size(); ++i)
            fitting->put(grid, filters[i], 0, i);
    }
    fitting->put(oneLine, textField, 0, 6);
    fitting->put(oneLine, scope, 0, 8);
    // Column 7 holds nothing and takes the spare width, which pushes the scope in column 8 to the
    // trailing edge.
    oneLine->setColumnStretch(7, 1);
    fitting->put(twoLines, textField, 1, 0, 1, 4, Qt::AlignLeading);
    fitting->put(twoLines, scope, 1, 4, 1, 3, Qt::AlignTrailing);
    twoLines->setColumnStretch(6, 1);
    scope->setVisible(showsScope);
    layOutWithMessage(this, {bar, grid.scroll(), changes.scroll()}, message, {count});
}

QString LogController::screenTitle() const {
    return about.isEmpty() ? t(u"screen.log") : t(u"screen.log") + u" - "_s + about;
}

// The copy gets the filter of the rows listed, not what has been typed since, and fetches its own
// entries when first shown. With `paging` it also keeps the page size learnt and the end reached,
// so it need not find them out again.
ScreenController *LogController::freshCopy() {
    auto *copy = new LogController(books, filter, about);
    copy->paging = paging;
    return copy;
}

CommandList LogController::commands() {
    // A command may be asked or run after the screen is gone, so each function here tests `self`
    // before using it.
    QPointer<LogController> self(this);
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reloadAndFocus() : noWork(); };
    Command older{.id = u"older"_s, .icon = u"arrow.down.to.line"_s};
    // Offered as the count line claims older entries; a page shorter than the server's is known to send is
    // followed only by scrolling to its end, which learns the server's page.
    older.isEnabled = [self] { return self && !self->isBusy && self->moreKnown; };
    older.run = [self]() -> QCoro::Task<void> { return self ? self->loadOlder() : noWork(); };
    Command open{.id = u"openDocument"_s, .icon = u"doc.text"_s, .key = functionKey(12)};
    open.isEnabled = [self] {
        if (!self || self->isBusy)
            return false;
        const std::optional<S::AuditInfo> entry = self->selectedEntry();
        return entry && entry->entityType == u"journal" && self->books->can(u"journals.view"_s);
    };
    open.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openEntry();
        return noWork();
    };
    const auto files = [self] {
        return self && !self->isBusy && !self->filter.isAccess && !self->entries.isEmpty();
    };
    // A function rather than a copy of the filter: each call reads the filter as it then stands,
    // after any later search.
    const auto shown = [self] { return self ? self->filter : kit::LogFilter({}, {}, {}, {}, false); };
    const Command close = closeCommand(this);
    return {refresh,
            older,
            open,
            std::nullopt,
            logExcel(this, books, shown, files),
            logPreview(this, books, shown, files),
            logPrint(this, books, shown, files),
            std::nullopt,
            close};
}

void LogController::fillVerbs() {
    verb->clear();
    // This item carries no data, which reload reads as no verb chosen; the others carry the raw
    // verb beside the text shown.
    verb->addItem(t(u"log.allActions"));
    const QList<QString> &list = filter.isAccess ? kit::LogFilter::accessVerbs : kit::LogFilter::verbs;
    for (const QString &each : list) {
        verb->addItem(t.find(u"logVerb."_s + each).value_or(each), each);
        if (filter.verb == each)
            verb->setCurrentIndex(verb->count() - 1);
    }
}

void LogController::scopeChanged(bool access) {
    if (access == filter.isAccess)
        return;
    filter.isAccess = access;
    // Each scope has its own list of verbs, so a verb chosen in one is dropped before the box is
    // filled for the other.
    filter.verb.reset();
    fillVerbs();
    reload();
}

// The time is shown in the system's time zone, but through the C locale, so that the user's
// regional settings do not change its digits.
QString LogController::moment(const QDateTime &at) {
    return QLocale::c().toString(at.toTimeZone(QTimeZone::systemTimeZone()), u"dd/MM/yyyy HH:mm:ss"_s);
}

// Only the last part of a dotted action is looked up: "a.b.c" is searched as "logVerb.c" and shown
// as "c" when there is no such text. An action without parts is taken whole. The entity tries
// "logEntity.", then "documentType.", then its raw name.
QString LogController::actionText(const S::AuditInfo &entry) const {
    const QStringList parts = entry.action.split(u'.', Qt::SkipEmptyParts);
    const QString part = parts.isEmpty() ? entry.action : parts.last();
    const QString verbText = t.find(u"logVerb."_s + part).value_or(part);
    const QString entity =
        t.find(u"logEntity."_s + entry.entityType)
            .value_or(t.find(u"documentType."_s + entry.entityType).value_or(entry.entityType));
    return verbText + u" - "_s + entity;
}

Grid::Row LogController::changeRow(const S::LogChange &change) const {
    QString place;
    if (change.list)
        place = fieldText(*change.list) + u' ' + (change.line ? QString::number(*change.line) : QString());
    return {{fieldText(change.field), place, shownValue(change.before), shownValue(change.after)}};
}

Grid::Row LogController::entryRow(const S::AuditInfo &entry) const {
    return {{moment(entry.at), entry.userName, actionText(entry), entry.subject.value_or(QString()),
             entry.reason.value_or(QString()), entry.device.value_or(QString()),
             entry.address.value_or(QString())}};
}

// Entries and rows are filled in the same loop because selectedEntry takes row i of the grid for
// entries[i]; anything that reorders or drops one must do so with the other.
void LogController::showPage(const QList<S::AuditInfo> &page, bool appended) {
    if (!appended) {
        entries.clear();
        listed.clear();
    }
    QList<Grid::Row> rows;
    rows.reserve(page.size());
    // An entry already listed is skipped by its id: a page of 50 with 2 repeats adds 48 rows.
    for (const S::AuditInfo &entry : page)
        if (!listed.contains(entry.id)) {
            listed.insert(entry.id);
            entries.append(entry);
            rows.append(entryRow(entry));
        }
    if (appended) {
        // The rows shown stay as they are drawn; the page goes under them.
        if (!rows.isEmpty())
            grid.append(std::move(rows));
    } else {
        grid.rows = std::move(rows);
        grid.reload();
        if (!entries.isEmpty())
            grid.reveal(0);
    }
    showCount();
    showChanges();
}

// The row is checked against both lists, since showPage fills `entries` before the grid has its
// rows and a selection read in between must not run past either.
std::optional<S::AuditInfo> LogController::selectedEntry() const {
    const int row = grid.selectedRow();
    if (row < 0 || row >= entries.size() || row >= grid.rows.size())
        return std::nullopt;
    return entries[row];
}

// With no entry selected the changes are emptied, so those of an earlier entry do not stay on
// view.
void LogController::showChanges() {
    QList<Grid::Row> rows;
    if (const std::optional<S::AuditInfo> entry = selectedEntry())
        for (const S::LogChange &change : entry->changes)
            rows.append(changeRow(change));
    changes.rows = std::move(rows);
    changes.reload();
}

// True only when this search's rows were shown; focusAfter moves the focus on that answer alone.
QCoro::Task<bool> LogController::reload() {
    // Checked before a search number is taken, so a mistyped day leaves the rows, the filter and
    // any load under way as they were.
    if (!checkDays(*this, {fromField, toField}))
        co_return false;
    // Starting from the stored filter keeps what the bar has no field for, such as the scope and
    // the entity.
    kit::LogFilter wanted = filter;
    wanted.from = fromField->day();
    wanted.to = toField->day();
    wanted.text = kit::drafts::trimmedSpaces(textField->text());
    // Until the users have come, the box holds only its item for all users; reading it then would
    // lose a user set by the filter the screen was opened with.
    if (!users.isEmpty()) {
        const QVariant id = person->currentData();
        wanted.userId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
    }
    const QVariant chosenVerb = verb->currentData();
    wanted.verb = chosenVerb.isValid() ? std::optional<QString>(chosenVerb.toString()) : std::nullopt;

    // The newest search is the one shown: an answer to an earlier one is dropped when it comes.
    const quint64 mine = loads.newSearch();
    QPointer<LogController> self(this);
    // The request holds its own share of the books and a copy of the filter, so it does not depend
    // on the screen while it waits.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::function<QCoro::Task<kit::CompanyBooks::LogPage>()> ask = [open, wanted] {
        return open->log(wanted, std::nullopt);
    };
    // After a failure the entries shown keep their filter, so that older pages and files still match them.
    std::optional<kit::CompanyBooks::LogPage> page = co_await loads.answerTo(mine, std::move(ask));
    if (!self || !page)
        co_return false;
    // Stored before learnFrom runs, which compares it with the filter of the last log read to its
    // end.
    filter = std::move(wanted);
    showPage(page->entries, false);
    learnFrom(page->served, entries.size(), false);
    co_return true;
}

// `served` is the page size the answer reports, `fresh` the number of entries new to the list. Say
// the first page served 100: an older page of 100 with fresh entries sets the server's page to
// 100. If the next serves 40, it is shorter than 100, so the end is reached and recorded.
void LogController::learnFrom(qsizetype served, qsizetype fresh, bool older) {
    // A page followed by entries not listed yet was a whole page of the server's.
    if (older && fresh > 0)
        paging.serverPage = lastServed;
    const bool shorter =
        (paging.serverPage > 0 && served < paging.serverPage) || (older && served < lastServed);
    // The same newest entry and as many entries as the log read to its end: nothing came since.
    const bool sameEnd = !older && paging.ended && paging.ended->filter == filter && !entries.isEmpty() &&
                         entries.first().id == paging.ended->newest && entries.size() == paging.ended->count;
    // A page that brought nothing new cannot move the paging on, whatever the server answers next.
    mayHaveMore = fresh > 0 && !shorter && !sameEnd;
    // `mayHaveMore` permits a request, while `moreKnown` is the stronger claim behind the count
    // line and the Older command. A page below the documented size, with the server's own still
    // unknown, can leave the first true and the second false.
    moreKnown =
        mayHaveMore && (served >= documentedPage || (paging.serverPage > 0 && served >= paging.serverPage));
    if (!mayHaveMore && !entries.isEmpty())
        paging.ended = Paging::End{filter, entries.first().id, entries.size()};
    // Set last, because the tests above need the size of the page before this one.
    lastServed = served;
    // showPage has already written the count, but with the `moreKnown` of the previous page.
    showCount();
}

void LogController::showCount() {
    count->setText(
        t(moreKnown ? u"log.moreExist" : u"log.shown", {{u"count"_s, QString::number(entries.size())}}));
}

void LogController::endReached() {
    if (!mayHaveMore || isBusy)
        return;
    // While the server's page is not known, a list that fits its view asks for nothing by itself: a scroll
    // to its end or the Older command does.
    if (!moreKnown && grid.table()->verticalScrollBar()->maximum() <= 0)
        return;
    loadOlder();
}

QCoro::Task<void> LogController::loadOlder() {
    if (!mayHaveMore || entries.isEmpty() || isBusy)
        co_return;
    // The current number, not a new one: an older page belongs to the search on view, and a reload
    // begun meanwhile makes it void.
    const quint64 mine = loads.search();
    const S::AuditInfo last = entries.last();
    // Any entry listed may come again: entries of the last moment held when the log pages by moment, the
    // same page from a server that pages otherwise.
    QPointer<LogController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The filter, the last entry and the ids are copied into the request, as a reload may replace
    // the members while it runs.
    std::function<QCoro::Task<kit::CompanyBooks::LogPage>()> ask =
        [open, shown = filter, last, held = listed] { return open->log(shown, last, held); };
    std::optional<kit::CompanyBooks::LogPage> page = co_await loads.answerTo(mine, std::move(ask));
    if (!self || !page)
        co_return;
    // Taken before the page is added, so that the difference counts new entries only: 100 listed
    // and a page of 100 with 1 repeat give 99.
    const qsizetype before = entries.size();
    showPage(page->entries, true);
    learnFrom(page->served, entries.size() - before, true);
}

void LogController::openFrom(ScreenController *from, kit::LogFilter filter, QString about) {
    if (!from || !from->app)
        return;
    const std::shared_ptr<kit::CompanyBooks> open = from->app->openBooks();
    if (!open || !isAllowed(ScreenKind::log, *open))
        return;
    from->app->push(new LogController(open, std::move(filter), std::move(about)));
}

void LogController::openEntry() {
    const std::optional<S::AuditInfo> entry = selectedEntry();
    // The command's conditions are tested again because the grid calls this directly, without
    // asking the command.
    if (isBusy || !entry || entry->entityType != u"journal" || !books->can(u"journals.view"_s) || !app ||
        !app->openBooks())
        return;
    app->showDocument(u"journal"_s, entry->entityId);
}

QCoro::Task<void> LogController::reloadAndFocus() {
    return loads.focusAfter([this] { return reload(); });
}

// The entries come first and the users after them, so the log does not wait for the names. The
// screen may go during either wait, hence a test of `self` after each.
QCoro::Task<void> LogController::firstLoad() {
    QPointer<LogController> self(this);
    co_await reload();
    if (!self)
        co_return;
    QList<kit::CompanyBooks::LogUser> found;
    try {
        found = co_await books->logUsers();
    } catch (...) {
        // The log still reads without the list of users.
    }
    if (!self || found.isEmpty())
        co_return;
    // Once `users` is filled, reload takes the user from the box, so the filter's user is selected
    // again here.
    users.clear();
    person->clear();
    person->addItem(t(u"log.allUsers"));
    for (const kit::CompanyBooks::LogUser &user : found) {
        users.append({user.id, user.name});
        person->addItem(user.name, user.id);
        if (filter.userId == user.id)
            person->setCurrentIndex(person->count() - 1);
    }
}

void LogController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    // The task is not awaited: QCoro starts it at once and it runs on by itself, so firstLoad must
    // catch or report its own failures.
    loads.firstShown([this] { firstLoad(); });
}

bool LogController::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return ScreenController::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const QList<QWidget *> fields{fromField, toField, textField};
    auto *field = qobject_cast<QWidget *>(watched);
    // Return goes from the first day to the second, then to the text, and there starts the search,
    // after which the table takes the keys. Keys that filterBarKey declines go on to the field as
    // usual.
    if (fields.contains(field) && filterBarKey(*this, fields, field, key, [this] { reloadAndFocus(); }))
        return true;
    return ScreenController::eventFilter(watched, event);
}

} // namespace ui
