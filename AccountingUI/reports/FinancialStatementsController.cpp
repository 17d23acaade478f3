/*
 * Shows the income statement or the balance sheet in one of two layouts, each with its own grid
 * and row list; options.isIfrs decides which pair is in use. load copies the filter bar's widgets
 * into options and hands a snapshot to loadChart or loadIfrs, which fetch the statement, turn its
 * rows into grid rows and reload their grid. Choosing a layout swaps the visible widgets at once
 * and, after a first load, reads the bar again. A choice made during a load sets a flag instead,
 * which readAndCompare picks up when that load ends.
 */
#include "AccountingUI/reports/FinancialStatementsController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/reports/RowAccounts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Kind = FinancialStatementsController::Kind;

// Six columns for the income statement, four for the balance sheet, which has no movement pair.
// gridRow adds its cells under the same test on kind, so the two must change together.
QList<Grid::Column> chartColumns(Kind kind) {
    using K = Grid::Kind;
    QList<Grid::Column> list{{u"journal.account"_s, {}, K::code, 110}, {u"journal.accountName"_s, {}, K::text, 340}};
    if (kind == Kind::income)
        list << Grid::Column{u"report.movement"_s, u"journal.debit"_s, K::amount, 130}
             << Grid::Column{u"report.movement"_s, u"journal.credit"_s, K::amount, 130};
    list << Grid::Column{u"report.balance"_s, u"journal.debit"_s, K::amount, 130}
         << Grid::Column{u"report.balance"_s, u"journal.credit"_s, K::amount, 130};
    return list;
}

QList<Grid::Column> ifrsColumns(Kind kind) {
    using K = Grid::Kind;
    // Three columns, in the order ifrsGridRow fills them. The kind changes just the heading of the
    // comparison column.
    return {{u"ifrsTitle.item"_s, {}, K::text, 480},
            {u"report.thisPeriod"_s, {}, K::amount, 160},
            {kind == Kind::income ? u"report.before"_s : u"report.beforeEnd"_s, {}, K::amount, 160}};
}

// Looks up the wire text of an enum value, which ifrsGridRow joins to a prefix to form a
// translation key.
template <class E> QString wire(E value) {
    return api::tableOf<E>().wires.value(int(value));
}

// An unset stock shows as blank, and checkFilterField reads a blank field back as unset.
QString shownStock(const std::optional<kit::Decimal> &stock) {
    return stock ? kit::Amount::show(*stock) : QString();
}

} // namespace

FinancialStatementsController::FinancialStatementsController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                             Kind chosen, kit::ReportFilter start,
                                                             kit::StatementOptions given, QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent), kind(chosen), options(std::move(given)),
      layout(new QComboBox(this)), showAccounts(new QCheckBox(t(u"report.showAccounts"), this)),
      levelLabel(captionLabel(u"report.level"_s)), stockField(new QLineEdit(this)),
      stockBeforeField(new QLineEdit(this)), stockBeforeLabel(captionLabel(u"report.closingStockBefore"_s)),
      level(new QComboBox(this)), showZero(new QCheckBox(t(u"report.showZero"), this)),
      hideZeroClosing(new QCheckBox(t(u"report.hideZeroClosing"), this)),
      hideOpening(new QCheckBox(t(u"report.hideOpening"), this)),
      fromItems(new QCheckBox(t(u"report.stockFromItems"), this)), table(fittedHeadings(chartColumns(chosen))),
      ifrsTable(ifrsColumns(chosen)) {
    // Ties the labels' lifetime to this widget, whether or not the filter bar ever takes them in.
    levelLabel->setParent(this);
    stockBeforeLabel->setParent(this);
    layout->addItem(t(u"report.layout.chart"));
    layout->addItem(t(u"report.layout.ifrs"));
    layout->setCurrentIndex(options.isIfrs ? 1 : 0);
    // The activated signal fires on a user's choice and not on setCurrentIndex, so setting the
    // index in code never runs layoutChosen.
    connect(layout, &QComboBox::activated, this, &FinancialStatementsController::layoutChosen);
    for (int each = 1; each <= 8; ++each)
        level->addItem(QString::number(each));
    // Levels 1 to 8 sit at indexes 0 to 7, and load adds the 1 back. A given level outside the
    // range is clamped: 0 selects index 0 and 12 selects index 7.
    level->setCurrentIndex(int(std::clamp<qint64>(options.level, 1, 8) - 1));
    showZero->setChecked(options.showZero);
    hideZeroClosing->setChecked(options.hideZeroClosing);
    hideOpening->setChecked(options.hideOpening);
    fromItems->setChecked(options.stockFromItems);
    showAccounts->setChecked(options.showAccounts);
    stockField->setPlaceholderText(t(u"report.stockFromBooks"));
    for (QLineEdit *field : {stockField, stockBeforeField}) {
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(130);
        keepLeftToRight(field);
        // The fields shown with the IFRS layout take the bar's keys too.
        field->installEventFilter(this);
    }
    stockField->setText(shownStock(options.closingStock));
    stockBeforeField->setText(shownStock(options.closingStockBefore));
    for (Grid *each : {&table, &ifrsTable})
        wireGrid(*each, this, [this](int) { chooseSubAccount(); });
    // filterViews leaves these two out of the income statement's bar, so as children of this
    // widget they would otherwise show up loose on the screen.
    if (kind == Kind::income) {
        hideZeroClosing->hide();
        hideOpening->hide();
    }
}

