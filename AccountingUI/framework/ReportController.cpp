/*
 * Runs a report screen around one gate: readFilterBar checks the bar, copies it into `filter` and
 * hands a copy to the screen's own load. Refreshing, printing, the served files and Return in the
 * last field go through that gate, which refuses while a load is running. The statement of a row
 * starts from the same `filter`, with only its period replaced. The widgets exist from
 * construction, but buildView lays them out at the first show, so a screen can load before its bar
 * has been seen. Coroutines that touch the screen after an await hold a QPointer to it, because it
 * may be gone when they resume.
 */
#include "AccountingUI/framework/ReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/AccountPicker.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/StatementController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// A finished "no" for a screen that is gone, so that both branches of the conditional in `reread`
// are tasks of one type.
QCoro::Task<bool> refused() {
    co_return false;
}

QLabel *caption(const QString &key) {
    auto *label = new QLabel(kit::Texts::shared()(key));
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// The first item carries no data, which chosenString reads back as no filter; every later item
// carries its entry's id. With entries A and B and `selected` naming B, the count is 3 once B is
// added, so index 2 becomes current. An id found in no entry leaves the choice on the first item.
template <class Info>
void fillChoice(QComboBox *choice, const QList<Info> &entries, const std::optional<QString> &selected) {
    kit::Texts &t = kit::Texts::shared();
    choice->clear();
    choice->addItem(t(u"report.all"));
    for (const Info &entry : entries) {
        choice->addItem(entry.code + u" - "_s + t.name(entry.nameAr, entry.nameEn), entry.id);
        if (selected && *selected == entry.id)
            choice->setCurrentIndex(choice->count() - 1);
    }
}

// Qt reports the keypad's key as Key_Enter and the main one as Key_Return; the bar treats them
// alike.
bool isReturn(const QKeyEvent *key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// The date fields read the member `filter`, not `start`, which has been moved from by then. This
// relies on `filter` being declared before the widgets in the class, since members are initialised
// in the order of declaration.
ReportController::ReportController(std::shared_ptr<kit::CompanyBooks> openBooks, kit::ReportFilter start,
                                   QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), filter(std::move(start)),
      fromField(new DateField(filter.from)), toField(new DateField(filter.to)), branches(new QComboBox),
      centres(new QComboBox), inReporting(new QCheckBox) {
    // Parented now so that a screen that never shows its bar still owns them.
    for (QWidget *view :
         std::initializer_list<QWidget *>{fromField, toField, branches, centres, inReporting}) {
        // A child that is in no layout would otherwise appear in the screen's corner, over the
        // report, as soon as the screen is shown.
        view->setParent(this);
        view->hide();
    }
    fillChoice(branches, books->branches(), filter.branchId);
    fillChoice(centres, books->costCentres(), filter.costCentreId);
    // Brings the keys of both date fields to fieldKey. buildView installs the same filter again,
    // which in Qt moves it to the front and does not make it run twice.
    fromField->installEventFilter(this);
    toField->installEventFilter(this);
    // Without a reporting currency the brackets stay empty, but buildView then leaves the box out
    // of the bar.
    inReporting->setText(t(u"report.inReportingCurrency") + u" ("_s +
                         books->reportingCurrency().value_or(QString()) + u")"_s);
    inReporting->setChecked(filter.inReportingCurrency);
}

// The order counts: readFilterBar checks the fields in it and fieldKey steps through it.
QList<QLineEdit *> ReportController::inputFields() {
    if (!usesFromDate())
        return {toField};
    return {fromField, toField};
}

// The command is on only while the selected row has a key that is not empty. Whether that key
// names an account, and one that has a statement, is settled later in chooseSubAccount.
CommandList ReportController::moreCommands() {
    QPointer<ReportController> self(this);
    Command statement{.id = u"statement"_s, .icon = u"list.bullet.rectangle"_s, .key = functionKey(12)};
    statement.isEnabled = [self] { return self && self->selectedKey().has_value(); };
    statement.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->chooseSubAccount();
        return noWork();
    };
    return {std::nullopt, statement};
}

CommandList ReportController::commands() {
    QPointer<ReportController> self(this);
    // The screen is tested before isBusy is read, so a screen that is gone simply counts as
    // disabled.
    const auto idle = [self] { return self && !self->isBusy; };
    const auto exporting = [self] { return self && !self->isBusy && self->mayExport(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = idle;
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->refreshOnly() : noWork(); };
    Command search{.id = u"search"_s, .icon = u"magnifyingglass"_s, .key = functionKey(1)};
    // Not tied to isBusy: search itself neither reads the bar nor starts a load.
    search.isEnabled = alwaysEnabled;
    search.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->search();
        return noWork();
    };
    // Every file is made from the bar as it reads now: a wrong bar or a failed reload makes none.
    const FileStep reread = [self]() -> QCoro::Task<bool> {
        return self ? self->readFilterBar() : refused();
    };
    Command excel = servedExportCommand(
        this, {u"excel"_s, u"tablecells"_s, functionKey(7)}, exporting,
        [this] { return typedFile(S::ReportFormat::xlsx); }, reread);
    Command preview = servedPreviewCommand(
        this, {u"preview"_s, u"doc.text.magnifyingglass"_s, functionKey(8)}, exporting,
        [this] { return typedFile(S::ReportFormat::pdf); }, reread);
    Command print{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    print.isEnabled = exporting;
    print.run = [self]() -> QCoro::Task<void> { return self ? self->printReport() : noWork(); };
    const Command close = closeCommand(this);
    CommandList list{refresh, search, std::nullopt, excel, preview, print};
    // No separator is added before these, because the default moreCommands begins with its own.
    list.append(moreCommands());
    list.append(std::nullopt);
    list.append(close);
    return list;
}

// The copy's load is started and not awaited: a QCoro task runs at once and goes on when its task
// object is dropped. The caller therefore gets the copy while it may still be loading. A screen
// that never read its bar gives a copy that has not loaded either.
ScreenController *ReportController::freshCopy() {
    ReportController *copy = makeCopy();
    if (readOnce)
        copy->readFilterBar();
    return copy;
}

// Fits readFilterBar to the void task a command returns; whether the load succeeded changes
// nothing here.
QCoro::Task<void> ReportController::refreshOnly() {
    co_await readFilterBar();
}

// Reloads first, so that the paper is made from the filter the grid shows. A refused bar or a
// failed load prints nothing, and neither does a screen closed during the load, which `read` alone
// would not reveal.
QCoro::Task<void> ReportController::printReport() {
    QPointer<ReportController> self(this);
    const bool read = co_await readFilterBar();
    if (!read || !self)
        co_return;
    // A local, never a temporary of the await: g++ 12 destroys such a temporary twice.
    Produce paper = pdfOf([this] { return typedFile(S::ReportFormat::pdf); });
    co_await print(std::move(paper), false);
}

namespace {

// Takes the task by value so that the coroutine's own frame keeps it alive through the await. A
// format other than pdf and xlsx is labelled as csv.
QCoro::Task<kit::TypedFile> asFormat(QCoro::Task<QByteArray> bytes, S::ReportFormat format) {
    QByteArray read = co_await std::move(bytes);
    const QString type = format == S::ReportFormat::pdf ? u"application/pdf"_s
                         : format == S::ReportFormat::xlsx
                             ? u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s
                             : u"text/csv"_s;
    co_return kit::TypedFile{std::move(read), type};
}

} // namespace

// Not a coroutine itself: `file` is called right here, and only the wait for its bytes happens
// inside asFormat.
QCoro::Task<kit::TypedFile> ReportController::typedFile(S::ReportFormat format) {
    return asFormat(file(format), format);
}

// Nothing is written to `filter` until every check has passed, so a wrong field leaves the last
// good filter in place. The checks themselves can have an effect, since an account field commits
// its text even if a later field is then refused.
QCoro::Task<bool> ReportController::readFilterBar() {
    for (QLineEdit *field : inputFields()) {
        if (!checkFilterField(field)) {
            QApplication::beep();
            co_return false;
        }
    }
    const std::optional<kit::Day> from = fromField->day();
    const std::optional<kit::Day> to = toField->day();
    // Both days are required even on a screen that shows only the end date. There the loop above
    // skips fromField, so this is the test that catches an empty one.
    if (!from || !to) {
        QApplication::beep();
        co_return false;
    }
    // A load is running: the filter stays the one it loads, so that the files and the next reload never
    // work from values the grid does not show.
    if (isBusy)
        co_return false;
    // No await lies between the busy test and runBusy, so no other load can slip in while the
    // filter is being written.
    filter.from = *from;
    filter.to = *to;
    filter.branchId = chosenString(branches);
    filter.costCentreId = chosenString(centres);
    // The tick counts only where the box belongs to the bar. Otherwise the result is false, even
    // if the screen was opened with a filter that had it set.
    filter.inReportingCurrency =
        showsReportingCurrency() && books->reportingCurrency().has_value() && inReporting->isChecked();
    const kit::ReportFilter copy = filter;
    // Set before the await, because freshCopy also counts a load that has begun and not ended, or
    // that fails later.
    readOnce = true;
    std::function<QCoro::Task<void>()> job = [this, copy] { return load(copy); };
    QPointer<ReportController> self(this);
    grid().setBusy(true);
    // The screen may be destroyed while this waits. From here on only locals may be used until
    // `self` has been tested, and grid() belongs to the screen.
    const bool loaded = co_await runBusy(std::move(job));
    if (self)
        grid().setBusy(false);
    co_return loaded;
}

// Tries the field as an account, then as a day; a line edit of another kind passes unchecked.
// Passing either check also clears the message an earlier refusal left.
bool ReportController::checkFilterField(QLineEdit *field) {
    if (auto *account = qobject_cast<AccountField *>(field)) {
        try {
            account->commit();
        } catch (...) {
            // This error is put beside the field, so the screen's own message is cleared and an
            // older one does not stand next to it.
            refuseBeside(account, std::current_exception());
            clearMessage();
            return false;
        }
        clearMessage();
        return true;
    }
    if (auto *day = qobject_cast<DateField *>(field)) {
        if (!day->day()) {
            show(std::make_exception_ptr(kit::ServerError(u"client.dateInvalid"_s)));
            return false;
        }
        clearMessage();
    }
    return true;
}

// A row outside the list, such as -1 or one past its end, has no key, so rowKeys may be shorter
// than the grid.
std::optional<QString> ReportController::rowKey(int row) const {
    const QList<std::optional<QString>> keys = rowKeys();
    return row >= 0 && row < keys.size() ? keys[row] : std::nullopt;
}

// An empty key is treated like a missing one, so callers need to test only for nullopt.
std::optional<QString> ReportController::selectedKey() {
    const int row = grid().selectedRow();
    if (row < 0 || row >= grid().rows.size())
        return std::nullopt;
    std::optional<QString> key = rowKey(row);
    if (!key || key->isEmpty())
        return std::nullopt;
    return key;
}

void ReportController::search() {
    // One sheet at a time: asking again while the picker is open does nothing.
    if (presentsSheet(this))
        return;
    QList<S::AccountInfo> active;
    for (const S::AccountInfo &account : books->accounts())
        if (account.isActive)
            active.append(account);
    QPointer<ReportController> self(this);
    auto *picker = new AccountPicker(this, std::move(active), true);
    picker->done = [self](const std::optional<S::AccountInfo> &account) {
        if (self)
            self->selectAccountRow(account);
    };
    picker->open();
}

// Closes the picker whether or not an account was chosen, then reveals the first row keyed with
// its id. The loop ends at the shorter of keys and grid rows, so a key that has no row yet is
// never revealed.
void ReportController::selectAccountRow(const std::optional<S::AccountInfo> &account) {
    dismissAllSheets(QPointer<QWidget>(this));
    if (!account)
        return;
    const QList<std::optional<QString>> keys = rowKeys();
    for (qsizetype i = 0; i < keys.size() && i < grid().rows.size(); ++i) {
        // A row without a key differs from every id, so headings and totals are passed over here.
        if (keys[i] != account->id)
            continue;
        clearMessage();
        grid().reveal(int(i));
        grid().table()->setFocus(Qt::OtherFocusReason);
        return;
    }
    show(std::make_exception_ptr(kit::ServerError(u"client.notInReport"_s)));
}

// Refuses in three cases: no key, a key that is no account's id, and a group account. The first
// two only beep, while the group also gets a message.
void ReportController::chooseSubAccount() {
    const std::optional<QString> key = selectedKey();
    if (!key) {
        QApplication::beep();
        return;
    }
    std::optional<S::AccountInfo> account;
    for (const S::AccountInfo &each : books->accounts())
        if (!account && each.id == *key)
            account = each;
    if (!account) {
        QApplication::beep();
        return;
    }
    if (account->isGroup) {
        show(std::make_exception_ptr(kit::ServerError(u"client.chooseSubAccount"_s)));
        QApplication::beep();
        return;
    }
    clearMessage();
    if (presentsSheet(this))
        return;
    QPointer<ReportController> self(this);
    // The account and filter are copied when the sheet opens, so a reload behind it cannot change
    // which branch or cost centre the statement covers.
    const kit::ReportFilter kept = filter;
    const S::AccountInfo chosen = *account;
    auto *form = new PeriodForm(
        this, account->code + u' ' + t.name(account->nameAr, account->nameEn), filter.from, filter.to,
        [self, chosen, kept](std::optional<kit::Day> from, std::optional<kit::Day> to) {
            if (self)
                self->openStatement(chosen, kept, from, to);
        });
    form->open();
}

// Missing dates mean the sheet was cancelled. Otherwise only the period of `kept` is replaced: a
// report of January for branch B, answered with March, opens March for branch B.
void ReportController::openStatement(const S::AccountInfo &account, kit::ReportFilter kept,
                                     std::optional<kit::Day> from, std::optional<kit::Day> to) {
    dismissAllSheets(QPointer<QWidget>(this));
    if (!from || !to || !app)
        return;
    kept.from = *from;
    kept.to = *to;
    auto *statement = new StatementController(books, account, kept);
    app->push(statement);
    statement->refreshAndFocus();
}

// After a refusal the focus stays where it was, so that a wrong field can be corrected at once.
QCoro::Task<void> ReportController::refreshAndFocus() {
    QPointer<ReportController> self(this);
    const bool read = co_await readFilterBar();
    if (read && self)
        grid().table()->setFocus(Qt::OtherFocusReason);
}

// Returning true keeps the key from the field itself; whatever fieldKey does not use goes on to
// the base class.
bool ReportController::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress)
        if (auto *field = qobject_cast<QLineEdit *>(watched);
            field && fieldKey(field, static_cast<QKeyEvent *>(event)))
            return true;
    return ScreenController::eventFilter(watched, event);
}

