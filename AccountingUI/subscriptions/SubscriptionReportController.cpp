/*
 * Shows a server-made table for one of three report kinds and keeps its own filter controls in
 * place of the base class's dates and branches. Data flows from the controls through options() to
 * the books, and the reply becomes the grid's columns and rows and is kept in table. That stored
 * table also tells whether a first load is still due and links a clicked row to its document. The
 * subscriptions kind adds a file command and an import that rereads the list when it completes.
 */
#include "AccountingUI/subscriptions/SubscriptionReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Lookups.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The task is taken by value so that it lives in this coroutine's frame while it is awaited.
QCoro::Task<QByteArray> bytesOf(QCoro::Task<kit::TypedFile> file) {
    const kit::TypedFile served = co_await std::move(file);
    co_return served.bytes;
}

// Being a coroutine with its own shared pointer, it keeps the books alive until the import
// answers, even if the screen closes meanwhile.
QCoro::Task<S::ImportResult> sendSubscriptions(std::shared_ptr<kit::CompanyBooks> books, QByteArray bytes,
                                               bool checkOnly) {
    const S::ImportResult result = co_await books->importSubscriptions(std::move(bytes), checkOnly);
    co_return result;
}

// The screen may have been closed while the import ran; the null pointer then ends this without a
// load.
QCoro::Task<void> reread(QPointer<SubscriptionReportController> screen) {
    if (screen)
        co_await screen->readFilterBar();
}

// An id that is no longer among the accounts gives none, the same as no id, so the filter then
// covers all accounts.
std::optional<S::AccountInfo> accountOf(const kit::CompanyBooks &books, const std::optional<QString> &id) {
    if (id)
        for (const S::AccountInfo &account : books.accounts())
            if (account.id == *id)
                return account;
    return std::nullopt;
}

} // namespace

// The controls are filled from the given options, so passing another report's options() here
// reproduces its filter. The books must not be null, as the base and the account field read from
// them at once.
SubscriptionReportController::SubscriptionReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                           S::SubscriptionReport kind,
                                                           kit::SubscriptionOptions start, QWidget *parent)
    : ReportController(openBooks, openBooks->reportFilter(), parent), report(kind),
      accountField(new AccountField(openBooks->accounts(), false, this)),
      first(new DateField(start.from, this)), last(new DateField(start.to, this)), level(new QComboBox(this)),
      finished(new QCheckBox(this)) {
    accountField->nameLabel->setParent(this);
    accountField->setFixedWidth(130);
    accountField->nameLabel->setMaximumWidth(170);
    accountField->setPlaceholderText(t(u"report.all"));
    accountField->setAccount(accountOf(*books, start.accountId));
    QPointer<SubscriptionReportController> self(this);
    accountField->onPick = [self] {
        if (self)
            self->accountPicked();
    };
    connect(accountField, &QLineEdit::textEdited, accountField, &AccountField::suggest);
    // The entry for all levels carries no data, unlike the ones below it, which hold a wire name
    // for options() to read back.
    level->addItem(t(u"report.all"));
    for (S::RiderLevel each : api::allCases<S::RiderLevel>()) {
        const QString wire = api::wire(each);
        level->addItem(t(u"riderLevel."_s + wire), wire);
        // The item just added is the last one. The second level brings the count to 3 and so is
        // selected as index 2, after the entry for all at 0.
        if (start.level == each)
            level->setCurrentIndex(level->count() - 1);
    }
    finished->setText(t(u"subscription.showFinished"));
    finished->setChecked(start.showFinished);
    // activated and clicked are sent for the user's own actions, not for setCurrentIndex or
    // setChecked, so filling the controls above does not start a load.
    connect(level, &QComboBox::activated, this, [this] { readFilterBar(); });
    connect(finished, &QCheckBox::clicked, this, [this] { readFilterBar(); });
    shown.onOpen = [this](int row) { openRow(row); };
}

// Reads the controls as they stand at the call. An account or level that is not chosen stays
// absent and does not narrow the report.
kit::SubscriptionOptions SubscriptionReportController::options() const {
    kit::SubscriptionOptions read;
    read.from = first->day();
    read.to = last->day();
    if (accountField->account())
        read.accountId = accountField->account()->id;
    if (const std::optional<QString> chosen = chosenString(level))
        read.level = api::fromWire<S::RiderLevel>(*chosen);
    read.showFinished = finished->isChecked();
    return read;
}

// Kinds other than amount and text are shown as codes. The server's width is scaled by 8.4 with a
// floor of 80: a width of 5 gives 42 and becomes 80, while 20 gives 168.
QList<Grid::Column> SubscriptionReportController::columnsOf(const S::TableView &table) {
    QList<Grid::Column> columns;
    for (const S::TableColumn &column : table.columns)
        columns.append({column.title,
                        {},
                        column.kind == S::CellKind::amount ? Grid::Kind::amount
                        : column.kind == S::CellKind::text ? Grid::Kind::text
                                                           : Grid::Kind::code,
                        std::max(80.0, column.width * 8.4),
                        true});
    return columns;
}

// The totals go last, marked with true, and have no counterpart in table.rows. openRow relies on
// this: the grid's other rows have the same index as the server's.
QList<Grid::Row> SubscriptionReportController::rowsOf(const S::TableView &table) {
    QList<Grid::Row> rows;
    rows.reserve(table.rows.size() + 1);
    for (const S::TableRow &row : table.rows)
        rows.append(Grid::Row{shownCells(table.columns, row.cells), false});
    if (table.totals)
        rows.append(Grid::Row{shownCells(table.columns, *table.totals), true});
    return rows;
}