// Built on first use. The callers test for the balance sheet first, so an income statement never
// creates it.
UnderAccountField &FinancialStatementsController::under() {
    if (!underField)
        underField = std::make_unique<UnderAccountField>(this, options.underAccountId);
    return *underField;
}

QString FinancialStatementsController::screenTitle() const {
    return t(kind == Kind::income ? u"report.incomeStatement" : u"report.balanceSheet");
}

ReportController *FinancialStatementsController::makeCopy() {
    // The copy starts from options: the level and boxes as of the last load, the stocks as of the
    // last field check and the layout as last chosen.
    auto *copy = new FinancialStatementsController(books, kind, filter, options);
    return copy;
}

QList<QWidget *> FinancialStatementsController::filterViews() {
    // Gives the widgets of both layouts at once; applyLayout then hides the ones that do not
    // belong to the layout shown.
    QList<QWidget *> views{captionLabel(u"report.layout"_s), layout, levelLabel, level, showZero};
    if (kind == Kind::balanceSheet)
        views << hideZeroClosing << hideOpening;
    views << captionLabel(u"report.closingStock"_s) << stockField << stockBeforeLabel << stockBeforeField
          << fromItems << showAccounts;
    if (kind == Kind::balanceSheet)
        views.append(under().views());
    return views;
}

// Lists fields of the layout shown and nothing hidden: the comparison stock belongs to IFRS, the
// account field to the chart balance sheet. The answer therefore changes with options.isIfrs.
QList<QLineEdit *> FinancialStatementsController::inputFields() {
    QList<QLineEdit *> fields{stockField};
    if (options.isIfrs)
        fields.append(stockBeforeField);
    else if (kind == Kind::balanceSheet)
        fields.append(under().field);
    fields.append(ReportController::inputFields());
    return fields;
}

QList<std::optional<QString>> FinancialStatementsController::rowKeys() const {
    QList<std::optional<QString>> keys;
    // One key per row of the answer. The total that loadChart appends to a balance sheet is an
    // extra grid row at the end and has no key here.
    if (options.isIfrs)
        for (const S::IfrsRow &row : ifrsRows)
            keys.append(row.accountId);
    else
        for (const S::FinancialRow &row : rows)
            keys.append(row.accountId);
    return keys;
}

QStringView FinancialStatementsController::rowRecord(int row) const {
    return options.isIfrs ? accountRecord(ifrsRows, row) : accountRecord(rows, row);
}

