/*
 * Shows one account's statement over the filter bar's period, and exports, previews or copies it.
 * The account typed or picked in the account field is checked by checkFilterField; load then asks
 * the books for the statement, and showStatement keeps the answer and fills the totals and the age
 * and cheque lines from it. Grid row 0 is the opening balance, so statement line n sits in grid
 * row n + 1, and each lookup by row subtracts one. Line rows hold no texts: the grid calls back
 * for them, so the kept statement has to match the number of rows in the table.
 */
#include "AccountingUI/framework/StatementController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Decimal.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/Layout.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The position of a column is its identity elsewhere: lineText switches on it, the length source
// and fitToContents use 2 and 6, the cost centre column is hidden as 8, and the opening row lists
// its nine cells in this order. Moving or inserting a column means changing all of those together.
QList<Grid::Column> statementColumns() {
    using K = Grid::Kind;
    QList<Grid::Column> columns{
        {u"journal.date"_s, {}, K::code, 95},         {u"report.number"_s, {}, K::code, 65},
        {u"report.reference"_s, {}, K::text, 80},     {u"report.type"_s, {}, K::text, 120},
        {u"journal.debit"_s, {}, K::amount, 115},     {u"journal.credit"_s, {}, K::amount, 115},
        {u"journal.description"_s, {}, K::text, 240}, {u"report.balance"_s, {}, K::amount, 120},
        {u"journal.costCentre"_s, {}, K::text, 110}};
    columns[0].isUniform = true; // days show at one length
    return columns;
}

// The magnitude, with its side unless zero.
QString balanceText(const kit::Decimal &value) {
    kit::Texts &t = kit::Texts::shared();
    if (value.isZero())
        return kit::Amount::show(value);
    // The sign turns into a word: -250 shows as 250 followed by the credit text, and 250 as 250
    // followed by the debit text. A zero has returned above, so it never gets a side.
    const bool isCredit = value.isNegative();
    const QString side = isCredit ? u"journal.credit"_s : u"journal.debit"_s;
    return kit::Amount::show(isCredit ? -value : value) + u' ' + t(side);
}

} // namespace

StatementController::StatementController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                         std::optional<S::AccountInfo> account, kit::ReportFilter start,
                                         QWidget *parent)
    : ReportController(openBooks, std::move(start), parent),
      accountField(new AccountField(openBooks->accounts())),
      debit(makeTotalPair(u"report.totalDebit"_s, this)),
      credit(makeTotalPair(u"report.totalCredit"_s, this)),
      period(makeTotalPair(u"report.periodBalance"_s, this)),
      closing(makeTotalPair(u"report.closing"_s, this)), withAges(new QCheckBox(this)),
      ageLine(new QWidget(this)), table(statementColumns()) {
    accountField->setParent(this);
    accountField->nameLabel->setParent(this);
    accountField->hint = t(u"report.accountHint");
    accountField->setFixedSize(170, 24);
    // Beside the field in a bar row: a width of its own rather than the space nobody takes.
    accountField->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    accountField->nameLabel->setMinimumWidth(220);
    accountField->setAccount(account);
    accountField->installEventFilter(this);
    // The callbacks given to the field and the grid hold a guarded pointer, so one that runs after
    // this screen is destroyed does nothing.
    QPointer<StatementController> self(this);
    accountField->onPick = [self] {
        if (self)
            self->accountEntered();
    };
    connect(accountField, &QLineEdit::textEdited, accountField, &AccountField::suggest);
    table.onOpen = [self](int row) {
        if (self)
            self->openLine(row);
    };
    // For the opening row this passes -1, which lineText answers with an empty text; that row
    // carries its own cells instead.
    table.cellSource = [this](int row, int column) { return lineText(row - 1, column); };
    // Gives the length of a text without building it, for the two columns that are fitted to their
    // contents. The sum for column 6 has to follow what lineText joins: with reversal words of 9
    // characters and a description of 20, a reversed line counts 29.
    table.lengthSource = [this](int row, int column) -> qsizetype {
        const S::StatementLine &line = std::as_const(statement->lines)[row - 1];
        if (column == 2)
            return line.reference ? line.reference->size() : 0;
        if (column == 6)
            return (line.isReversal ? reversalWords.size() : 0) +
                   (line.description ? line.description->size() : 0);
        return 0;
    };
    // The column is hidden rather than left out, so the other column numbers stay the same for a
    // company without cost centres.
    if (books->costCentres().isEmpty())
        table.table()->setColumnHidden(8, true);
    withAges->setText(t(u"report.withAges"));
    withAges->setChecked(true);
    auto *ageRows = new QVBoxLayout(ageLine);
    ageRows->setContentsMargins(0, 0, 0, 0);
    ageRows->setSpacing(4);
    // Hidden until showAgeLines has something to put in it, so an empty strip takes no space under
    // the table.
    ageLine->hide();
}

