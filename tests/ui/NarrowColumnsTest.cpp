// The long screens at the smallest window, with figures of hundreds of billions and names of 60 letters:
// the columns read first (codes, figures, balances) read whole, each name keeps its first letters, a
// heading gives way before its figures do, and a report reached from another level reads as one opened
// afresh.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/ShellSupport.h"
#include "ui/StockSupport.h"
#include "ui/TreasurySupport.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

bool saysSomething(const QString &text) {
    for (const QChar c : text)
        if (c.isLetter() || (c.isDigit() && c.digitValue() != 0))
            return true;
    return false;
}

// The indent of the column's deepest row among the first.
int indentOf(const ui::Grid &grid, int column, int rows) {
    int indented = 0;
    for (int row = 0; row < std::min(int(grid.rows.size()), rows); ++row)
        indented = std::max(indented, grid.indent(row, column));
    return indented;
}

// What a reader of the grid cannot read at its width, among its first rows: a code, figure or balance cut
// (in a column that shows something), a name cut below its first letters, a heading cut below three
// letters, and a text column wider than its share while the table scrolls sideways.
QStringList unreadFirst(const ui::Grid &grid, int rows = 60) {
    QStringList faults;
    const QTableView *table = grid.table();
    const QHeaderView *top = table->horizontalHeader();
    QFont strongFont = table->font();
    strongFont.setWeight(QFont::DemiBold);
    const QFontMetrics regular(table->font()), strong(strongFont), headings(top->font());
    const int few = regular.averageCharWidth() * ui::Grid::leastNameLetters + ui::Grid::textRoom();
    const int margin = top->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, top);
    const bool scrolls = table->horizontalScrollBar()->maximum() > 0;
    for (int column = 0; column < grid.columns().size(); ++column) {
        const int width = table->columnWidth(column);
        if (table->isColumnHidden(column) || width == 0)
            continue;
        const ui::Grid::Kind kind = grid.columns()[column].kind;
        bool says = false;
        int longest = 0;
        for (int row = 0; row < std::min(int(grid.rows.size()), rows); ++row)
            if (saysSomething(grid.shownText(row, column)))
                says = true;
        for (int row = 0; row < std::min(int(grid.rows.size()), rows); ++row) {
            const QString text = grid.shownText(row, column);
            if (text.isEmpty())
                continue;
            const int needs = (grid.isStrong(row) ? strong : regular).horizontalAdvance(text) +
                              grid.indent(row, column) + ui::Grid::textRoom();
            longest = std::max(longest, needs);
            if (kind != ui::Grid::Kind::text && says && needs > width)
                faults.append(u"row %1 column %2 '%3' in %4"_s.arg(row).arg(column).arg(text).arg(width));
        }
        if (kind == ui::Grid::Kind::text && width < std::min(longest, few + indentOf(grid, column, rows)))
            faults.append(u"names of column %1 in %2"_s.arg(column).arg(width));
        const QString heading = ui::Grid::headerText(grid.columns()[column]);
        QString shown = headings.elidedText(heading, Qt::ElideRight, width - 2 * margin);
        if (shown != heading && shown.chopped(1).trimmed().size() < 3)
            faults.append(u"heading %1 '%2'"_s.arg(column).arg(shown));
        // A name's few letters stand past the indent of its deepest row.
        const int indented = indentOf(grid, column, rows);
        if (scrolls && kind == ui::Grid::Kind::text &&
            width > std::max(top->sectionSizeHint(column), few + indented) + 1)
            faults.append(u"column %1 takes %2 while the table scrolls"_s.arg(column).arg(width));
    }
    return faults;
}

QList<int> widthsOf(const ui::Grid &grid) {
    QList<int> widths;
    for (int column = 0; column < grid.columns().size(); ++column)
        widths.append(grid.table()->columnWidth(column));
    return widths;
}

// Names of 60 letters whose first two letters are alike.
QString longName(int n, bool arabic) {
    const QString name = arabic ? u"الشركة الوطنية للتجارة والمقاولات العامة والتوريدات رقم %1"_s
                                : u"Al-Noor National Company for Trade and General Contracting %1"_s;
    return name.arg(n);
}