bool ReportController::fieldKey(QLineEdit *field, QKeyEvent *key) {
    // An account field is offered the key before the bar acts on it.
    if (auto *account = qobject_cast<AccountField *>(field); account && account->doCommand(key->key()))
        return true;
    const QList<QLineEdit *> fields = inputFields();
    const qsizetype at = fields.indexOf(field);
    // A field outside the bar's order, such as fromField where only the end date is used, keeps
    // its normal keys.
    if (at < 0)
        return false;
    // Qt marks Enter on the keypad with this modifier, which would fail the NoModifier test below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool backtab =
        key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier);
    // With the fields from and to, Return in the first (0 + 1 < 2) moves to the second, and Return
    // in the second starts the load. The key is used up even when the check fails, since Qt would
    // otherwise let Tab leave the wrong field.
    if (!backtab && (isReturn(key) || key->key() == Qt::Key_Tab) && modifiers == Qt::NoModifier) {
        if (!checkFilterField(field)) {
            QApplication::beep();
        } else if (at + 1 < fields.size()) {
            fields[at + 1]->setFocus(Qt::TabFocusReason);
            fields[at + 1]->selectAll();
        } else {
            refreshAndFocus();
        }
        return true;
    }
    // In the first field there is nowhere to go back to, so the key is swallowed and the focus
    // stays.
    if (backtab) {
        if (checkFilterField(field) && at > 0) {
            fields[at - 1]->setFocus(Qt::BacktabFocusReason);
            fields[at - 1]->selectAll();
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        cancelOperation();
        return true;
    }
    return false;
}