bool FinancialStatementsController::checkFilterField(QLineEdit *field) {
    if (field != stockField && field != stockBeforeField)
        return ReportController::checkFilterField(field);
    // The parse comes before the test for blank text, so clearing a stock relies on Amount::parse
    // accepting a blank field.
    const std::optional<kit::Decimal> amount = kit::Amount::parse(field->text());
    if (!amount) {
        show(std::make_exception_ptr(kit::ServerError(u"client.amountInvalid"_s)));
        return false;
    }
    // A reference into options, so the value is stored at once and not at the next load like the
    // boxes. Blank resets the option, which is not the same as zero: a typed 0 is kept as an
    // amount.
    std::optional<kit::Decimal> &option = field == stockField ? options.closingStock : options.closingStockBefore;
    if (field->text().trimmed().isEmpty()) {
        option.reset();
        field->clear();
    } else {
        option = *amount;
        field->setText(kit::Amount::show(*amount));
    }
    clearMessage();
    return true;
}

QCoro::Task<bool> FinancialStatementsController::readFilterBar() {
    return readAndCompare();
}

QCoro::Task<bool> FinancialStatementsController::readAndCompare() {
    QPointer<FinancialStatementsController> self(this);
    bool read = co_await ReportController::readFilterBar();
    // A layout chosen while that load ran: the statement of the layout shown now.
    while (self && reloadAfter && !isBusy) {
        // Cleared before the wait, so that another layout chosen during this load sets it again
        // and the loop runs once more. The screen may be gone after any wait, which is why self is
        // tested first.
        reloadAfter = false;
        read = co_await ReportController::readFilterBar();
    }
    // Done after the last pass of the loop, so the period named belongs to the statement on
    // screen. If the read gave false, the message stays as it is.
    if (read && self && options.isIfrs) {
        message->setText(compared);
        setTone(message, Tone::faint);
    }
    co_return read;
}

QCoro::Task<void> FinancialStatementsController::load(kit::ReportFilter given) {
    // The bar is read here, before any wait, so the request matches what the bar shows as the load
    // starts. Index 3 is level 4.
    options.level = level->currentIndex() + 1;
    options.showZero = showZero->isChecked();
    options.hideZeroClosing = hideZeroClosing->isChecked();
    options.hideOpening = hideOpening->isChecked();
    options.stockFromItems = fromItems->isChecked();
    options.showAccounts = showAccounts->isChecked();
    // options goes by value: the user can change the layout or a stock while the request runs, and
    // the request must keep what it was asked with. Returning here also leaves underAccountId as
    // the last chart load set it.
    if (options.isIfrs)
        return loadIfrs(std::move(given), options);
    if (kind == Kind::balanceSheet) {
        const std::optional<S::AccountInfo> &account = under().field->account();
        options.underAccountId = account ? std::optional<QString>(account->id) : std::nullopt;
    } else {
        // An income statement has no account field, so an account given in the options is dropped.
        options.underAccountId.reset();
    }
    return loadChart(std::move(given), options);
}

QCoro::Task<void> FinancialStatementsController::loadChart(kit::ReportFilter given, kit::StatementOptions asked) {
    QPointer<FinancialStatementsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // Both lists are built in locals and replace the members after the wait, so a request that
    // throws leaves the previous statement in place.
    QList<Grid::Row> shown;
    QList<S::FinancialRow> answered;
    if (kind == Kind::balanceSheet) {
        S::BalanceSheet sheet = co_await open->balanceSheet(given, asked);
        if (!self)
            co_return;
        answered = sheet.rows;
        for (const S::FinancialRow &row : std::as_const(answered))
            shown.append(gridRow(row));
        // The balance sheet's totals come apart from its rows, so the total row is made here. The
        // income statement needs none, since its results arrive as rows.
        shown.append({{QString(), t(u"report.total"), shownAmount(sheet.debit), shownAmount(sheet.credit)}, true});
    } else {
        S::IncomeStatement statement = co_await open->incomeStatement(given, asked);
        if (!self)
            co_return;
        answered = statement.rows;
        for (const S::FinancialRow &row : std::as_const(answered))
            shown.append(gridRow(row));
    }
    rows = std::move(answered);
    isLoaded = true;
    table.rows = std::move(shown);
    table.reload();
    table.fitToContents(0, 260); // four-level codes whole
}