// A trial balance of `count` accounts at the level, their codes as long as the level's, every movement and
// closing balance of hundreds of billions, the opening ones too unless `openings` is false.
std::string trialBalance(int level, int count, bool openings) {
    const auto figure = [](int n) { return "98765432" + std::to_string(1000 + n) + ".125"; };
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        std::string code = "1";
        for (int l = 1; l < level; ++l)
            code += "." + std::string(l < 2 ? "" : "0") + std::to_string(l == level - 1 ? i : 1);
        const std::string opening = openings ? figure(i) : "0";
        rows += std::string(i > 1 ? "," : "") + R"({"accountId":"t)" + std::to_string(i) + R"(","code":")" +
                code + R"(","nameAr":")" + longName(i, true).toStdString() + R"(","nameEn":")" +
                longName(i, false).toStdString() + R"(","level":)" + std::to_string(level) +
                R"(,"isGroup":false,"openingDebit":")" + opening + R"(","openingCredit":")" + opening +
                R"(","debit":")" + figure(i) + R"(","credit":")" + figure(i + 1) + R"(","closingDebit":")" +
                figure(i + 2) + R"(","closingCredit":")" + figure(i + 3) + R"("})";
    }
    const std::string total = "987654321098.125", opening = openings ? total : "0";
    return R"({"from":"2026-01-01","to":"2026-12-31","openingDebit":")" + opening + R"(","openingCredit":")" +
           opening + R"(","debit":")" + total + R"(","credit":")" + total + R"(","closingDebit":")" + total +
           R"(","closingCredit":")" + total + R"(","rows":[)" + rows + "]}";
}

} // namespace

class NarrowColumnsTest : public ShellFixture {
protected:
    NarrowColumnsTest() : ShellFixture(u"narrow-columns"_s) {}

    void SetUp() override {
        ShellFixture::SetUp();
        // Every screen's, and the right to edit a sale and a stock count.
        std::string keys = everyPermission();
        server.grant(keys.insert(keys.rfind(']'), R"(,"sales.manage","stock.manage")"));
        // The account of the statement, read with the chart as the company opens.
        server.accounts = R"([{"id":"a1","code":"1.1.01.001","nameAr":")" + longName(1, true).toStdString() +
                          R"(","nameEn":")" + longName(1, false).toStdString() +
                          R"(","type":"general","class":"assets","isGroup":false,"isActive":true}])";
        openCompany();
        app->main->resize(900, 560);
        settleLayout(app->main);
    }

    ui::TrialBalanceController *trialAtLevel(int level, const std::string &reply) {
        server.companyReplies["/reports/trial-balance"] = reply;
        auto *report =
            qobject_cast<ui::TrialBalanceController *>(openInOwnTab(*app, ui::ScreenKind::trialBalance));
        if (!report)
            return nullptr;
        settleScreen(*report);
        showLevel(*report, level, reply);
        return report;
    }

    void showLevel(ui::TrialBalanceController &report, int level, const std::string &reply) {
        server.companyReplies["/reports/trial-balance"] = reply;
        report.level->setCurrentIndex(level - 1);
        report.trial.reset();
        EXPECT_TRUE(ui::runCommand(report.commands(), u"refresh"_s));
        testing_support::spinUntil([&] { return report.trial && !report.isBusy; }, 5000);
        settleScreen(report);
        settleLayout(app->main);
    }
};
UI_BOTH_LANGUAGES(NarrowColumnsTest);