// Without an account there is no statement to reopen, so no place is given. The dates are those of
// the current filter, in ISO form.
std::optional<Place> StatementController::place() const {
    const std::optional<S::AccountInfo> &account = accountField->account();
    if (!account)
        return std::nullopt;
    return Place{.type = u"statement"_s, .id = account->id, .from = filter.from.iso(), .to = filter.to.iso()};
}

void StatementController::search() {
    QPointer<StatementController> self(this);
    // None picked: the field has the keys back as the user left it (keysComeBackAfterModals).
    pickAccount(this, accountField, [self](bool picked) {
        if (!self || !picked)
            return;
        // Tells the owner that the title has changed before the focus moves on to the first day of
        // the period, whose text is selected so that typing replaces it.
        if (self->onChange)
            self->onChange();
        self->fromField->setFocus(Qt::OtherFocusReason);
        self->fromField->selectAll();
    });
}

void StatementController::showEvent(QShowEvent *event) {
    // Read before the base class handles the event, because the age strip has to be inserted just
    // once, on the first show; asked afterwards, the answer could already have changed.
    const bool first = !isViewBuilt();
    ReportController::showEvent(event);
    if (first)
        if (auto *column = qobject_cast<QBoxLayout *>(formStack()->layout()))
            column->insertWidget(column->count() - 1, ageLine); // right under the table
    QPointer<StatementController> self(this);
    // The condition holds once the screen is gone or a statement is shown; in the second case the
    // account field no longer needs the keys.
    focusWhenIdle(this, accountField, [self] { return !self || self->statement.has_value(); });
}

