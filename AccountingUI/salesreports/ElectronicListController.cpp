/*
 * Loads the period's electronic rows, shows each as a grid row at the same index and sums the
 * invoices among them. That shared index is what lets a grid selection be turned back into the
 * record to open or send. Changing the checkbox, refreshing, the first showing and a sent day
 * total all reload through readFilterBar(). Commands, callbacks and coroutines hold a guarded
 * pointer to the screen, because it can be closed while they wait. Most sending commands also
 * require isIdle(), so that a load and a batch don't overlap.
 */
#include "AccountingUI/salesreports/ElectronicListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/trade/Electronic.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/TradeTexts.h"
#include "AccountingUI/salesreports/DayTotalForm.h"
#include "AccountingUI/salesreports/TaxRegistrationController.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

ElectronicListController::ElectronicListController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                   bool onlyUnsent, kit::ReportFilter start, QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent), unsent(new QCheckBox),
      total(makeTotalPair(u"invoice.grandTotal"_s, this)), tax(makeTotalPair(u"invoice.tax"_s, this)),
      progress(new QLabel), table(listColumns()) {
    unsent->setText(t(u"electronic.onlyUnsent"));
    // Set before the toggled signal is connected, so the starting value does not trigger a reading
    // from inside the constructor.
    unsent->setChecked(onlyUnsent);
    progress->setTextFormat(Qt::PlainText);
    // The base class gets these views through filterViews() and totalsViews(); parenting them here
    // gives them an owner from the start.
    for (QWidget *view :
         std::initializer_list<QWidget *>{unsent, progress, total.label, total.value, tax.label, tax.value})
        view->setParent(this);
    QPointer<ElectronicListController> self(this);
    connect(unsent, &QCheckBox::toggled, this, [self] {
        if (self)
            self->readFilterBar();
    });
    table.onOpen = [self](int index) {
        if (self)
            self->openRow(index);
    };
    table.onSelect = [self] {
        if (self)
            self->changed();
    };
}

// The order must match the cells built in gridRow(), which are matched to these nine columns by
// position alone.
QList<Grid::Column> ElectronicListController::listColumns() {
    return {{u"journal.date"_s, {}, Grid::Kind::code, 95},
            {u"report.type"_s, {}, Grid::Kind::text, 110},
            {u"invoice.number"_s, {}, Grid::Kind::code, 70},
            {u"invoice.accountName"_s, {}, Grid::Kind::text, 190},
            {u"invoice.net"_s, {}, Grid::Kind::amount, 95},
            {u"invoice.tax"_s, {}, Grid::Kind::amount, 85},
            {u"invoice.grandTotal"_s, {}, Grid::Kind::amount, 100},
            {u"electronic.state"_s, {}, Grid::Kind::text, 110},
            {u"electronic.reason"_s, {}, Grid::Kind::text, 280}};
}

namespace {

// The list shows a sale as a sales invoice and every other kind as a sales return; its totals count a row
// as the list shows it.
bool shownAsReturn(const S::ElectronicRow &row) {
    return row.kind != S::InvoiceKind::sale;
}

} // namespace

// A row without an invoice id is a day total, and that is tested before the kind, which only
// decides between invoice and return. A date that cannot be read leaves its cell empty.
Grid::Row ElectronicListController::gridRow(const S::ElectronicRow &row) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(row.date);
    const QString type = !row.invoiceId       ? t(u"electronic.dayTotal")
                         : shownAsReturn(row) ? t(u"documentType.salesReturn")
                                              : t(u"documentType.salesInvoice");
    const auto amount = [](const QString &text) { return kit::Amount::show(kit::Amount::api(text)); };
    return {{day ? day->shown() : QString(), type, row.number ? QString::number(*row.number) : QString(),
             row.party.value_or(QString()), amount(row.net), amount(row.tax), amount(row.grandTotal),
             electronicStateName(row.electronic),
             row.electronic ? kit::electronicStateText(*row.electronic) : QString()},
            !row.invoiceId,
            0,
            std::nullopt};
}

// The member pointer lets one loop serve both the grand total and the tax. A sale of 115 and a
// return of 23 give 92; a day total is skipped, since it sums invoices instead of being one.
QString ElectronicListController::sum(QString S::ElectronicRow::*field) const {
    kit::Decimal sum;
    for (const S::ElectronicRow &row : rows) {
        if (!row.invoiceId)
            continue;
        const kit::Decimal value = kit::Amount::api(row.*field);
        sum += shownAsReturn(row) ? -value : value;
    }
    return kit::Amount::show(sum);
}