// The trial balance at the smallest window: every code and figure whole, each name keeping its first
// letters, the headings cut before their figures; the table scrolls sideways only once nothing else gives
// way.
TEST_P(NarrowColumnsTest, TheTrialBalanceReadsItsCodesAndFiguresWhole) {
    const struct {
        const char *name;
        int level;
        bool openings;
    } cases[] = {{"openings empty", 4, false},
                 {"every figure of hundreds of billions", 4, true},
                 {"six-level codes", 6, false}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        ui::TrialBalanceController *report =
            trialAtLevel(each.level, trialBalance(each.level, 40, each.openings));
        ASSERT_TRUE(report);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        EXPECT_EQ(unreadFirst(report->table), QStringList())
            << QDebug::toString(widthsOf(report->table)).toStdString();
        saveScreenshot(app->main, u"narrow-trial-balance-"_s + QString::number(&each - cases));
        // Scrolled sideways until the table's edge cuts the codes' column to half its width: each code
        // shows its first characters in the part in view, its indent gone past the edge with the rest.
        const QTableView *table = report->table.table();
        QScrollBar *bar = table->horizontalScrollBar();
        const auto inView = [&] {
            const int at = table->columnViewportPosition(0), width = table->columnWidth(0);
            return std::min(at + width, table->viewport()->width()) - std::max(at, 0);
        };
        while (bar->value() < bar->maximum() && inView() > table->columnWidth(0) / 2)
            bar->setValue(bar->value() + 1);
        settleLayout(app->main);
        ASSERT_GT(inView(), 0);
        for (int row = 0; row < 4; ++row) {
            const QModelIndex cell = table->model()->index(row, 0);
            const QString code = cell.data().toString(), painted = paintedText(table, cell);
            EXPECT_TRUE(painted.startsWith(code.left(3)))
                << code.toStdString() << " painted " << painted.toStdString() << " in " << inView();
        }
        saveScreenshot(app->main, u"narrow-trial-balance-scrolled-"_s + QString::number(&each - cases));
        bar->setValue(bar->minimum());
    }
}

// The trial balance shown at level 2 after level 6 reads as one opened afresh at level 2.
TEST_P(NarrowColumnsTest, ATrialBalanceReachedFromAnotherLevelReadsAsOneOpenedAfresh) {
    ui::TrialBalanceController *fresh = trialAtLevel(2, trialBalance(2, 40, false));
    ASSERT_TRUE(fresh);
    const QList<int> afresh = widthsOf(fresh->table);
    const int scrolled = fresh->table.table()->horizontalScrollBar()->maximum();
    ui::TrialBalanceController *moved = trialAtLevel(6, trialBalance(6, 40, false));
    ASSERT_TRUE(moved);
    showLevel(*moved, 2, trialBalance(2, 40, false));
    EXPECT_EQ(widthsOf(moved->table), afresh);
    EXPECT_EQ(moved->table.table()->horizontalScrollBar()->maximum(), scrolled);
    EXPECT_EQ(unreadFirst(moved->table), QStringList());
    saveScreenshot(app->main, u"narrow-trial-balance-level-2-after-6"_s);
}

// The account statement at the smallest window: its dates, numbers, debits, credits and running balance
// whole, its descriptions giving way.
TEST_P(NarrowColumnsTest, TheStatementReadsItsBalanceWhole) {
    std::string lines;
    for (int i = 1; i <= 30; ++i) {
        const std::string figure = "4876543210" + std::to_string(10 + i) + ".125";
        lines += std::string(i > 1 ? "," : "") +
                 R"({"date":"2026-02-01","sourceType":"journal","sourceId":"j)" + std::to_string(i) +
                 R"(","sourceNumber":")" + std::to_string(100000 + i) + R"(","reference":"INV-2026-)" +
                 std::to_string(1000 + i) + R"(","description":")" + longName(i, arabic()).toStdString() +
                 R"(","isReversal":false,"currency":"JOD","currencyDebit":")" + figure +
                 R"(","currencyCredit":"0","debit":")" + figure + R"(","credit":")" + figure +
                 R"(","balance":")" + figure + R"("})";
    }
    server.statement = R"({"accountId":"a1","from":"2026-01-01","to":"2026-12-31","openingBalance":"0",)"
                       R"("totalDebit":"0","totalCredit":"0","closingBalance":"0","lines":[)" +
                       lines + "]}";
    auto *statement = qobject_cast<ui::StatementController *>(openInOwnTab(*app, ui::ScreenKind::statement));
    ASSERT_TRUE(statement);
    settleScreen(*statement);
    testing_support::spinUntil([&] { return !statement->accountField->candidates().isEmpty(); }, 5000);
    ASSERT_FALSE(statement->accountField->candidates().isEmpty());
    statement->accountField->setAccount(statement->accountField->candidates().front());
    EXPECT_TRUE(ui::runCommand(statement->commands(), u"refresh"_s));
    testing_support::spinUntil([&] { return statement->table.rows.size() == 31 && !statement->isBusy; },
                               5000);
    settleScreen(*statement);
    settleLayout(app->main);
    ASSERT_EQ(statement->table.rows.size(), 31);
    EXPECT_EQ(unreadFirst(statement->table), QStringList())
        << QDebug::toString(widthsOf(statement->table)).toStdString();
    saveScreenshot(app->main, u"narrow-statement"_s);
}

