/*
 * Builds the sheet of expense lines, takes what is typed and turns it into expenses on confirm.
 * The texts live in the line edits alone: rows() and total() read them anew on each call, so there
 * is no second copy to keep in step. A change of a code or an amount goes through rowChanged(),
 * which renews the totals and may append a row with addRow(). confirm() runs finished(), which
 * throws at the first faulty line, so `done` gets the expenses only when no line was refused.
 */
#include "AccountingUI/invoices/ExpensesView.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

constexpr int amountWidth = 95;
constexpr int codeWidth = 110;
constexpr int nameWidth = 180;
constexpr int notesWidth = 140;
constexpr int rowSpacing = 6;

// One row of the five columns: fixed widths, so that the header, the lines and the totals stand in columns.
QHBoxLayout *columnsRow(QWidget *row, const QList<QWidget *> &cells) {
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const int widths[] = {amountWidth, amountWidth, codeWidth, nameWidth};
    // The first four cells take their width from the table above, and a cell after them gets a
    // minimum width instead, so `widths` is not read past its end.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i < 4)
            cells[i]->setFixedWidth(widths[i]);
        else
            cells[i]->setMinimumWidth(notesWidth);
        // Only the notes stretch. Spare width goes to them in each row alike, which keeps the four
        // columns before them aligned.
        line->addWidget(cells[i], i < 4 ? 0 : 1);
    }
    return line;
}

// A QLabel guesses whether its text is rich text; the plain format shows an account name
// containing tags as it was written.
QLabel *plainLabel(const QString &text = {}) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit *amountField(const QString &text) {
    auto *field = new QLineEdit(text);
    keepLeftToRight(field);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

// Zero is shown as an empty field, so a debit of 50 opens with an empty credit beside it.
// isBlank() also depends on this, since a written zero would count as typed.
QString shownAmount(const kit::Decimal &amount) {
    return amount.isZero() ? QString() : kit::Amount::show(amount);
}

} // namespace

// The account search is built from the member `accounts`, because `offered` has been moved from by
// then. This needs `accounts` to stay declared before `search` in the class.
ExpensesView::ExpensesView(QWidget *parent, const Expenses &expenses, QList<S::AccountInfo> offered,
                           bool editing, Done finished)
    : FormSheet(
          parent, kit::Texts::shared()(u"invoice.expenses"), editing ? u"action.save"_s : u"action.close"_s,
          760, [this] { return confirm(); }, [this] { done(std::nullopt); }),
      isEditing(editing), debitTotal(new ElidedLabel), creditTotal(new ElidedLabel),
      accounts(std::move(offered)), search(accounts, false), rowsLayout(nullptr), done(std::move(finished)) {
    kit::Texts &t = kit::Texts::shared();
    auto *table = new QWidget;
    auto *stack = new QVBoxLayout(table);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(rowSpacing);

    auto *header = new QWidget;
    QList<QWidget *> titles;
    for (QStringView key : {u"journal.debit", u"journal.credit", u"journal.account", u"journal.accountName",
                            u"invoice.notes"}) {
        QLabel *title = plainLabel(t(key));
        title->setForegroundRole(QPalette::PlaceholderText);
        titles.append(title);
    }
    columnsRow(header, titles);
    stack->addWidget(header);

    auto *rowsBox = new QWidget;
    rowsLayout = new QVBoxLayout(rowsBox);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(rowSpacing);
    // The stretch stays the last item of the layout and pushes the rows to the top; addRow()
    // inserts before it.
    rowsLayout->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"expenseRows"_s);
    leaveKeysToFields(scroll);
    scroll->setWidget(rowsBox);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(160);
    scroll->setMaximumHeight(300);
    stack->addWidget(scroll);

    auto *totals = new QWidget;
    QFont strong = debitTotal->font();
    strong.setWeight(QFont::DemiBold);
    for (QLabel *sum : {debitTotal, creditTotal}) {
        sum->setFont(strong);
        sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        keepLeftToRight(sum);
    }
    // Three empty widgets fill the code, name and notes columns, so that the sums stand under the
    // debits and credits.
    columnsRow(totals, {debitTotal, creditTotal, new QWidget, new QWidget, new QWidget});
    stack->addWidget(totals);

    for (const kit::InvoiceDraft::Expense &expense : expenses)
        addRow(Row{QUuid::createUuid(), expense.account ? expense.account->code : QString(),
                   shownAmount(expense.debit), shownAmount(expense.credit), expense.notes});
    // Two blank rows follow the expenses. With three expenses the sheet opens with five rows:
    // typing in the fourth adds nothing, typing in the fifth appends a sixth.
    if (isEditing) {
        addRow(Row{});
        addRow(Row{});
    }
    table->setEnabled(isEditing);
    fields()->addRow(table);
    showTotals();
    applyLayoutDirection(this);
    // The disabled table of a read-only sheet cannot take the focus, so the button gets it.
    if (isEditing && !lines.isEmpty())
        lines.front().debit->setFocus(Qt::OtherFocusReason);
    else
        confirmButton()->setFocus(Qt::OtherFocusReason);
}

