/*
 * Collects the level, zero, opening and under-account choices, asks the books for a trial balance
 * with them and shows the answer in an eight-column grid. load copies the widgets into options and
 * passes the filter and options to loadTrial, which waits for the answer and gives it to
 * showTrial. showTrial keeps the answer in trial, and the grid's callbacks then read texts,
 * strength, level and text lengths from it on demand. Column positions are shared by columns,
 * amountOf, rowText and the hiding of the opening columns, so these must change together.
 */
#include "AccountingUI/reports/TrialBalanceController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/GridWiring.h"

#include <QCheckBox>
#include <QComboBox>

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QList<Grid::Column> columns() {
    using K = Grid::Kind;
    return {{u"journal.account"_s, {}, K::code, 110},
            {u"journal.accountName"_s, {}, K::text, 260},
            {u"report.opening"_s, u"journal.debit"_s, K::amount, 115},
            {u"report.opening"_s, u"journal.credit"_s, K::amount, 115},
            {u"report.movement"_s, u"journal.debit"_s, K::amount, 115},
            {u"report.movement"_s, u"journal.credit"_s, K::amount, 115},
            {u"report.closing"_s, u"journal.debit"_s, K::amount, 115},
            {u"report.closing"_s, u"journal.credit"_s, K::amount, 115}};
}

// The amount of an account row under an amount column.
const QString *amountOf(const S::TrialBalanceRow &account, int column) {
    // Same order as grid columns 2 to 7: column 4 gives index 2, the movement debit.
    const QString *const amounts[] = {&account.openingDebit, &account.openingCredit, &account.debit,
                                      &account.credit,       &account.closingDebit,  &account.closingCredit};
    return amounts[std::clamp(column, 2, 7) - 2];
}

} // namespace

TrialBalanceController::TrialBalanceController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               kit::ReportFilter start, kit::TrialBalanceOptions given,
                                               QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent), options(std::move(given)),
      level(new QComboBox(this)), showZero(new QCheckBox(t(u"report.showZero"), this)),
      hideZeroClosing(new QCheckBox(t(u"report.hideZeroClosing"), this)),
      hideOpening(new QCheckBox(t(u"report.hideOpening"), this)), table(fittedHeadings(columns())) {
    for (int each = 1; each <= 8; ++each)
        level->addItem(QString::number(each));
    // The box's index is one less than the level: level 3 selects index 2, and a stored 12 is held
    // to 8, index 7.
    level->setCurrentIndex(int(std::clamp<qint64>(options.level, 1, 8) - 1));
    showZero->setChecked(options.showZero);
    hideZeroClosing->setChecked(options.hideZeroClosing);
    hideOpening->setChecked(options.hideOpening);
    wireGrid(table, this, [this](int) { chooseSubAccount(); });
    table.cellSource = [this](int row, int column) { return rowText(row, column); };
    table.strongSource = [this](int row) { return std::as_const(trial->rows)[row].isGroup; };
    // Level 1 sits at depth 0 and level 3 at depth 2; the lower bound keeps a level of 0 from
    // giving -1.
    table.levelSource = [this](int row) { return std::max(0, std::as_const(trial->rows)[row].level - 1); };
    // The raw texts' lengths rank a column's texts as the shown ones would.
    table.lengthSource = [this](int row, int column) -> qsizetype {
        const S::TrialBalanceRow &account = std::as_const(trial->rows)[row];
        switch (column) {
        case 0:
            return account.code.size();
        case 1:
            // Measures the name in the language noted by showTrial, and the Arabic one when an
            // account has no English name.
            return namesInEnglish && account.nameEn ? account.nameEn->size() : account.nameAr.size();
        default:
            return amountOf(account, column)->size();
        }
    };
}

// Built on the first request, whichever of filterViews, inputFields or load makes it; it starts
// with the account held in options at that moment.
UnderAccountField &TrialBalanceController::under() {
    if (!underField)
        underField = std::make_unique<UnderAccountField>(this, options.underAccountId);
    return *underField;
}

ReportController *TrialBalanceController::makeCopy() {
    auto *copy = new TrialBalanceController(books, filter, options);
    return copy;
}

