/*
 * Fills a grid with posted lines and their totals, and turns the filter choices into the query
 * behind them. load() copies the choices into options, loadMovements() stores the answer in
 * movements and gives the grid that many empty rows, and lineText() then supplies the cells from
 * the stored answer. The closing use first reads the closed-until day, from which queryFilter()
 * cuts the period for the screen and the exported file alike. Changes to that day run under the
 * busy flag and reread the filter bar afterwards. The controller's coroutines check a QPointer
 * after a wait, since the screen may be gone by then.
 */
#include "AccountingUI/reports/MovementsController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/reports/RowAccounts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The strings serve twice: as the end of a "documentType." text key and as the data of the entry
// in the type box. Their order here is the order of the box, after its first entry.
const QStringList documentKinds = {u"journal"_s,         u"receiptVoucher"_s,    u"paymentVoucher"_s,
                                   u"chequeDeposit"_s,   u"chequeCollection"_s,  u"chequeReturn"_s,
                                   u"chequeEndorsement"_s, u"chequeStop"_s,      u"purchaseInvoice"_s,
                                   u"purchaseReturn"_s,  u"salesInvoice"_s,      u"salesReturn"_s};

// The order of these columns is tied to centreOrder and accountOrder in lineText(): ten with
// centres, seven without. A column moved here alone would show another field's text under its
// heading.
QList<Grid::Column> columns(bool centres) {
    using K = Grid::Kind;
    if (centres)
        return {{u"journal.date"_s, {}, K::code, 90},          {u"report.number"_s, {}, K::code, 70},
                {u"report.type"_s, {}, K::text, 120},          {u"journal.accountName"_s, {}, K::text, 220},
                {u"journal.debit"_s, {}, K::amount, 105},      {u"journal.credit"_s, {}, K::amount, 105},
                {u"journal.costCentre"_s, {}, K::text, 120},   {u"report.expensesColumn"_s, {}, K::amount, 100},
                {u"report.revenuesColumn"_s, {}, K::amount, 100}, {u"journal.description"_s, {}, K::text, 240}};
    return {{u"journal.debit"_s, {}, K::amount, 105}, {u"journal.credit"_s, {}, K::amount, 105},
            {u"journal.accountName"_s, {}, K::text, 220}, {u"report.type"_s, {}, K::text, 120},
            {u"journal.date"_s, {}, K::code, 90},      {u"report.number"_s, {}, K::code, 70},
            {u"journal.description"_s, {}, K::text, 240}};
}

// The order matters: loadMovements() matches the pairs by index with debit, credit, expense and
// revenue.
QList<TotalPair> totalPairs(bool centres, QObject *owner) {
    QList<TotalPair> pairs{makeTotalPair(u"journal.debit"_s, owner),
                           makeTotalPair(u"journal.credit"_s, owner)};
    if (centres)
        pairs << makeTotalPair(u"report.expensesColumn"_s, owner)
              << makeTotalPair(u"report.revenuesColumn"_s, owner);
    return pairs;
}

} // namespace