namespace {

// Digits with their separators and signs alone: a code or a figure.
bool readsAsFigure(const QString &text) {
    bool digits = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digits = true;
        else if (c != u',' && c != u'.' && c != u'-' && c != QChar(0x066B) && c != QChar(0x066C))
            return false;
    }
    return digits;
}

// The figures of a table of lines a reader cannot read whole while room stands empty beside them: a figure
// wider than its column, or one (or any text) standing partly past the table's edge while a column is wider
// than the least it gives way to (a column showing nothing three letters of its heading, words a few letters,
// a code or figure its widest text). `words` names the columns of names, descriptions and notes.
QStringList figuresUnread(const QTableView *table, const std::function<bool(int column)> &words) {
    const QAbstractItemModel *model = table->model();
    const QHeaderView *top = table->horizontalHeader();
    const int room = table->viewport()->width();
    const QFontMetrics metrics(table->font()), headings(top->font());
    const int few = metrics.averageCharWidth() * ui::Grid::leastNameLetters + ui::Grid::textRoom();
    const int rows = std::min(model->rowCount(), 30);
    QStringList cut, outOfView, spare;
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.font = table->font();
    option.widget = table;
    option.features = QStyleOptionViewItem::HasDisplay;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        const int at = table->columnViewportPosition(column), width = table->columnWidth(column);
        bool says = false;
        int widest = 0;
        for (int row = 0; row < rows; ++row) {
            const QString text = model->index(row, column).data().toString();
            if (text.isEmpty())
                continue;
            says = says || saysSomething(text) || words(column);
            // What its cell takes, and the grid's line.
            const QModelIndex index = model->index(row, column);
            widest =
                std::max(widest, table->itemDelegateForIndex(index)->sizeHint(option, index).width() + 2);
            // A code, a date or a name stands in view as a figure does while a column has room to give.
            const bool other = !readsAsFigure(text) && (saysSomething(text) || words(column));
            if (!other && (!readsAsFigure(text) || !saysSomething(text)))
                continue;
            const QString where = u"row %1 column %2 '%3' at %4 of %5 in %6"_s.arg(row)
                                      .arg(column)
                                      .arg(text)
                                      .arg(at)
                                      .arg(width)
                                      .arg(room);
            if (!other && metrics.horizontalAdvance(text) + 6 > width)
                cut.append(where);
            else if (at < 0 || at + width > room)
                outOfView.append(where);
        }
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        const int whole = top->sectionSizeHint(column);
        const int letters =
            std::min(whole, whole - headings.horizontalAdvance(heading) +
                                headings.horizontalAdvance(heading.left(3).trimmed() + u'…') + 2);
        const int least = !says           ? letters
                          : words(column) ? std::min(few, std::max(whole, widest))
                                          : std::max(widest, letters);
        if (width > least + 2)
            spare.append(
                u"column %1 '%2' in %3, giving way to %4"_s.arg(column).arg(heading).arg(width).arg(least));
    }
    if (!outOfView.isEmpty() && !spare.isEmpty())
        cut += outOfView + spare;
    return cut;
}

QStringList figuresUnread(const ui::LinesController &screen) {
    const QList<ui::LineColumn> columns = screen.columns();
    return figuresUnread(screen.table, [&](int column) {
        return column < columns.size() && ui::kindOf(columns[column]) == ui::Grid::Kind::text;
    });
}

// A table whose names and notes are the texts with a space among them.
QStringList figuresUnread(const QTableView *table) {
    return figuresUnread(table, [table](int column) {
        for (int row = 0; row < table->model()->rowCount(); ++row)
            if (table->model()->index(row, column).data().toString().trimmed().contains(u' '))
                return true;
        return false;
    });
}