QString ElectronicListController::screenTitle() const {
    return t(u"map.2.29");
}

void ElectronicListController::changed() {
    if (onChange)
        onChange();
}

CommandList ElectronicListController::commands() {
    QPointer<ElectronicListController> self(this);
    // The permission is read once per command list and captured by value as right, so a changed
    // permission takes effect when commands() is called again.
    canSend = books->can(u"sales.manage"_s);
    const bool right = canSend;
    const auto idle = [self] { return self && self->isIdle(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = idle;
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->refreshList() : noWork(); };
    Command sendOne{.id = u"sendElectronic"_s, .icon = u"paperplane"_s, .key = functionKey(2)};
    sendOne.isEnabled = [self, right] {
        return right && self && self->isIdle() && self->selectedForSending().has_value();
    };
    sendOne.run = [self]() -> QCoro::Task<void> { return self ? self->sendSelected() : noWork(); };
    Command sendEvery{.id = u"sendAllElectronic"_s, .icon = u"paperplane.circle"_s};
    sendEvery.isEnabled = [self, right] {
        return right && self && self->isIdle() && !self->unsentRows().isEmpty();
    };
    sendEvery.run = [self]() -> QCoro::Task<void> { return self ? self->sendAll() : noWork(); };
    Command stop{.id = u"stopSending"_s, .icon = u"stop.circle"_s};
    // Enabled only during a batch, the reverse of the sending commands. Stopping just sets a flag
    // that send() reads before its next request, so the request already under way still finishes
    // and counts.
    stop.isEnabled = [self] { return self && self->isSending; };
    stop.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->stopSending();
        return noWork();
    };
    Command day{.id = u"sendDay"_s, .icon = u"calendar"_s};
    day.isEnabled = [self, right] { return right && self && self->isIdle(); };
    day.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->showDayTotal();
        return noWork();
    };
    Command registration{.id = u"taxRegistration"_s, .icon = u"person.text.rectangle"_s, .inToolbar = false};
    registration.isEnabled = alwaysEnabled;
    registration.run = [self]() -> QCoro::Task<void> {
        if (!self || !self->app)
            return noWork();
        // A registration screen that is already open is brought forward, and a new one is pushed
        // only when none is found.
        const auto isRegistration = [](const ScreenController *screen) {
            return qobject_cast<const TaxRegistrationController *>(screen) != nullptr;
        };
        if (!self->app->bringForward(isRegistration))
            self->app->push(new TaxRegistrationController(self->books));
        return noWork();
    };
    const Command close = closeCommand(this);
    return {refresh, std::nullopt, sendOne, sendEvery, stop, day, std::nullopt, registration, close};
}

ScreenController *ElectronicListController::freshCopy() {
    // The copy holds no rows and loads once it is shown.
    return makeCopy();
}

// Takes over the books, the checkbox and the filter but no rows; the empty list is what makes
// showEvent() load the copy.
ReportController *ElectronicListController::makeCopy() {
    return new ElectronicListController(books, unsent->isChecked(), filter);
}

QList<QWidget *> ElectronicListController::filterViews() {
    return {unsent};
}

QList<QWidget *> ElectronicListController::totalsViews() {
    return {progress, tax.label, tax.value, total.label, total.value};
}

QCoro::Task<void> ElectronicListController::load(kit::ReportFilter given) {
    return loadRows(std::move(given));
}

QCoro::Task<void> ElectronicListController::loadRows(kit::ReportFilter given) {
    QPointer<ElectronicListController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The checkbox is read before the request is awaited, so toggling it meanwhile does not alter
    // this request.
    const bool onlyUnsent = unsent->isChecked();
    QList<S::ElectronicRow> answer = co_await open->electronicInvoices(given.from, given.to, onlyUnsent);
    if (!self)
        co_return;
    // Reached only when the request succeeded; a failure leaves the previous rows standing.
    // Nothing is awaited from here on, so rows and table.rows are replaced together and an index
    // means the same record in both.
    rows = std::move(answer);
    QList<Grid::Row> shown;
    shown.reserve(rows.size());
    for (const S::ElectronicRow &row : std::as_const(rows))
        shown.append(gridRow(row));
    table.rows = std::move(shown);
    table.reload();
    total.value->setText(sum(&S::ElectronicRow::grandTotal));
    tax.value->setText(sum(&S::ElectronicRow::tax));
}