// The base reads given.accountId before given is moved into options, because bases are initialised
// first. totals and table read options.onlyCostCentres, so options must stay declared ahead of
// them in the class.
MovementsController::MovementsController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                         kit::MovementOptions given, kit::ReportFilter start,
                                         std::optional<QString> label, QWidget *parent)
    : AccountReportController(std::move(openBooks), given.accountId, std::move(start), parent),
      options(std::move(given)), type(new QComboBox(this)), order(new QComboBox(this)),
      state(new QComboBox(this)), until(new QLabel(this)), totals(totalPairs(options.onlyCostCentres, this)),
      table(columns(options.onlyCostCentres)), about(std::move(label)) {
    table.cellSource = [this](int row, int column) { return lineText(row, column); };
    // The entry for all documents carries no data, unlike the kinds that follow it.
    type->addItem(t(u"report.allDocuments"));
    for (const QString &kind : documentKinds) {
        type->addItem(t(u"documentType."_s + kind), kind);
        // count() - 1 is the entry just added: receiptVoucher, the second kind, sits at index 2
        // because index 0 is the entry for all documents.
        if (options.type == kind)
            type->setCurrentIndex(type->count() - 1);
    }
    // load() reads this box by index, so the entries must stay in the order date 0, number 1, type
    // 2.
    for (const char *each : {"date", "number", "type"})
        order->addItem(t(u"report.movementOrder."_s + QLatin1String(each)));
    order->setCurrentIndex(options.order == S::MovementOrder::number  ? 1
                           : options.order == S::MovementOrder::_type ? 2
                                                                      : 0);
    for (const QString &key : {u"movements.all"_s, u"movements.closed"_s, u"movements.open"_s})
        state->addItem(t(key));
    // An unset isClosed selects 0 (all), true selects 1 (closed) and false selects 2 (open);
    // load() maps the indexes back the same way.
    state->setCurrentIndex(!options.isClosed ? 0 : *options.isClosed ? 1 : 2);
    QFont bold = until->font();
    bold.setPointSize(13);
    bold.setBold(true);
    until->setFont(bold);
    keepLeftToRight(until);
    // These widgets are hidden, not dropped: load() still reads them, so the choices set above
    // keep feeding the options. filterViews() leaves them out of the bar, and a child widget in no
    // layout would otherwise show in the corner of its parent.
    if (options.documentId) {
        for (QWidget *unused : std::initializer_list<QWidget *>{accountField, accountField->nameLabel, type, order})
            unused->hide();
    }
    // secondRowViews() places these two in the closing use only, so elsewhere they must not show.
    if (!options.isClosing) {
        state->hide();
        until->hide();
    }
    wireGrid(table, this, [this](int row) { openLine(row); });
}

// With a period of 1 to 31 March closed until 10 March, the closed lines are asked for 1 to 10
// March and the open ones for 11 to 31 March. Outside the closing use, or with no state chosen,
// the period passes through untouched.
std::optional<kit::ReportFilter> MovementsController::queryFilter(const kit::ReportFilter &filter, bool isClosing,
                                                                  std::optional<bool> isClosed,
                                                                  const std::optional<kit::Day> &closedUntil) {
    if (!isClosing || !isClosed)
        return filter;
    // With no closed day every line counts as open, so the open state asks for the whole period.
    if (!closedUntil) {
        if (*isClosed)
            return std::nullopt; // nothing is closed
        return filter;
    }
    kit::ReportFilter narrowed = filter;
    if (*isClosed) {
        // The earlier day wins: a closed day after the end of the period must not stretch the
        // period.
        narrowed.to = std::min(filter.to, *closedUntil);
    } else {
        // Closed before the period begins, the whole period is open. Going on would widen it:
        // closed until 20 February with a start of 1 March would begin at 21 February.
        if (*closedUntil < filter.from)
            return filter;
        narrowed.from = closedUntil->addingDays(1);
        // The last day there is cannot be followed: nothing is open after it.
        if (narrowed.from == *closedUntil)
            return std::nullopt;
    }
    // The cut can leave nothing. Closed until 31 March, a period ending that day has no open part,
    // as it would start on 1 April; closed until 28 February, a period from 1 March has no closed
    // part.
    if (narrowed.to < narrowed.from)
        return std::nullopt;
    return narrowed;
}

// The first match wins: the entry of a document, then the closing use, then the choice between
// cost-centre and account movements.
QString MovementsController::screenTitle() const {
    if (about)
        return t(u"screen.documentEntry") + u": "_s + *about;
    if (options.isClosing)
        return t(u"map.5.05");
    return t(options.onlyCostCentres ? u"map.2.26.02" : u"map.5.04");
}

// options and filter carry what was last read, while the account and the boxes may have been
// changed since, so their present state is copied over as well. The answer and the closed day are
// not carried; the copy gets them by its own load.
ReportController *MovementsController::makeCopy() {
    auto *copy = new MovementsController(books, options, filter, about);
    copy->accountField->setAccount(accountField->account());
    copy->type->setCurrentIndex(type->currentIndex());
    copy->order->setCurrentIndex(order->currentIndex());
    copy->state->setCurrentIndex(state->currentIndex());
    return copy;
}

