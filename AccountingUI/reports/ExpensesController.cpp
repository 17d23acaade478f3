/*
 * Shows the expenses of a year as one row per account with twelve month columns and a total,
 * steered by a year field in place of the two date fields. checkFilterField checks the typed year
 * and writes it into the base's date fields. load reads the year from the text again and passes it
 * to loadYear, which fetches the analysis, keeps it and fills the grid. The kept analysis then
 * answers the row lookups and gives the year of the exported file.
 */
#include "AccountingUI/reports/ExpensesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/reports/RowAccounts.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QList<Grid::Column> columns() {
    QList<Grid::Column> list{{u"report.expenseName"_s, {}, Grid::Kind::text, 190}};
    // Fourteen columns in all: the name, month.1 to month.12 and the total. loadYear appends its
    // cells in this order, so the two must change together.
    for (int month = 1; month <= 12; ++month)
        list.append({u"month."_s + QString::number(month), {}, Grid::Kind::amount, 78});
    list.append({u"report.total"_s, {}, Grid::Kind::amount, 100});
    return list;
}

} // namespace

ExpensesController::ExpensesController(std::shared_ptr<kit::CompanyBooks> openBooks, QString key,
                                       kit::ReportFilter start, QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent), yearField(new QLineEdit(this)),
      titleKey(std::move(key)), table(columns()) {
    // The first four characters of an ISO date are the year: 2024-12-31 gives 2024.
    yearField->setText(filter.to.iso().left(4));
    yearField->setAlignment(Qt::AlignCenter);
    yearField->setFixedWidth(70);
    keepLeftToRight(yearField);
    wireGrid(table, this, [this](int) { chooseSubAccount(); });
}

// Digits are turned into Latin ones and outer spaces dropped before parsing. Blank or non-numeric
// text fails in toInt, while 1899 and 2201 fail the range test; both give nullopt.
std::optional<int> ExpensesController::readYear(const QString &text) {
    bool ok = false;
    const int year = kit::Digits::latin(text).trimmed().toInt(&ok);
    if (!ok || year < 1900 || year > 2200)
        return std::nullopt;
    return year;
}

ReportController *ExpensesController::makeCopy() {
    auto *copy = new ExpensesController(books, titleKey, filter);
    // The constructor fills the field from the filter's end date, so a year typed but not yet
    // applied would be lost without this.
    copy->yearField->setText(yearField->text());
    return copy;
}

QList<QWidget *> ExpensesController::filterViews() {
    return {captionLabel(u"report.year"_s), yearField};
}

// The argument can be ignored because inputFields offers the year field alone. A bad year leaves
// the date fields as they were.
bool ExpensesController::checkFilterField(QLineEdit *) {
    const std::optional<int> year = readYear(yearField->text());
    if (!year) {
        show(std::make_exception_ptr(kit::ServerError(u"client.dateInvalid"_s)));
        return false;
    }
    // The period the base reads, and the one a row's statement offers.
    fromField->setDay(kit::Day::fromDayMonthYear(1, 1, *year));
    toField->setDay(kit::Day::fromDayMonthYear(31, 12, *year));
    clearMessage();
    return true;
}

QCoro::Task<void> ExpensesController::load(kit::ReportFilter given) {
    // This is no coroutine, so a bad year throws straight out of the call and not through the
    // returned task.
    const std::optional<int> year = readYear(yearField->text());
    if (!year)
        throw kit::ServerError(u"client.dateInvalid"_s);
    return loadYear(*year, std::move(given));
}

QCoro::Task<void> ExpensesController::loadYear(int year, kit::ReportFilter given) {
    QPointer<ExpensesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::ExpenseAnalysis answer = co_await open->expenses(year, given);
    if (!self)
        co_return;
    analysis = answer;
    QList<Grid::Row> rows;
    rows.reserve(answer.rows.size() + 1);
    for (const S::ExpenseRow &each : answer.rows) {
        QStringList cells{t.name(each.nameAr, each.nameEn)};
        for (const QString &month : each.months)
            cells.append(amountCell(month));
        cells.append(amountCell(each.total));
        rows.append({cells});
    }
    QStringList total{t(u"report.total")};
    for (const QString &month : answer.months)
        total.append(amountCell(month));
    total.append(amountCell(answer.total));
    // The total goes last, which keeps grid row n equal to index n in the analysis, as rowRecord
    // needs.
    rows.append({total, true});
    table.rows = std::move(rows);
    table.reload();
}

QCoro::Task<QByteArray> ExpensesController::file(S::ReportFormat format) {
    // After a load the file follows the year of the last answer, even if another has been typed
    // since. Before that it takes the typed year, and failing that the year of the filter's end
    // date.
    const int year = analysis ? analysis->year : readYear(yearField->text()).value_or(filter.to.year());
    return books->expensesFile(year, filter, format);
}

QList<std::optional<QString>> ExpensesController::rowKeys() const {
    return rowAccounts(analysis);
}

QStringView ExpensesController::rowRecord(int row) const {
    return analysis ? accountRecord(analysis->rows, row) : QStringView();
}

void ExpensesController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    QPointer<ExpensesController> self(this);
    focusWhenIdle(this, yearField, [self] { return !self || self->analysis.has_value(); });
}

} // namespace ui