QString SubscriptionReportController::screenTitle() const {
    return t(u"subscriptionReport."_s + api::wire(report));
}

ReportController *SubscriptionReportController::makeCopy() {
    return new SubscriptionReportController(books, report, options());
}

// Loads at once if this screen already had a table. Otherwise the copy is left to load when it is
// first shown.
ScreenController *SubscriptionReportController::freshCopy() {
    auto *copy = new SubscriptionReportController(books, report, options());
    if (table)
        copy->readFilterBar();
    return copy;
}

QList<QWidget *> SubscriptionReportController::filterViews() {
    const bool agreements = report == S::SubscriptionReport::agreements;
    return {captionLabel(agreements ? u"agreement.account"_s : u"subscription.rider"_s), accountField,
            accountField->nameLabel};
}

QList<QWidget *> SubscriptionReportController::secondRowViews() {
    QList<QWidget *> views{captionLabel(u"report.from"_s), first, captionLabel(u"report.to"_s), last};
    if (report == S::SubscriptionReport::subscriptions) {
        views << captionLabel(u"subscription.level"_s) << level << finished;
    } else {
        // Both controls are children of the screen from the constructor on. Left out of the row
        // but not hidden, they would appear with it at no proper place.
        level->hide();
        finished->hide();
    }
    return views;
}

QList<QLineEdit *> SubscriptionReportController::inputFields() {
    return {accountField, first, last};
}

bool SubscriptionReportController::checkFilterField(QLineEdit *field) {
    // A day field left as its empty mask sets no bound.
    if (qobject_cast<DateField *>(field) && kit::Day::digits(field->text()).isEmpty())
        return true;
    return ReportController::checkFilterField(field);
}

// The base filter is ignored because this report has its own options. They are read before the
// await, so changes made to the controls meanwhile do not affect this request.
QCoro::Task<void> SubscriptionReportController::load(kit::ReportFilter) {
    QPointer<SubscriptionReportController> self(this);
    kit::SubscriptionOptions sent = options();
    S::TableView reply = co_await books->subscriptionReport(report, std::move(sent));
    // The screen can be destroyed during the await, so its members are not touched until this
    // check has passed.
    if (!self)
        co_return;
    // Columns and rows are both derived from the reply before it is moved into table, and the grid
    // is reloaded last, when all three agree.
    shown.setColumns(columnsOf(reply));
    shown.rows = rowsOf(reply);
    table = std::move(reply);
    shown.reload();
}

QCoro::Task<QByteArray> SubscriptionReportController::file(S::ReportFormat format) {
    return bytesOf(typedFile(format));
}

QCoro::Task<kit::TypedFile> SubscriptionReportController::typedFile(S::ReportFormat format) {
    return books->subscriptionReportFile(report, options(), format);
}

CommandList SubscriptionReportController::moreCommands() {
    if (report != S::SubscriptionReport::subscriptions)
        return {};
    QPointer<SubscriptionReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    CommandList list{std::nullopt};
    list.append(subscriptionsFile(this, open, [self] { return self && !self->isBusy; }));
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    import.isEnabled = [self] { return self && !self->isBusy && self->books->can(u"subscriptions.manage"_s);
};
import.run = [self]()->QCoro::Task<void> { return self ? self->importSubscriptions() : noWork();
}; // namespace ui
list.append(import);
return list;
}

void SubscriptionReportController::search() {
    accountField->setFocus(Qt::OtherFocusReason);
    accountField->selectAll();
}

// Both callbacks avoid a raw this: sending holds the books by shared pointer, and the reread holds
// the screen weakly.
QCoro::Task<void> SubscriptionReportController::importSubscriptions() {
    QPointer<SubscriptionReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    Send send = [open](QByteArray bytes, bool checkOnly) {
        return sendSubscriptions(open, std::move(bytes), checkOnly);
    };
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> { return reread(self); };
    co_await importFile(std::move(send), std::move(completed));
}

// The upper bound also filters out the totals: with 5 server rows the totals sit at grid index 5,
// which is not below 5. A row without a link does nothing.
void SubscriptionReportController::openRow(int row) {
    if (!table || row < 0 || row >= table->rows.size() || !app)
        return;
    const std::optional<S::RowLink> &link = table->rows[row].link;
    if (link)
        app->showDocument(link->_type, link->id);
}

// Picking an account does not load the report; it moves on to the first day. If commit throws, the
// message is shown and the focus is not moved.
void SubscriptionReportController::accountPicked() {
    try {
        accountField->commit();
    } catch (...) {
        show(std::current_exception());
        return;
    }
    clearMessage();
    first->setFocus(Qt::OtherFocusReason);
    first->selectAll();
}

QCoro::Task<void> SubscriptionReportController::firstLoad() {
    QPointer<SubscriptionReportController> self(this);
    const bool loaded = co_await readFilterBar();
    // The focus goes to the account after a successful load, and just if the screen still exists.
    if (loaded && self) {
        self->accountField->setFocus(Qt::OtherFocusReason);
        self->accountField->selectAll();
    }
}

// The zero timer lets the show event finish before loading. The conditions are tested again when
// it fires, because a load may have started or the screen may have gone in between. Once there is
// a table, showing the screen again does not reload it.
void SubscriptionReportController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    if (table || isBusy)
        return;
    QPointer<SubscriptionReportController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->table && !self->isBusy)
            self->firstLoad();
    });
}

// The suggestions popup is closed first, so it does not stay up when its screen is hidden.
void SubscriptionReportController::hideEvent(QHideEvent *event) {
    accountField->popup->hide();
    ReportController::hideEvent(event);
}

} // namespace ui