QCoro::Task<void> FinancialStatementsController::loadIfrs(kit::ReportFilter given, kit::StatementOptions asked) {
    QPointer<FinancialStatementsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::IfrsStatement statement;
    // Both kinds answer with the same type, so one path fills the grid for either.
    if (kind == Kind::income)
        statement = co_await open->ifrsIncomeStatement(given, asked);
    else
        statement = co_await open->ifrsBalanceSheet(given, asked);
    if (!self)
        co_return;
    ifrsRows = statement.rows;
    isLoaded = true;
    QList<Grid::Row> shown;
    for (const S::IfrsRow &row : std::as_const(ifrsRows))
        shown.append(ifrsGridRow(row));
    ifrsTable.rows = std::move(shown);
    ifrsTable.reload();
    // Kept as text until readAndCompare puts it in the message line.
    compared = t(u"report.comparedWith", {{u"period"_s, comparisonPeriod(statement)}});
}

QString FinancialStatementsController::resultKey(const QString &word, const S::FinancialRow &row) {
    // Credit less debit: 500 and 200 give 300, a profit, so the word gross leads to
    // report.grossProfit; 200 and 500 give -300 and report.grossLoss. Zero has to be tested on its
    // own, as the last branch would call it a profit.
    const kit::Decimal net = kit::Amount::api(row.netCredit) - kit::Amount::api(row.netDebit);
    const QString side = net.isZero() ? u"Even"_s : net.isNegative() ? u"Loss"_s : u"Profit"_s;
    return u"report."_s + word + side;
}

Grid::Row FinancialStatementsController::gridRow(const S::FinancialRow &row) const {
    QString title;
    // There is no default case, so a compiler with switch warnings on points out a row kind added
    // later; its title would stay empty.
    switch (row.kind) {
    case S::StatementRowKind::account:
    case S::StatementRowKind::closingStock:
        title = t.name(row.nameAr.value_or(QString()), row.nameEn);
        break;
    case S::StatementRowKind::costOfSales:
        title = t(u"report.costOfSales");
        break;
    case S::StatementRowKind::grossResult:
        title = t(resultKey(u"gross"_s, row));
        break;
    case S::StatementRowKind::netResult:
        title = t(resultKey(u"net"_s, row));
        break;
    }
    QStringList cells{row.code.value_or(QString()), title};
    if (kind == Kind::income)
        cells << amountCell(row.debit) << amountCell(row.credit);
    cells << amountCell(row.netDebit) << amountCell(row.netCredit);
    const bool strong = row.isGroup || row.kind == S::StatementRowKind::costOfSales ||
                        row.kind == S::StatementRowKind::grossResult || row.kind == S::StatementRowKind::netResult;
    // Levels count from 1: level 1 is not indented and level 3 is indented by 2. The floor keeps
    // level 0 from giving -1.
    return {cells, strong, std::max(0, row.level - 1)};
}

Grid::Row FinancialStatementsController::ifrsGridRow(const S::IfrsRow &row) const {
    QString title;
    // The order matters: a title wins over everything, and an account row needs a code to be shown
    // by name. Without one it falls back to its line, and with neither the cell is blank.
    if (row.title)
        title = t(u"ifrsTitle."_s + wire(*row.title));
    else if (row.kind == S::IfrsRowKind::account && row.code)
        title = *row.code + u"  "_s + t.name(row.nameAr.value_or(QString()), row.nameEn);
    else if (row.line)
        title = t(u"ifrsLine."_s + wire(*row.line));
    // A missing amount stays a blank cell and does not go through the formatter.
    const auto amount = [](const std::optional<QString> &text) { return text ? shownAmount(*text) : QString(); };
    const bool strong = row.kind == S::IfrsRowKind::title || row.kind == S::IfrsRowKind::total;
    const int indent = row.kind == S::IfrsRowKind::line ? 1 : row.kind == S::IfrsRowKind::account ? 2 : 0;
    return {{title, amount(row.amount), amount(row.before)}, strong, indent};
}