std::string journalOfBillions(bool arabic) {
    std::string lines;
    for (int i = 1; i <= 4; ++i) {
        const std::string figure = "37500000" + std::to_string(1000 + i) + ".125";
        const bool debit = i % 2 == 1;
        lines += std::string(i > 1 ? "," : "") + R"({"lineNo":)" + std::to_string(i) + R"(,"accountId":"a)" +
                 std::to_string(i) + R"(","accountCode":"1.1.01.00)" + std::to_string(i) +
                 R"(","accountNameAr":")" + longName(i, true).toStdString() + R"(","accountNameEn":")" +
                 longName(i, false).toStdString() + R"(","branchId":"b1","description":")" +
                 (arabic ? "إيجار" : "Rent") + R"(","currency":"JOD","exchangeRate":"1","debit":")" +
                 (debit ? figure : "0") + R"(","credit":")" + (debit ? "0" : figure) + R"(","baseDebit":")" +
                 (debit ? figure : "0") + R"(","baseCredit":")" + (debit ? "0" : figure) + R"("})";
    }
    return R"({"id":"j1","version":1,"status":"posted","kind":"standard","date":"2026-03-05","number":7,)"
           R"("numberText":"7","branchId":"b1","description":"Rent","total":"75000002003.250",)"
           R"("author":"Sam Haddad","createdAt":"2026-03-05T10:00:00.000Z","lines":[)" +
           lines + "]}";
}

// Four lines of items of long names, each with the figures given (their JSON fields after the name).
std::string linesOfLongNames(const std::string &figures) {
    std::string lines;
    for (int i = 1; i <= 4; ++i)
        lines += std::string(i > 1 ? "," : "") + R"({"itemId":"i)" + std::to_string(i) + R"(","code":"A10)" +
                 std::to_string(i) + R"(","name":")" + longName(i, true).toStdString() + R"(","nameEn":")" +
                 longName(i, false).toStdString() + R"(","unit":"حبة",)" + figures + "}";
    return "[" + lines + "]";
}

std::string stockInOfBillions() {
    return stockVoucher("v1", "in", 8, "posted",
                        linesOfLongNames(R"("quantity":"1000","bonus":"0","costPrice":"312345678.125",)"
                                         R"("costWithTax":"362320986.625","salePrice":"398765432.125",)"
                                         R"("taxPercent":"16","total":"312345678125.000")"));
}

// A stock count of four long names, each of 1,000 counted at 128,456,789.125, its bonus and tax none.
std::string countOfBillions() {
    return stockVoucher("v2", "count", 9, "posted",
                        linesOfLongNames(R"("quantity":"1000","bonus":"0","actual":"1000",)"
                                         R"("costPrice":"128456789.125","costWithTax":"128456789.125",)"
                                         R"("salePrice":"138456789.125","taxPercent":"0",)"
                                         R"("total":"128456789125.000")"));
}

// A sale or purchase of four long names, each of 1,000 at 999,000,000.125, with no bonus or discount.
std::string invoiceOfBillions(const std::string &kind) {
    return savedInvoice(
        "b1", kind, 8, "posted", 1, "",
        linesOfLongNames(
            R"("quantity":"1000","bonus":"0","price":"999000000.125","discount":"0",)"
            R"("discountIsPercent":false,"discountAmount":"0","taxPercent":"0",)"
            R"("total":"999000000125","net":"999000000125","tax":"0","unitCost":"899000000.125")"));
}

// An account's name as the server writes it, of the long names.
std::string accountName(const std::string &id, const std::string &code, int n) {
    return R"({"id":")" + id + R"(","code":")" + code + R"(","nameAr":")" + longName(n, true).toStdString() +
           R"(","nameEn":")" + longName(n, false).toStdString() + R"("})";
}

// Four cheques of hundreds of billions, drawn by and on long names, at a bank of a long name.
std::vector<std::string> chequesOfBillions(bool arabic, const std::string &direction) {
    std::vector<std::string> cheques;
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i), name = longName(i, arabic).toStdString();
        cheques.push_back(
            R"({"id":"q)" + n + R"(","voucherId":"v1","direction":")" + direction +
            R"(","state":"open","number":")" + std::to_string(770000 + i) + R"(","dueDate":"2026-04-0)" + n +
            R"(","amount":"4876543210)" + std::to_string(10 + i) + R"(.125","party":)" +
            accountName("p" + n, "3.1.0" + n, i) + R"(,"bank":)" + accountName("k" + n, "1.3.0" + n, i + 4) +
            R"(,"holder":)" + accountName("h" + n, "2.1.0" + n, i + 8) + R"(,"drawnOn":")" + name +
            R"(","drawer":")" + name + R"("})");
    }
    return cheques;
}