bool StatementController::eventFilter(QObject *watched, QEvent *event) {
    // Leaving the account by a click checks it as Tab does; the keys are checked by the bar.
    if (watched == accountField && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
        checkFilterField(accountField);
    return ReportController::eventFilter(watched, event);
}

void StatementController::hideEvent(QHideEvent *event) {
    // The popup of suggestions is hidden along with the screen, so it does not stay up over
    // whatever is shown next.
    accountField->popup->hide();
    ReportController::hideEvent(event);
}

QString StatementController::screenTitle() const {
    const std::optional<S::AccountInfo> &account = accountField->account();
    QString title = t(u"report.accountStatement");
    if (account)
        title += u' ' + account->code + u' ' + t.name(account->nameAr, account->nameEn);
    return title;
}

QList<QWidget *> StatementController::filterViews() {
    auto *caption = new QLabel(t(u"journal.account"));
    caption->setForegroundRole(QPalette::PlaceholderText);
    return {caption, accountField, accountField->nameLabel, withAges};
}

QList<QLineEdit *> StatementController::inputFields() {
    return {accountField, fromField, toField};
}

// An export is of one account's statement, so it is refused until the field holds an account; the
// command for the statement with items asks this too.
bool StatementController::mayExport() const {
    return accountField->account().has_value();
}

// The base class does the checking for every field. The account field differs only in what follows
// a pass: onChange runs, since screenTitle is built from the account.
bool StatementController::checkFilterField(QLineEdit *field) {
    if (field != accountField)
        return ReportController::checkFilterField(field);
    const bool passed = ReportController::checkFilterField(field);
    // The title names the account now.
    if (passed && onChange)
        onChange();
    return passed;
}

// The copy starts from the same account and filter, but its constructor ticks the ages box, so the
// state of the box is carried over separately.
ReportController *StatementController::makeCopy() {
    auto *copy = new StatementController(books, accountField->account(), filter);
    copy->withAges->setChecked(withAges->isChecked());
    return copy;
}

// This is a plain function that returns a task, not a coroutine, so a missing account throws at
// the call itself, before any request is made.
QCoro::Task<void> StatementController::load(kit::ReportFilter loaded) {
    const std::optional<S::AccountInfo> &account = accountField->account();
    if (!account)
        throw kit::ServerError(u"client.chooseAccount"_s);
    return loadStatement(account->id, std::move(loaded));
}

// The account id and the filter are taken by value, so they stay valid across the await and the
// statement is shown for the period it was asked for, even if the bar's filter has changed
// meanwhile. The local pointer keeps the books alive until the answer arrives, and the answer is
// dropped when the screen has gone.
QCoro::Task<void> StatementController::loadStatement(QString accountId, kit::ReportFilter loaded) {
    QPointer<StatementController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::AccountStatement answer = co_await open->statement(std::move(accountId), loaded);
    if (self)
        showStatement(std::move(answer), loaded);
}

void StatementController::showStatement(S::AccountStatement answer, const kit::ReportFilter &shown) {
    // Stored before the table is touched: the callbacks that supply the cells read from it, and
    // they may be called as soon as the grid reloads. The cost centre names and the reversal words
    // below are set first for the same reason.
    statement = std::move(answer);
    centreNames.clear();
    for (const S::CostCentreInfo &centre : books->costCentres())
        centreNames.insert(centre.id, t.name(centre.nameAr, centre.nameEn));
    reversalWords = t(u"report.reversal") + u' ';
    // The opening row carries its texts; a line's are made when the grid paints or reads them.
    table.emptyRows(statement->lines.size() + 1);
    // The opening balance is dated the day before the period: a statement from 1 May shows it at
    // 30 April. The list has one entry for each of the nine columns, with the balance in column 7.
    table.rows[0] = {{shown.from.addingDays(-1).shown(),
                      {},
                      {},
                      t(u"report.opening"),
                      {},
                      {},
                      {},
                      shownAmount(statement->openingBalance),
                      {}},
                     true};
    table.reload();
    // References and descriptions of ordinary length show whole; a longer one is cut, whole in its tooltip.
    table.fitToContents({{2, 160}, {6, 400}});
    const S::AccountStatement &loaded = *statement;
    debit.value->setText(shownAmount(loaded.totalDebit));
    credit.value->setText(shownAmount(loaded.totalCredit));
    // Debit less credit, so a period with 500 debit and 800 credit comes to -300 and shows as 300
    // on the credit side. The closing balance comes from the answer instead, as it also includes
    // what was there before the period.
    period.value->setText(
        balanceText(kit::Amount::api(loaded.totalDebit) - kit::Amount::api(loaded.totalCredit)));
    closing.value->setText(balanceText(kit::Amount::api(loaded.closingBalance)));
    showAgeLines(ageLines(loaded, withAges->isChecked()));
}

void StatementController::showAgeLines(const QList<QStringList> &lines) {
    // Each band whole where it is read: a line longer than the tab goes on at a band's start.
    for (QWidget *row : ageLine->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete row;
    // The previous rows were deleted above, their labels with them, so showing another statement
    // replaces the lines instead of adding to them. Each list becomes one row, and each of its
    // texts a label.
    for (const QStringList &bands : lines) {
        QList<QWidget *> views;
        for (const QString &band : bands) {
            auto *label = new QLabel(band);
            label->setTextFormat(Qt::PlainText);
            views.append(label);
        }
        QWidget *row = flowRow(views);
        row->layout()->setSpacing(16);
        ageLine->layout()->addWidget(row);
    }
    applyLayoutDirection(ageLine);
    ageLine->setVisible(!lines.isEmpty());
}

QList<QStringList> StatementController::ageLines(const S::AccountStatement &loaded, bool withAges) {
    kit::Texts &t = kit::Texts::shared();
    QList<QStringList> lines;
    // Ages are given only when asked for, when the answer has them and when the closing balance is
    // not zero, as a settled account has nothing to spread over ages.
    if (withAges && loaded.ages && !kit::Amount::api(loaded.closingBalance).isZero()) {
        QStringList ages{t(u"report.ages") + u':'};
        // Text keys count from one: the first amount takes report.age1. Three amounts give four
        // bands, the caption being the first.
        for (qsizetype i = 0; i < loaded.ages->size(); ++i)
            ages.append(t(u"report.age"_s + QString::number(i + 1)) + u": "_s + shownAmount(loaded.ages->at(i)));
        lines.append(ages);
    }
    // The cheque totals do not depend on the ages switch; they appear whenever the answer holds
    // them, zero amounts included.
    if (loaded.cheques) {
        const S::ChequeTotals &c = *loaded.cheques;
        QStringList totals;
        for (const auto &[key, amount] : std::initializer_list<std::pair<QString, QString>>{
                 {u"all"_s, c.all},
                 {u"collected"_s, c.collected},
                 {u"notCollected"_s, c.notCollected},
                 {u"returned"_s, c.returned},
                 {u"stopped"_s, c.stopped}})
            totals.append(t(u"report.cheques."_s + key) + u": "_s + shownAmount(amount));
        lines.append(totals);
    }
    return lines;
}

QCoro::Task<QByteArray> StatementController::file(S::ReportFormat format) {
    const std::optional<S::AccountInfo> &account = accountField->account();
    // The false asks for the statement without its items; previewWithItems makes the same request
    // with true, and only as a PDF.
    return books->statementFile(account ? account->id : QString(), filter, withAges->isChecked(), false,
                                format);
}

CommandList StatementController::moreCommands() {
    QPointer<StatementController> self(this);
    Command items{.id = u"statementWithItems"_s, .icon = u"list.bullet.indent"_s};
    items.isEnabled = [self] { return self && !self->isBusy && self->mayExport(); };
    items.run = [self]() -> QCoro::Task<void> { return self ? self->previewWithItems() : noWork(); };
    return {std::nullopt, items};
}

QCoro::Task<void> StatementController::previewWithItems() {
    QPointer<StatementController> self(this);
    // The bar is read first so that the file is made from what the user has typed. The screen may
    // close during that wait, so it is tested before the account field is touched.
    const bool read = co_await readFilterBar();
    if (!read || !self || !accountField->account())
        co_return;
    co_await preview([this] {
        return books->statementFile(accountField->account() ? accountField->account()->id : QString(), filter,
                                    withAges->isChecked(), true, S::ReportFormat::pdf);
    });
}

QList<QWidget *> StatementController::makeTotalViews() const {
    return totalViews({debit, credit, period, closing});
}

void StatementController::accountEntered() {
    if (!checkFilterField(accountField))
        return;
    fromField->setFocus(Qt::OtherFocusReason);
    fromField->selectAll();
}

QString StatementController::lineText(qsizetype at, int column) const {
    // Covers the time before any statement is loaded, the -1 that stands for the opening row, and
    // a row past the end.
    if (!statement || at < 0 || at >= statement->lines.size())
        return {};
    const S::StatementLine &line = std::as_const(statement->lines)[at];
    switch (column) {
    case 0:
        return shownDay(line.date);
    case 1:
        return line.sourceNumber;
    case 2:
        return line.reference.value_or(QString());
    case 3:
        return t(u"documentType."_s + line.sourceType);
    case 4:
        return amountCell(line.debit);
    case 5:
        return amountCell(line.credit);
    case 6:
        return line.isReversal ? reversalWords + line.description.value_or(QString())
                               : line.description.value_or(QString());
    case 7:
        return shownAmount(line.balance);
    case 8:
        // A line without a cost centre, or with one the books do not list, gives an empty cell.
        return line.costCentreId ? centreNames.value(*line.costCentreId) : QString();
    default:
        return {};
    }
}

QStringView StatementController::rowRecord(int row) const {
    if (row < 1 || !statement || row - 1 >= statement->lines.size())
        return {};
    // The result is a view into the kept statement, not a copy, so it must not be held past the
    // next showStatement. Reading through as_const keeps the list from detaching and copying its
    // data.
    return std::as_const(statement->lines)[row - 1].sourceId;
}

void StatementController::openLine(int row) {
    // The opening row has no document, and a row may be opened before a statement is there, so
    // both return before a line is read.
    if (row < 1 || !statement || row - 1 >= statement->lines.size() || !app)
        return;
    const S::StatementLine &line = statement->lines[row - 1];
    app->showDocument(line.sourceType, line.sourceId);
}

} // namespace ui