QString FinancialStatementsController::comparisonPeriod(const S::IfrsStatement &statement) {
    QStringList days;
    // A statement without beforeFrom shows the end day alone, and a date that cannot be read is
    // skipped. The end day is wrapped in an optional so that both fit one list.
    for (const std::optional<QString> &iso : {statement.beforeFrom, std::optional<QString>(statement.beforeTo)})
        if (iso)
            if (const std::optional<kit::Day> day = kit::Day::fromIso(*iso))
                days.append(day->shown());
    return days.join(u" - "_s);
}

QCoro::Task<QByteArray> FinancialStatementsController::file(S::ReportFormat format) {
    // The file is asked for with the stored options, not the widgets, so it follows the last load
    // where the level and boxes are concerned.
    const kit::StatementOptions asked = options;
    if (kind == Kind::income)
        return asked.isIfrs ? books->ifrsIncomeStatementFile(filter, asked, format)
                            : books->incomeStatementFile(filter, asked, format);
    return asked.isIfrs ? books->ifrsBalanceSheetFile(filter, asked, format)
                        : books->balanceSheetFile(filter, asked, format);
}

void FinancialStatementsController::applyLayout() {
    const bool ifrs = options.isIfrs;
    QList<QWidget *> chart{table.scroll(), levelLabel, level, showZero, hideZeroClosing, hideOpening};
    if (kind == Kind::balanceSheet)
        chart.append(under().views());
    // In the chart layout an income statement still keeps the two balance sheet boxes hidden. The
    // closing stock field and the items box are in neither list, so they stay visible in both
    // layouts.
    for (QWidget *view : chart)
        view->setVisible(!ifrs && (kind == Kind::balanceSheet || (view != hideZeroClosing && view != hideOpening)));
    for (QWidget *view : std::initializer_list<QWidget *>{ifrsTable.scroll(), stockBeforeLabel, stockBeforeField,
                                                          showAccounts})
        view->setVisible(ifrs);
}

void FinancialStatementsController::layoutChosen(int index) {
    // Has to come first: grid, inputFields and applyLayout all read this flag.
    options.isIfrs = index == 1;
    applyLayout();
    if (onChange)
        onChange();
    if (isBusy) {
        reloadAfter = true; // the running load fills the other layout's grid
        return;
    }
    // Nothing has been shown yet, so there is no statement to replace.
    if (!isLoaded)
        return;
    QPointer<FinancialStatementsController> self(this);
    // The zero timer lets the combo box finish handling the choice before a new read starts.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->readFilterBar();
    });
}

void FinancialStatementsController::showEvent(QShowEvent *event) {
    // Asked before the base call, which builds the view on the first show; afterwards the answer
    // would be true every time.
    const bool first = !isViewBuilt();
    ReportController::showEvent(event);
    if (first) {
        // The base placed the grid of the layout shown; the other one goes in the same place.
        Grid &other = options.isIfrs ? table : ifrsTable;
        // Both grids share one place in the column, and applyLayout leaves one of them visible.
        if (auto *column = qobject_cast<QBoxLayout *>(formStack()->layout()))
            column->insertWidget(column->indexOf(grid().scroll()), other.scroll());
        applyLayoutDirection(other.scroll());
        applyLayout();
    }
    QPointer<FinancialStatementsController> self(this);
    focusWhenIdle(this, fromField, [self] { return !self || self->isLoaded; });
}

void FinancialStatementsController::hideEvent(QHideEvent *event) {
    // Reads the member and not under(), which would create the field just to hide its popup.
    if (underField)
        underField->field->popup->hide();
    ReportController::hideEvent(event);
}

} // namespace ui