// A receipt or payment of four such cheques; a payment's lines too, to accounts of long names with notes.
std::string voucherOfBillions(const std::string &kind, bool arabic) {
    std::string cheques, lines;
    int n = 0;
    for (const std::string &c : chequesOfBillions(arabic, kind == "receipt" ? "received" : "issued"))
        cheques += std::string(n++ ? "," : "") + c;
    if (kind == "payment")
        for (int i = 1; i <= 4; ++i)
            lines += std::string(i > 1 ? "," : "") + R"({"account":)" +
                     accountName("a" + std::to_string(i), "1.1.01.00" + std::to_string(i), i) +
                     R"(,"amount":"4876543210)" + std::to_string(10 + i) + R"(.125","notes":")" +
                     longName(i + 20, arabic).toStdString() + R"("})";
    return R"({"id":"v1","version":1,"kind":")" + kind +
           R"(","status":"posted","date":"2026-03-15","number":8,"branchId":"b1","party":)" +
           accountName("p1", "3.1.01", 1) +
           R"(,"total":"1950617284050.5","cashAmount":"0","otherAmount":"0","chequesAmount":"1950617284050.5",)"
           R"("author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","cheques":[)" +
           cheques + R"(],"lines":[)" + lines +
           R"(],"commissionPercent":"0","commission":"0","isCommissionTyped":false})";
}

} // namespace

// The tables of lines at the smallest window, saved and being edited: no figure is cut, nor stands past
// the table's edge, while a column beside it keeps room it could give (an empty bonus or discount, a name
// wider than a few letters); the names and descriptions give way.
TEST_P(NarrowColumnsTest, TheLinesReadTheirFiguresWholeWhileAnyColumnStandsEmpty) {
    const struct {
        const char *name;
        ui::ScreenKind kind;
        std::string path, reply;
        bool editing;
    } cases[] = {
        {"entry", ui::ScreenKind::journal, "/journals/step", journalOfBillions(arabic()), false},
        {"stock in", ui::ScreenKind::stockIn, "/stock/vouchers/step", stockInOfBillions(), false},
        {"count", ui::ScreenKind::counts, "/stock/vouchers/step", countOfBillions(), false},
        {"count edited", ui::ScreenKind::counts, "/stock/vouchers/step", countOfBillions(), true},
        {"sale", ui::ScreenKind::sales, "/invoices/step", invoiceOfBillions("sale"), false},
        {"sale edited", ui::ScreenKind::sales, "/invoices/step", invoiceOfBillions("sale"), true},
        {"purchase", ui::ScreenKind::purchases, "/invoices/step", invoiceOfBillions("purchase"), false}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        server.companyReplies[each.path] = each.reply;
        auto *screen = dynamic_cast<ui::LinesController *>(openInOwnTab(*app, each.kind));
        ASSERT_TRUE(screen);
        testing_support::spinUntil([&] { return screen->lineCount() >= 4 && !screen->isBusy; }, 5000);
        if (each.editing) {
            EXPECT_TRUE(ui::runCommand(screen->commands(), u"edit"_s));
            testing_support::spinUntil([&] { return screen->isEditing && !screen->isBusy; }, 5000);
            ASSERT_TRUE(screen->isEditing);
        }
        settleScreen(*screen);
        settleLayout(app->main);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        ASSERT_GE(screen->table->model()->rowCount(), 4) << "no lines shown";
        EXPECT_EQ(figuresUnread(*screen), QStringList());
        EXPECT_EQ(cutCells(screen->table), QStringList());
        saveScreenshot(app->main, u"narrow-lines-"_s + QString::fromLatin1(each.name).replace(u' ', u'-'));
    }
}