// The view is built here and not in the constructor because buildView calls virtual functions such
// as filterViews and grid, which do not reach a derived class while the base is being constructed.
void ReportController::showEvent(QShowEvent *event) {
    buildView();
    ScreenController::showEvent(event);
}

void ReportController::buildView() {
    if (built)
        return;
    built = true;
    QList<QWidget *> standard;
    if (showsDateFields()) {
        if (usesFromDate())
            standard << caption(u"report.from"_s) << fromField << caption(u"report.to"_s);
        else
            standard << caption(u"report.upTo"_s);
        standard << toField;
    }
    if (showsBranches())
        standard << caption(u"journal.branch"_s) << branches;
    if (showsCostCentres() && !books->costCentres().isEmpty())
        standard << caption(u"journal.costCentre"_s) << centres;
    if (showsReportingCurrency() && books->reportingCurrency())
        standard << inReporting;
    QList<QWidget *> views;
    // The screen's own rows come above the standard one, and a row with nothing in it takes no
    // space.
    for (const QList<QWidget *> &row : {filterViews(), secondRowViews(), standard})
        if (!row.isEmpty())
            views.append(flowRow(row)); // short of room a row goes on in a second line
    // Undoes the hiding done in the constructor, but only for widgets that were placed; the rest
    // stay hidden children of the screen.
    for (QWidget *view : std::as_const(standard))
        view->show();
    // Input fields a screen adds take the bar's keys too.
    for (QLineEdit *field : inputFields())
        field->installEventFilter(this);
    // Filter rows wrapped to many lines at a narrow window would squeeze the table to a row: it keeps its
    // heading and a few rows, and the page scrolls.
    grid().scroll()->setMinimumHeight(heightOfRows(grid().table(), 5));
    // A refresh keeps the record chosen, not the row at its number.
    grid().recordKey = recordKeys();
    views.append(grid().scroll());
    // The totals at the trailing end, whole: short of room they go on under the message.
    message->setSizePolicy(QSizePolicy::Expanding, message->sizePolicy().verticalPolicy());
    QWidget *totals = flowRow(QList<QWidget *>{message} + totalsViews());
    flowToEnd(totals);
    views.append(totals);
    stack = makeFormStack(views);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(stack);
}

} // namespace ui