QList<QWidget *> MovementsController::filterViews() {
    if (options.documentId)
        return {};
    return {type, captionLabel(u"journal.account"_s), accountField, accountField->nameLabel,
            captionLabel(u"report.order"_s), order};
}

QList<QWidget *> MovementsController::secondRowViews() {
    if (!options.isClosing)
        return {};
    return {captionLabel(u"report.state"_s), state, captionLabel(u"movements.closedUntil"_s), until};
}

QList<QLineEdit *> MovementsController::inputFields() {
    if (options.documentId)
        return {};
    QList<QLineEdit *> fields{accountField};
    fields.append(ReportController::inputFields());
    return fields;
}

// One key per line, in line order, so that a key's index is its grid row.
QList<std::optional<QString>> MovementsController::rowKeys() const {
    QList<std::optional<QString>> keys;
    if (movements)
        for (const S::MovementLine &line : movements->lines)
            keys.append(line.accountId);
    return keys;
}

std::optional<QString> MovementsController::rowKey(int row) const {
    return movements ? rowAccount(movements->lines, row) : std::nullopt;
}

// The view points into the stored answer and must not be kept past the next load, which replaces
// it. std::as_const keeps the list from detaching, which would copy the lines.
QStringView MovementsController::rowRecord(int row) const {
    if (!movements || row < 0 || row >= movements->lines.size())
        return {};
    return std::as_const(movements->lines)[row].sourceId;
}

bool MovementsController::canClose() const {
    return !isBusy && books->can(u"fiscal.manage"_s);
}

// The closures hold a QPointer, not this, because a command may be asked about or run after the
// controller is gone.
CommandList MovementsController::moreCommands() {
    CommandList list = ReportController::moreCommands();
    if (!options.isClosing)
        return list;
    QPointer<MovementsController> self(this);
    Command close{.id = u"closeUntil"_s, .icon = u"lock"_s};
    close.isEnabled = [self] { return self && self->canClose(); };
    close.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->showCloseForm();
        // Opening the form is finished at once, so an empty task is returned to fit the signature
        // of run.
        return noWork();
    };
    Command open{.id = u"openAll"_s, .icon = u"lock.open"_s};
    // Opening everything also needs a closed day: with none there is nothing to reopen.
    open.isEnabled = [self] { return self && self->canClose() && self->closedUntil.has_value(); };
    open.run = [self]() -> QCoro::Task<void> { return self ? self->openAll() : noWork(); };
    list << std::nullopt << close << open;
    return list;
}

// The choices reach options here, so file() exports by the choices of the latest load and not by a
// box changed since.
QCoro::Task<void> MovementsController::load(kit::ReportFilter given) {
    options.type = chosenString(type);
    options.accountId = accountField->account() ? std::optional<QString>(accountField->account()->id) : std::nullopt;
    const int chosenOrder = order->currentIndex();
    options.order = chosenOrder == 1   ? S::MovementOrder::number
                    : chosenOrder == 2 ? S::MovementOrder::_type
                                       : S::MovementOrder::date;
    // Index 0 gives no value, which queryFilter() takes as no narrowing; it must stay distinct
    // from false, the open lines.
    options.isClosed = state->currentIndex() == 1   ? std::optional<bool>(true)
                       : state->currentIndex() == 2 ? std::optional<bool>(false)
                                                    : std::nullopt;
    return loadMovements(std::move(given));
}