void ElectronicListController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    // Showing the screen again keeps a filled list as it is. A period without any rows is asked
    // for again at each showing.
    if (!rows.isEmpty())
        return;
    QPointer<ElectronicListController> self(this);
    // The zero timer puts the load off until control is back in the event loop, after the show
    // event has been handled.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->firstLoad();
    });
}

QCoro::Task<void> ElectronicListController::refreshList() {
    co_await readFilterBar();
}

QCoro::Task<void> ElectronicListController::firstLoad() {
    QPointer<ElectronicListController> self(this);
    const bool read = co_await readFilterBar();
    // The focus moves to the table only after a successful reading and while the window is still
    // visible. self is tested first because window() needs a living screen.
    if (read && self && window()->isVisible())
        table.table()->setFocus(Qt::OtherFocusReason);
}

// The index is checked against both lists, with a negative one meaning no selection. A row with no
// answer yet, a refused one and a day total can all be chosen.
std::optional<S::ElectronicRow> ElectronicListController::selectedForSending() const {
    const int row = table.selectedRow();
    if (row < 0 || row >= table.rows.size() || row >= rows.size())
        return std::nullopt;
    const S::ElectronicRow &chosen = rows[row];
    if (chosen.electronic && chosen.electronic->state == S::ElectronicState::sent)
        return std::nullopt;
    return chosen;
}

// An invoice whose answer has isTotal set is left out because send() would send it as its whole
// day's total: five such invoices would send the same day five times. Refused, waiting and
// unanswered invoices are taken again.
QList<S::ElectronicRow> ElectronicListController::unsentRows() const {
    QList<S::ElectronicRow> found;
    for (const S::ElectronicRow &row : rows)
        if (row.invoiceId && (!row.electronic || (row.electronic->state != S::ElectronicState::sent &&
                                                  !row.electronic->isTotal)))
            found.append(row);
    return found;
}

void ElectronicListController::openRow(int index) {
    if (index < 0 || index >= rows.size())
        return;
    // A day total has no invoice behind it, so opening its row does nothing.
    const std::optional<QString> id = rows[index].invoiceId;
    if (!id || !app || !app->openBooks())
        return;
    // The shell brings forward an invoice screen showing it in any tab, else loads it here.
    app->showDocument(rows[index].kind == S::InvoiceKind::sale ? u"salesInvoice"_s : u"salesReturn"_s, *id);
}

void ElectronicListController::showDayTotal() {
    // Keeps a second sheet from being opened over one that this screen already presents.
    if (presentsSheet(this))
        return;
    QPointer<ElectronicListController> self(this);
    // The form starts on the last day of the filter's period, or without a day when the period has
    // no end.
    auto *form = new DayTotalForm(this, books, filter.to, [self](std::optional<S::ElectronicView> answer) {
        if (self)
            self->dayTotalDone(std::move(answer));
    });
    form->open();
}

// Both cancelling and a finished sending arrive here, and the sheet is closed for either. Without
// an answer the list is not reloaded.
void ElectronicListController::dayTotalDone(std::optional<S::ElectronicView> answer) {
    dismissAllSheets(QPointer<QWidget>(this));
    if (!answer)
        return;
    // The task is started without being awaited, as this is a plain callback. The answer is passed
    // by value so that it lives in the coroutine's own frame after this function returns.
    afterDayTotal(std::move(*answer));
}

QCoro::Task<void> ElectronicListController::afterDayTotal(S::ElectronicView answer) {
    QPointer<ElectronicListController> self(this);
    // The list is reloaded whatever the state, before any message is shown. A refusal that names
    // no problem falls back to the general code for its state.
    co_await readFilterBar();
    if (!self)
        co_return;
    // A waiting answer is no refusal: the reloaded row shows its state. Only a refusal or no answer at all
    // is said on the message line.
    if (answer.state == S::ElectronicState::refused)
        show(std::make_exception_ptr(kit::ServerError(answer.problem.value_or(u"einvoice.refused"_s))));
    else if (answer.state == S::ElectronicState::unanswered)
        show(std::make_exception_ptr(kit::ServerError(answer.problem.value_or(u"einvoice.noAnswer"_s))));
}

} // namespace ui