// The voucher's tables of cheques and lines and the cheque operation's table at the smallest window: no
// amount, number or date is cut, nor stands past the table's edge, while a name or note beside it keeps
// more than a few letters.
TEST_P(NarrowColumnsTest, TheVouchersAndChequeOperationsReadTheirFiguresWhole) {
    const struct {
        const char *name;
        ui::ScreenKind kind;
        std::string path, reply;
    } cases[] = {
        {"receipt", ui::ScreenKind::receipts, "/vouchers/step", voucherOfBillions("receipt", arabic())},
        {"payment", ui::ScreenKind::payments, "/vouchers/step", voucherOfBillions("payment", arabic())},
        {"deposit", ui::ScreenKind::deposit, "/cheque-operations/step",
         chequeOperationJson("op1", "deposit", "posted", 1, chequesOfBillions(arabic(), "received"))},
        {"endorsement", ui::ScreenKind::endorsement, "/cheque-operations/step",
         chequeOperationJson("op1", "endorsement", "posted", 1, chequesOfBillions(arabic(), "received"))},
        {"return", ui::ScreenKind::chequeReturn, "/cheque-operations/step",
         chequeOperationJson("op1", "return", "posted", 1, chequesOfBillions(arabic(), "received"))},
        {"collection", ui::ScreenKind::collection, "/cheque-operations/step",
         chequeOperationJson("op1", "collection", "posted", 1, chequesOfBillions(arabic(), "received"))}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        server.companyReplies[each.path] = each.reply;
        ui::ScreenController *screen = openInOwnTab(*app, each.kind);
        ASSERT_TRUE(screen);
        QList<const QTableView *> tables;
        if (auto *voucher = qobject_cast<ui::VoucherController *>(screen)) {
            if (each.kind == ui::ScreenKind::payments)
                tables.append(voucher->linesTable);
            tables.append(voucher->table);
        } else if (auto *operation = qobject_cast<ui::ChequeOperationController *>(screen)) {
            tables.append(operation->table);
        }
        ASSERT_FALSE(tables.isEmpty());
        testing_support::spinUntil(
            [&] {
                for (const QTableView *table : tables)
                    if (table->model()->rowCount() < 4)
                        return false;
                return !screen->isBusy;
            },
            5000);
        settleScreen(*screen);
        settleLayout(app->main);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        for (const QTableView *table : tables) {
            ASSERT_GE(table->model()->rowCount(), 4) << "no lines shown";
            EXPECT_EQ(figuresUnread(table), QStringList());
            EXPECT_EQ(cutCells(table), QStringList());
        }
        // The page scrolled down to the last table.
        if (auto *page = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s)) {
            page->ensureWidgetVisible(const_cast<QTableView *>(tables.back()));
            settleLayout(app->main);
        }
        saveScreenshot(app->main, u"narrow-treasury-"_s + QString::fromLatin1(each.name));
    }
}

namespace {

// The document with the figures given in its own fields (its totals, not its lines').
std::string withTotals(std::string document,
                       std::initializer_list<std::pair<std::string, std::string>> figures) {
    const std::size_t lines = document.find(R"("lines":)");
    for (const auto &[key, figure] : figures) {
        const std::string field = "\"" + key + "\":\"";
        const std::size_t at = document.find(field);
        // A figure not found would leave a small one, which fits anywhere.
        EXPECT_LT(at, lines) << "no " << key << " in the document";
        if (at >= lines)
            continue;
        const std::size_t from = at + field.size();
        document.replace(from, document.find('"', from) - from, figure);
    }
    return document;
}

// A receipt or payment of billions paid in cash and cheques.
std::string voucherPaidOfBillions(const std::string &kind, bool arabic) {
    return withTotals(voucherOfBillions(kind, arabic),
                      {{"total", "1960493827261"}, {"cashAmount", "9876543210.5"}});
}

std::string invoiceTotalsOfBillions(const std::string &kind) {
    return withTotals(invoiceOfBillions(kind), {{"cashAmount", "4635360000580"},
                                                {"total", "3996000000500"},
                                                {"discount", "9876543210.5"},
                                                {"discountAmount", "9876543210.5"},
                                                {"net", "3986123457289.5"},
                                                {"tax", "639359999710.25"},
                                                {"grandTotal", "4625483456999.75"}});
}

// A quotation whose line, and so its totals, runs to trillions, with a discount of billions: its totals
// are the lines' own.
std::string quotationOfBillions() {
    std::string order = ui_testing::order("o1", "quotation", 8);
    for (const auto &[from, to] : std::initializer_list<std::pair<std::string, std::string>>{
             {R"("price":"3")", R"("price":"799200000100")"},
             {R"("total":"15")", R"("total":"3996000000500")"},
             {R"("discount":"0")", R"("discount":"9876543210.5")"}}) {
        EXPECT_NE(order.find(from), std::string::npos) << "no " << from << " in the quotation";
        for (std::size_t at = order.find(from); at != std::string::npos;
             at = order.find(from, at + to.size()))
            order.replace(at, from.size(), to);
    }
    return order;
}

} // namespace