QCoro::Task<void> MovementsController::loadMovements(kit::ReportFilter given) {
    QPointer<MovementsController> self(this);
    // The local pointer keeps the books alive through the waits, even if the controller that holds
    // them is deleted meanwhile.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The closed day is read anew on each load and before the query is built, because
    // queryFilter() depends on it.
    if (options.isClosing) {
        const std::optional<kit::Day> read = co_await open->closedUntil();
        if (!self)
            co_return;
        closedUntil = read;
        until->setText(read ? read->shown() : u"-"_s);
    }
    const std::optional<kit::ReportFilter> asked =
        queryFilter(given, options.isClosing, options.isClosed, closedUntil);
    // With no period left the server is not asked. The old answer, rows and totals are cleared, so
    // nothing from the previous choice stays on screen.
    if (!asked) {
        movements.reset();
        table.rows.clear();
        table.reload();
        for (const TotalPair &pair : std::as_const(totals))
            pair.value->clear();
        co_return;
    }
    // The copy lives in the coroutine's frame, so the request does not depend on options, which
    // can change or go away during the wait.
    const kit::MovementOptions sent = options;
    S::Movements answer = co_await open->movements(*asked, sent);
    if (!self)
        co_return;
    // The answer must be in place before the grid reloads, since lineText() reads the cells from
    // it.
    movements = std::move(answer);
    // Names are looked up once per load, in the language of that moment; lineText() then needs
    // just a hash lookup per cell.
    centres.clear();
    for (const S::CostCentreInfo &centre : books->costCentres())
        centres.insert(centre.id, t.name(centre.nameAr, centre.nameEn));
    reversalWords = t(u"report.reversal") + u' ';
    // The rows carry no texts: the grid asks for those it paints or reads.
    table.emptyRows(movements->lines.size());
    table.reload();
    const S::Movements &shown = *movements;
    const QStringList values{shown.debit, shown.credit, shown.expense, shown.revenue};
    // Without centres totals has two pairs, so the loop ends after debit and credit and the other
    // two values go unused.
    for (qsizetype i = 0; i < totals.size() && i < values.size(); ++i)
        totals[i].value->setText(shownAmount(values[i]));
}

// Gives an empty text for a missing answer or a row or column out of range. Otherwise the column
// is mapped to a field number, so that one switch serves both layouts.
QString MovementsController::lineText(qsizetype at, int column) const {
    if (!movements || at < 0 || at >= movements->lines.size())
        return {};
    const S::MovementLine &line = std::as_const(movements->lines)[at];
    // The cost-centre movements: date, number, type, account, debit, credit, centre, expense, revenue,
    // description; the account movements: debit, credit, account, type, date, number, description.
    static constexpr int centreOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Each entry is a field number in the order of centreOrder: column 0 gives 4, the debit, and
    // column 6 gives 9, the description. Centre, expense and revenue (6 to 8) do not occur in this
    // layout.
    static constexpr int accountOrder[] = {4, 5, 3, 2, 0, 1, 9};
    const bool centred = options.onlyCostCentres;
    // The limits 10 and 7 are the lengths of the two arrays and must change with them, or the
    // lookup below would read past the end.
    if (column < 0 || column >= (centred ? 10 : 7))
        return {};
    switch (centred ? centreOrder[column] : accountOrder[column]) {
    case 0:
        return shownDay(line.date);
    case 1:
        return line.sourceNumber;
    case 2:
        return t(u"documentType."_s + line.sourceType);
    case 3:
        return t.name(line.nameAr, line.nameEn);
    case 4:
        return amountCell(line.debit);
    case 5:
        return amountCell(line.credit);
    case 6:
        // An id that is not among the centres read at the last load gives an empty text.
        return line.costCentreId ? centres.value(*line.costCentreId) : QString();
    case 7:
        return amountCell(line.expense);
    case 8:
        return amountCell(line.revenue);
    // Field 9, the description, ends here. A reversal shows its prefix even when the line has no
    // description.
    default:
        return line.isReversal ? reversalWords + line.description.value_or(QString())
                               : line.description.value_or(QString());
    }
}

// The period is cut exactly as for the screen, with the closed day of the latest load. When
// nothing is left, an error is thrown in place of a file request.
QCoro::Task<QByteArray> MovementsController::file(S::ReportFormat format) {
    const std::optional<kit::ReportFilter> asked =
        queryFilter(filter, options.isClosing, options.isClosed, closedUntil);
    if (!asked)
        throw kit::ServerError(u"client.nothingToShow"_s);
    return books->movementsFile(*asked, options, format);
}

void MovementsController::openLine(int row) {
    if (!movements || row < 0 || row >= movements->lines.size() || !app)
        return;
    const S::MovementLine &line = movements->lines[row];
    app->showDocument(line.sourceType, line.sourceId);
}