// When nullptr comes back, `done` is dropped without being called. Otherwise the sheet deletes
// itself on closing, so the pointer must not be used after that.
ExpensesView *ExpensesView::present(QWidget *screen, const Expenses &expenses, QList<S::AccountInfo> accounts,
                                    bool isEditing, Done done) {
    if (!screen || presentsSheet(screen))
        return nullptr;
    auto *sheet = new ExpensesView(screen, expenses, std::move(accounts), isEditing, std::move(done));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    markAlwaysOpened(sheet);
    openWhenAskable(sheet);
    return sheet;
}

// The texts are set before the signals are connected, so adding a row does not call rowChanged()
// and cannot set off another row.
void ExpensesView::addRow(const Row &row) {
    auto *line = new QWidget;
    RowFields fields{row.id,
                     amountField(row.debit),
                     amountField(row.credit),
                     new QLineEdit(row.code),
                     plainLabel(accountName(row.code)),
                     new QLineEdit(row.notes)};
    keepLeftToRight(fields.code);
    fields.name->setForegroundRole(QPalette::PlaceholderText);
    columnsRow(line, {fields.debit, fields.credit, fields.code, fields.name, fields.notes});
    rowsLayout->insertWidget(rowsLayout->count() - 1, line);
    QLabel *name = fields.name;
    // The label's pointer is captured by value. A reference into `lines` could dangle, because
    // rowChanged() may append to that list and move its elements. The notes field is not
    // connected, as notes affect neither the totals nor isBlank().
    connect(fields.code, &QLineEdit::textChanged, this, [this, name](const QString &code) {
        name->setText(accountName(code));
        rowChanged();
    });
    for (QLineEdit *amount : {fields.debit, fields.credit})
        connect(amount, &QLineEdit::textChanged, this, [this] { rowChanged(); });
    // Tab from the last field of a line goes on to the next line.
    if (!lines.isEmpty())
        setTabOrder(lines.back().notes, fields.debit);
    setTabOrder(fields.debit, fields.credit);
    setTabOrder(fields.credit, fields.code);
    setTabOrder(fields.code, fields.notes);
    lines.append(fields);
}

void ExpensesView::rowChanged() {
    showTotals();
    // While editing there is always a blank line to type into.
    if (isEditing && !lines.isEmpty() && !isBlank(rows().back()))
        addRow(Row{});
}

void ExpensesView::showTotals() {
    debitTotal->setText(kit::Amount::show(total(Side::debit)));
    creditTotal->setText(kit::Amount::show(total(Side::credit)));
}

// This is more lenient than finished(): without an exact code it names the first account found. A
// code matching two accounts shows a name here, yet is refused on confirm.
QString ExpensesView::accountName(const QString &code) const {
    std::optional<S::AccountInfo> account = search.exact(code);
    if (!account)
        if (const QList<S::AccountInfo> found = search.find(code, 1); !found.isEmpty())
            account = found.front();
    return account ? kit::Texts::shared().name(account->nameAr, account->nameEn) : QString();
}