// The documents' own figure fields and totals at the smallest window, of billions: each reads whole, its
// field widening past the width its screen gave while a name beside it gives way, and the page keeps to
// its tab.
TEST_P(NarrowColumnsTest, TheDocumentsReadTheirTotalsWhole) {
    const struct {
        const char *name;
        ui::ScreenKind kind;
        std::string path, reply;
        QString shown; // a total the screen shows once read
    } cases[] = {
        {"receipt", ui::ScreenKind::receipts, "/vouchers/step", voucherPaidOfBillions("receipt", arabic()),
         u"1,960,493,827,261.000"_s},
        {"payment", ui::ScreenKind::payments, "/vouchers/step", voucherPaidOfBillions("payment", arabic()),
         u"1,960,493,827,261.000"_s},
        {"deposit", ui::ScreenKind::deposit, "/cheque-operations/step",
         chequeOperationJson("op1", "deposit", "posted", 1, chequesOfBillions(arabic(), "received")),
         u"1,950,617,284,050.500"_s},
        {"collection", ui::ScreenKind::collection, "/cheque-operations/step",
         chequeOperationJson("op1", "collection", "posted", 1, chequesOfBillions(arabic(), "received")),
         u"1,950,617,284,050.500"_s},
        {"entry", ui::ScreenKind::journal, "/journals/step", journalOfBillions(arabic()),
         u"750,000,002,004.250"_s},
        {"sale", ui::ScreenKind::sales, "/invoices/step", invoiceTotalsOfBillions("sale"),
         u"4,625,483,456,999.750"_s},
        {"purchase", ui::ScreenKind::purchases, "/invoices/step", invoiceTotalsOfBillions("purchase"),
         u"4,625,483,456,999.750"_s},
        {"quotation", ui::ScreenKind::quotations, "/orders/step", quotationOfBillions(),
         u"3,996,000,000,500.000"_s},
        {"stock in", ui::ScreenKind::stockIn, "/stock/vouchers/step", stockInOfBillions(),
         u"1,249,382,712,500.000"_s}};
    for (const bool sidebar : {false, true})
        for (const auto &each : cases) {
            SCOPED_TRACE(each.name);
            SCOPED_TRACE(sidebar ? "sidebar open" : "sidebar closed");
            if (sidebar && !app->frame->state->isSidebarOpen())
                narrowWithSidebar(*app);
            server.companyReplies[each.path] = each.reply;
            ui::ScreenController *screen = openInOwnTab(*app, each.kind);
            ASSERT_TRUE(screen);
            const auto shows = [&] {
                for (const QLabel *label : screen->findChildren<QLabel *>())
                    if (label->text() == each.shown)
                        return true;
                for (const QLineEdit *field : screen->findChildren<QLineEdit *>())
                    if (field->text() == each.shown)
                        return true;
                return false;
            };
            testing_support::spinUntil([&] { return shows() && !screen->isBusy; }, 5000);
            ASSERT_TRUE(shows()) << "the document read";
            settleScreen(*screen);
            settleLayout(app->main);
            ASSERT_EQ(app->main->size(), QSize(900, 560));
            EXPECT_EQ(cutFigures(screen), QStringList());
            auto *page = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0)
                << sidewaysFaults(screen).join(u"\n").toStdString();
            const QString named =
                QString::fromLatin1(each.name).replace(u' ', u'-') + (sidebar ? u"-sidebar"_s : QString());
            saveScreenshot(app->main, u"narrow-totals-"_s + named);
            page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
            settleLayout(app->main);
            saveScreenshot(app->main, u"narrow-totals-end-"_s + named);
        }
}