// The closing use and a document's entry load by themselves on first show; the other uses wait for
// the user and aim the focus at the account field.
void MovementsController::showEvent(QShowEvent *event) {
    AccountReportController::showEvent(event);
    QPointer<MovementsController> self(this);
    if ((options.isClosing || options.documentId) && !movements && !isBusy) {
        // The zero timer lets the show event finish first. The answer is checked again when it
        // fires, because another load may have come in between.
        QTimer::singleShot(0, this, [self] {
            if (self && !self->movements)
                self->refreshAndFocus();
        });
        return;
    }
    if (!options.documentId)
        focusWhenIdle(this, accountField, [self] { return !self || self->movements.has_value(); });
}

void MovementsController::showCloseForm() {
    // canClose() is asked again here, because this method is public and can be called without the
    // command's own check.
    if (presentsSheet(this) || !canClose())
        return;
    QPointer<MovementsController> self(this);
    // The form proposes the current closed day, or the end of the period when nothing is closed.
    // It deletes itself when finished, so no pointer to it is kept.
    auto *form = new CloseUntilForm(
        this, closedUntil ? closedUntil : std::optional<kit::Day>(filter.to),
        [self](kit::Day day) -> QCoro::Task<void> { return self ? self->saveClosing(day) : noWork(); },
        [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> MovementsController::saveClosing(kit::Day day) {
    QPointer<MovementsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // Under the busy flag like every load, so no reload runs meanwhile; a failure the form shows, and stays.
    const std::function<QCoro::Task<void>()> job = [open, day] { return open->closeUntil(day); };
    co_await runBusyForSheet(job);
    if (!self)
        co_return;
    // A failure thrown by the job skips these last steps. After success the sheet goes first, then
    // the bar is reread so that the lines and the label follow the new day.
    dismissAllSheets(QPointer<QWidget>(this));
    co_await readFilterBar();
}

// Asks first, then clears the closed day by passing none. The controller is checked again because
// it may vanish while the question is open.
QCoro::Task<void> MovementsController::openAll() {
    QPointer<MovementsController> self(this);
    const bool sure = co_await confirmDestructive(this, t(u"movements.openQuestion"), t(u"action.openAll"));
    if (sure && self)
        co_await closeUntil(std::nullopt);
}

// The counterpart of saveClosing() without a sheet: runBusy() reports the outcome as a bool, and
// the bar is reread only if the job went through.
QCoro::Task<void> MovementsController::closeUntil(std::optional<kit::Day> day) {
    QPointer<MovementsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::function<QCoro::Task<void>()> job = [open, day] { return open->closeUntil(day); };
    const bool done = co_await runBusy(std::move(job));
    if (done && self)
        co_await readFilterBar();
}

// The confirm closure is handed to the base before dayField and saving exist, so the base must not
// call it during construction.
CloseUntilForm::CloseUntilForm(QWidget *parent, std::optional<kit::Day> day, Save save, std::function<void()> cancel)
    : FormSheet(parent, kit::Texts::shared()(u"action.closeUntil"), u"action.save"_s, 420,
                [this] { return confirm(); }, std::move(cancel)),
      dayField(new DateField(day)), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    auto *hint = new QLabel(t(u"movements.closeHint"));
    hint->setWordWrap(true);
    // By default QLabel guesses whether a text is markup; this shows the hint as written.
    hint->setTextFormat(Qt::PlainText);
    fields()->addRow(hint);
    fields()->addRow(t(u"report.upTo"), dayField);
    applyLayoutDirection(this);
    // The signal comes from within the dialog's own code, so deletion waits for the event loop.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

// An invalid day throws before anything is saved. Nothing may touch the form after the wait,
// because saveClosing() has dismissed the sheet by then.
QCoro::Task<void> CloseUntilForm::confirm() {
    const std::optional<kit::Day> day = dayField->day();
    if (!day)
        throw kit::ServerError(u"client.dateInvalid"_s);
    co_await saving(*day);
}

} // namespace ui