QList<QWidget *> TrialBalanceController::filterViews() {
    QList<QWidget *> views{captionLabel(u"report.level"_s), level, showZero, hideZeroClosing, hideOpening};
    views.append(under().views());
    return views;
}

QList<QLineEdit *> TrialBalanceController::inputFields() {
    QList<QLineEdit *> fields{under().field};
    fields.append(ReportController::inputFields());
    return fields;
}

// Not a coroutine itself: the widgets are read during the call, and loadTrial gets its own copy of
// options, so later changes on the screen do not reach a request under way.
QCoro::Task<void> TrialBalanceController::load(kit::ReportFilter given) {
    options.level = level->currentIndex() + 1;
    options.showZero = showZero->isChecked();
    options.hideZeroClosing = hideZeroClosing->isChecked();
    options.hideOpening = hideOpening->isChecked();
    const std::optional<S::AccountInfo> &account = under().field->account();
    // With no account in the field the option is cleared, so an account from an earlier load does
    // not linger.
    options.underAccountId = account ? std::optional<QString>(account->id) : std::nullopt;
    return loadTrial(std::move(given), options);
}

QCoro::Task<void> TrialBalanceController::loadTrial(kit::ReportFilter given, kit::TrialBalanceOptions asked) {
    // The screen may be destroyed while the answer is awaited: self tells whether it still exists,
    // and open holds the books through the wait.
    QPointer<TrialBalanceController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::TrialBalance answer = co_await open->trialBalance(given, asked);
    if (!self)
        co_return;
    // Takes hideOpening from the options that were asked with, since a newer load may have changed
    // the member meanwhile.
    showTrial(std::move(answer), asked.hideOpening);
}

void TrialBalanceController::showTrial(S::TrialBalance answer, bool hideOpening) {
    trial = std::move(answer);
    namesInEnglish = t.language() == kit::Language::en;
    // The server leaves the opening columns in; hiding them is the screen's.
    table.table()->setColumnHidden(2, hideOpening);
    table.table()->setColumnHidden(3, hideOpening);
    // The totals row carries its texts; an account row's texts, strength and level are asked for.
    table.emptyRows(trial->rows.size() + 1);
    const S::TrialBalance &totals = *trial;
    // The extra row asked for above means last() exists even when no account came back; with 40
    // accounts the totals sit at index 40. The texts follow the column order.
    table.rows.last() = {{QString(), t(u"report.total"), shownAmount(totals.openingDebit),
                          shownAmount(totals.openingCredit), shownAmount(totals.debit),
                          shownAmount(totals.credit), shownAmount(totals.closingDebit),
                          shownAmount(totals.closingCredit)},
                         true};
    table.reload();
    table.fitToContents(0, 260); // four-level codes whole
}

// The totals row's index equals rows.size(), so it gets an empty text here.
QString TrialBalanceController::rowText(qsizetype at, int column) const {
    if (!trial || at < 0 || at >= trial->rows.size())
        return {};
    const S::TrialBalanceRow &account = std::as_const(trial->rows)[at];
    switch (column) {
    case 0:
        return account.code;
    case 1:
        return t.name(account.nameAr, account.nameEn);
    default:
        return column < 8 ? amountCell(*amountOf(account, column)) : QString();
    }
}

// Sends the stored options rather than reading the widgets again, so a box ticked without a load
// does not alter the file.
QCoro::Task<QByteArray> TrialBalanceController::file(S::ReportFormat format) {
    return books->trialBalanceFile(filter, options, format);
}

// The totals row gets no key, so the list is one shorter than the grid's rows.
QList<std::optional<QString>> TrialBalanceController::rowKeys() const {
    return rowAccounts(trial);
}

void TrialBalanceController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    QPointer<TrialBalanceController> self(this);
    // The condition also holds once the screen is gone, so trial is not read through a dead
    // pointer.
    focusWhenIdle(this, fromField, [self] { return !self || self->trial.has_value(); });
}

void TrialBalanceController::hideEvent(QHideEvent *event) {
    // Tests the pointer instead of calling under(), which would build the field only to hide its
    // popup.
    if (underField)
        underField->field->popup->hide();
    ReportController::hideEvent(event);
}

} // namespace ui