// The order is that of `lines`; finished() uses one index for both lists.
QList<ExpensesView::Row> ExpensesView::rows() const {
    QList<Row> all;
    all.reserve(lines.size());
    for (const RowFields &line : lines)
        all.append(
            Row{line.id, line.code->text(), line.debit->text(), line.credit->text(), line.notes->text()});
    return all;
}

// A typed "0" is not blank, so such a row is checked on confirm and needs an account.
bool ExpensesView::isBlank(const Row &row) {
    using kit::drafts::trimmedSpaces;
    return trimmedSpaces(row.code).isEmpty() && trimmedSpaces(row.debit).isEmpty() &&
           trimmedSpaces(row.credit).isEmpty();
}

kit::Decimal ExpensesView::total(Side side) const {
    kit::Decimal sum;
    for (const RowFields &line : lines)
        sum += kit::Amount::parse((side == Side::debit ? line.debit : line.credit)->text())
                   .value_or(kit::Decimal());
    return sum;
}

ExpensesView::Expenses ExpensesView::finished() const {
    Expenses result;
    const QList<Row> typed = rows();
    for (qsizetype at = 0; at < typed.size(); ++at) {
        const Row &row = typed[at];
        if (isBlank(row))
            continue;
        const kit::Texts::Args line{{u"line"_s, QString::number(at + 1)}};
        // Each refusal names the field of the line at fault, which takes the focus and, typed over, ends it.
        const RowFields &fields = lines[at];
        // The account with exactly the code, else the one account the search finds: an expense posts money,
        // so of several the user must choose.
        const QString code = kit::drafts::trimmedSpaces(row.code);
        if (code.isEmpty())
            refuse(fields.code, kit::ServerError(u"client.lineAccount"_s, line));
        std::optional<S::AccountInfo> account = search.exact(code);
        if (!account) {
            // Two results are enough to tell a single match from several.
            const QList<S::AccountInfo> found = search.find(code, 2);
            if (found.size() > 1)
                refuse(fields.code, kit::ServerError(u"client.lineChooseAccount"_s, line));
            if (found.isEmpty())
                refuse(fields.code, kit::ServerError(u"client.lineAccountUnknown"_s, line));
            account = found.front();
        }
        const std::optional<kit::Decimal> debit = kit::Amount::parse(row.debit);
        // The credit is parsed only after a good debit, so a missing debit points the refusal at
        // the debit field and otherwise the credit is at fault.
        const std::optional<kit::Decimal> credit = debit ? kit::Amount::parse(row.credit) : std::nullopt;
        if (!debit || !credit)
            refuse(debit ? fields.credit : fields.debit, kit::ServerError(u"client.amountInvalid"_s));
        // Exactly one side must be non-zero: 50 and 0 pass, while 0 and 0 or 50 and 50 are
        // refused.
        if (debit->isZero() == credit->isZero())
            refuse(fields.debit, kit::ServerError(u"invoice.expenseAmount"_s, line));
        result.append(kit::InvoiceDraft::Expense(account, *debit, *credit, row.notes));
    }
    // The loop has refused unreadable amounts by now, so the sums hide none. One debit of 100
    // against credits of 60 and 40 passes, and a sheet of blank rows gives an empty list. No
    // single line is at fault, so no field is named.
    if (total(Side::debit) != total(Side::credit))
        throw kit::ServerError(u"invoice.expensesUnbalanced"_s);
    return result;
}

QCoro::Task<void> ExpensesView::confirm() {
    if (!isEditing) {
        done(std::nullopt);
        co_return;
    }
    // A refusal leaves the coroutine here, before `done` is reached, and the typed rows stay as
    // they are.
    Expenses result = finished();
    done(std::move(result));
}

} // namespace ui
