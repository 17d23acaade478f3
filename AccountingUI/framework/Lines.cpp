#include "AccountingUI/framework/Lines.h"

#include "AccountingAPI/core/Client.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/EarlierLines.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/SuggestingField.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "AccountingUI/framework/keys/UnlockedFocus.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <qcoro/qcorotimer.h>

#include <array>
#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace ui {

namespace S = Components::Schemas;

namespace {

using Kind = Grid::Kind;

struct Look {
    const char16_t *raw;
    int width;
    Kind kind;
};

constexpr Kind T = Kind::text, K = Kind::code, A = Kind::amount;

// Line numbers and codes (items, accounts, branches, cost centres) read as the grid's codes do.
constexpr std::array<Look, 28> looks = {{
    {u"line", 34, K},        {u"code", 130, K},    {u"name", 260, T},        {u"unit", 70, T},
    {u"actual", 90, A},      {u"quantity", 90, A}, {u"bonus", 70, A},        {u"cost", 90, A},
    {u"costWithTax", 90, A}, {u"price", 90, A},    {u"priceWithTax", 90, A}, {u"sale", 90, A},
    {u"discount", 70, A},    {u"tax", 70, A},      {u"profit", 70, A},       {u"total", 90, A},
    {u"available", 90, A},   {u"expires", 90, A},  {u"notes", 220, T},       {u"starts", 90, A},
    {u"ends", 90, A},        {u"centre", 90, K},   {u"account", 130, K},     {u"description", 300, T},
    {u"debit", 130, A},      {u"credit", 130, A},  {u"branch", 90, K},       {u"costCentre", 110, K},
}};

const Look &lookOf(LineColumn column) {
    return looks[std::size_t(column)];
}

Qt::Alignment alignmentOf(LineColumn column) {
    return Grid::alignment(kindOf(column));
}

QString trimmed(const QString &text) {
    return kit::drafts::trimmedSpaces(text);
}

} // namespace

QString rawValue(LineColumn column) {
    return QString::fromUtf16(lookOf(column).raw);
}

std::optional<LineColumn> lineColumn(QStringView raw) {
    for (std::size_t i = 0; i < looks.size(); ++i)
        if (raw == QStringView(looks[i].raw))
            return LineColumn(i);
    return std::nullopt;
}

int columnWidth(LineColumn column) {
    return lookOf(column).width;
}

int minimumWidth(LineColumn column) {
    return column == LineColumn::name ? 160 : std::min(55, columnWidth(column));
}

bool isNumeric(LineColumn column) {
    return kindOf(column) == Kind::amount;
}

kit::ServerError figureInvalid(LineColumn column) {
    const bool quantity =
        column == LineColumn::quantity || column == LineColumn::bonus || column == LineColumn::actual;
    return kit::ServerError(quantity ? u"client.quantityInvalid"_s : u"client.amountInvalid"_s);
}

Grid::Kind kindOf(LineColumn column) {
    return lookOf(column).kind;
}

// The lines as the table sees them: every text comes from the screen, which holds the document.
class LinesModel : public CellModel {
public:
    explicit LinesModel(LinesController *screen) : CellModel(screen), screen(screen) {}

    int rowCount(const QModelIndex &parent) const override {
        return parent.isValid() ? 0 : std::max(0, screen->lineCount());
    }
    int columnCount(const QModelIndex &parent) const override {
        return parent.isValid() ? 0 : int(screen->installed.size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        const int r = index.row(), c = index.column();
        if (r < 0 || r >= screen->lineCount() || c < 0 || c >= screen->installed.size())
            return {};
        const LineColumn column = screen->installed[c];
        switch (role) {
        case Qt::DisplayRole:
            // A code whose item is on its way stays in its cell, where the user typed it.
            if (column == LineColumn::code && screen->text(column, r).isEmpty())
                if (const std::optional<QString> typed = screen->codeOnItsWay(r))
                    return *typed;
            return screen->text(column, r);
        case Qt::EditRole:
            return screen->text(column, r);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(column));
        case Qt::ForegroundRole:
            // What the user cannot type into is shown quieter; the item's name always reads plainly.
            if (column != LineColumn::name && !screen->editableColumns().contains(column))
                return QApplication::palette().brush(QPalette::PlaceholderText);
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= screen->installed.size())
            return {};
        const LineColumn column = screen->installed[section];
        if (role == Qt::DisplayRole)
            return column == LineColumn::line ? u"#"_s : screen->t(screen->headerKey(column));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alignmentOf(column));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.isValid() && index.column() < screen->installed.size() && screen->isEditing &&
            screen->editableColumns().contains(screen->installed[index.column()]))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

private:
    LinesController *screen;
};

// The cells' writing and editors over the screen's lines; the keys of an editor go to its keyboard cycle.
class LinesDelegate : public CellDelegate {
public:
    explicit LinesDelegate(LinesController *screen) : CellDelegate(screen), screen(screen) {}

    bool isFigure(int column) const override {
        return column >= 0 && column < screen->installed.size() && isNumeric(screen->installed[column]);
    }

protected:
    Qt::LayoutDirection writing(const QModelIndex &index, Qt::LayoutDirection layout) const override {
        return index.column() < screen->installed.size()
                   ? Grid::writing(kindOf(screen->installed[index.column()]), layout)
                   : layout;
    }
    QLineEdit *makeEditor(QWidget *parent, const QModelIndex &index) const override {
        auto *editor = new QLineEdit(parent);
        Grid::prepareEditor(editor, kindOf(screen->installed[index.column()]));
        return editor;
    }
    QString editedText(const QModelIndex &index) const override {
        return screen->text(screen->installed[index.column()], index.row());
    }
    void typed(QLineEdit *editor) const override { screen->fieldTextChanged(editor); }
    // The view ends the editing: the screen takes the value, or quietly shows the document's again.
    void ended(QLineEdit *editor) const override { screen->fieldEditingEnded(editor); }
    bool keyPressed(QLineEdit *editor, int key, Qt::KeyboardModifiers modifiers) const override {
        return screen->dispatchKey(editor, key, modifiers);
    }
    // The name tells of the item or account its code cell chose.
    QList<int> toldBy(int column) const override {
        const int name = screen->columnIndex(LineColumn::name);
        if (name < 0 || column < 0 || column >= screen->installed.size() ||
            (screen->installed[column] != LineColumn::code &&
             screen->installed[column] != LineColumn::account))
            return {};
        return {name};
    }

private:
    LinesController *screen;
};

LinesController::LinesController(std::shared_ptr<kit::CompanyBooks> openBooks, ItemFinder *itemFinder,
                                 QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), table(new LinesTable),
      finder(itemFinder ? itemFinder : new ItemFinder(books)), model(new LinesModel(this)),
      delegate(new LinesDelegate(this)) {
    finder->setParent(this);
}

LinesController::~LinesController() {
    // The table and its editors go while the screen they report to still stands.
    delete table;
}

QString LinesController::headerKey(LineColumn column) const {
    return u"stock."_s + rawValue(column);
}

QCoro::Task<void> LinesController::enter(S::ItemView, QString, QUuid) {
    co_return;
}

int LinesController::columnIndex(LineColumn column) const {
    return int(installed.indexOf(column));
}

QWidget *LinesController::makeTable() {
    installed = columns();
    table->setModel(model);
    table->setItemDelegate(delegate);
    model->resetAll();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    setUpCellTable(table);
    startNewLinesBelowRows(table, [this] { return newLineCell(); });
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView *top = table->horizontalHeader();
    top->setStretchLastSection(false);
    top->setSectionResizeMode(QHeaderView::Interactive);
    top->setMinimumSectionSize(34);
    // A column is never narrower than its heading: a heading cut short names another column.
    for (int i = 0; i < installed.size(); ++i)
        top->resizeSection(i, std::max(columnWidth(installed[i]), top->sectionSizeHint(i)));
    // Short of room the columns give way as a grid's do, the names, descriptions and notes as words, before
    // a figure leaves the view: below their least widths, which hold for the user's drags.
    keepFiguresWhole(
        table, [this](int column) { return delegate->isFigure(column); },
        [this](int column) {
            return column >= 0 && column < installed.size() && kindOf(installed[column]) == Kind::text;
        },
        [this](int column) {
            return column >= 0 && column < installed.size()
                       ? std::min(ui::minimumWidth(installed[column]), columnWidth(installed[column]))
                       : 0;
        });
    // A click on a cell makes its line the current one, and the commands that act on it are tested again.
    connect(table, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        if (!index.isValid() || index.row() >= lineCount())
            return;
        if (!table->selectionModel()->isRowSelected(index.row(), {}))
            table->selectionModel()->select(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (onChange)
            onChange();
    });
    table->setMinimumHeight(120);
    return table;
}

// Typing after a click below the lines starts the empty last line, added when there is none.
QModelIndex LinesController::newLineCell() {
    if (!isEditing)
        return {};
    const int last = lineCount() - 1;
    // A line whose code is on its way is taken.
    if (last < 0 || !isEmptyLine(last) || codeOnItsWay(last)) {
        appendLine();
        if (lineCount() != last + 2)
            return {};
        lineAppended(last + 1);
    }
    const int row = lineCount() - 1;
    selectionChanged(row);
    return model->index(row, columnIndex(firstColumn()));
}

void LinesController::hook(const QList<QWidget *> &fields) {
    QPointer<LinesController> self(this);
    for (QWidget *field : fields) {
        if (!field)
            continue;
        hooked.append(field);
        field->installEventFilter(this);
        if (auto *line = qobject_cast<QLineEdit *>(field))
            connect(line, &QLineEdit::textEdited, this, [this, line] { fieldTextChanged(line); });
        if (auto *suggesting = dynamic_cast<SuggestingField *>(field))
            suggesting->onPick = [self] {
                if (self)
                    self->picked();
            };
    }
    finder->onPick = [self] {
        if (self)
            self->picked();
    };
    QPointer<ItemFinder> held(finder);
    finder->popup->onClick = [held] {
        if (held)
            held->picked();
    };
}

void LinesController::reloadTable() {
    model->resetAll();
}

void LinesController::refreshRow(int row) {
    showTotals();
    if (row < 0 || row >= lineCount())
        return;
    model->rowChanged(row);
}

void LinesController::refreshRows(const QList<int> &rows) {
    showTotals();
    for (const int row : rows)
        if (row >= 0 && row < lineCount())
            model->rowChanged(row);
}

void LinesController::refreshAll() {
    showTotals();
    model->allChanged();
}

QLineEdit *LinesController::textField(LineColumn column, int row) {
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= lineCount())
        return nullptr;
    return openCellEditor(table, model->index(row, c),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::optional<CellPosition> LinesController::cellPosition(const QWidget *view) const {
    const QModelIndex index = delegate->cellOf(view);
    if (!index.isValid() || index.row() >= lineCount() || index.column() >= installed.size())
        return std::nullopt;
    return CellPosition{installed[index.column()], index.row()};
}

QLineEdit *LinesController::editedField() const {
    // The focus of this screen's own window, where its keys go: the application's focus follows the
    // activation of windows and can name none, or another window, while this one takes the typing.
    auto *field = qobject_cast<QLineEdit *>(window()->focusWidget());
    if (!field || !isAncestorOf(field))
        return nullptr;
    return field;
}

std::optional<int> LinesController::row(const QUuid &identity) const {
    for (int i = 0; i < lineCount(); ++i)
        if (lineID(i).id == identity)
            return i;
    return std::nullopt;
}

std::optional<int> LinesController::currentLine() const {
    if (QLineEdit *field = editedField())
        if (const std::optional<CellPosition> cell = cellPosition(field))
            return cell->row;
    const QModelIndexList chosen =
        table->selectionModel() ? table->selectionModel()->selectedRows() : QModelIndexList();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.front().row();
}

LineColumn LinesController::firstColumn() const {
    const QList<LineColumn> editable = editableColumns();
    return editable.isEmpty() ? LineColumn::code : editable.front();
}

void LinesController::lineAppended(int row) {
    model->appended(row);
}

void LinesController::closePopups() {
    finder->cancel();
    for (const QPointer<QWidget> &field : hooked)
        if (auto *suggesting = dynamic_cast<SuggestingField *>(field.data()))
            suggesting->choicePopup()->hide();
}

QCoro::Task<void> LinesController::deleteLine() {
    if (!isEditing)
        co_return;
    const std::optional<int> line = currentLine();
    if (!line || *line >= lineCount())
        co_return;
    const int index = *line;
    QPointer<LinesController> self(this);
    if (lineID(index).itemId) {
        const bool confirmed =
            co_await confirmDestructive(this, t(u"stock.deleteLineQuestion"), t(u"action.delete"));
        if (!self || !confirmed || !isEditing || index >= lineCount())
            co_return;
    }
    closePopups();
    if (QWidget *focused = window()->focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
        table->setFocus();
    }
    removeLine(index);
    if (lineCount() == 0)
        appendLine();
    reloadTable();
    changedDocument();
    const int next = std::min(lineCount() - 1, index);
    if (next >= 0) {
        focusCell(firstColumn(), next);
        selectionChanged(next);
    }
}

QCoro::Task<bool> LinesController::commitEdited() {
    QPointer<LinesController> self(this);
    QLineEdit *field = editedField();
    if (!field)
        co_return true;
    // The field stays where the user was: a save refused next leaves it to be typed on.
    const KeptTyping typing(field);
    const std::optional<CellPosition> cell = cellPosition(field);
    bool taken = false;
    if (cell && cell->column == LineColumn::code && needsLookup(field->text(), cell->row))
        taken = co_await applyCode(field, field->text(), cell->row);
    else
        taken = commit(field, false);
    if (!self)
        co_return false;
    typing.restore();
    co_return taken;
}

// ---- The keyboard cycle

void LinesController::focus(QWidget *field) {
    if (!field)
        return;
    QPointer<LinesController> self(this);
    if (focusWaitsForUnlock(this, field, [self](QWidget *to) {
            if (self)
                self->focus(to);
        }))
        return;
    // After a sheet or an alert the screen's window takes the keys back; while one is up (a code's item
    // landing under a close's question) the keys stay with it.
    if (!field->window()->isActiveWindow() && !QApplication::activeModalWidget())
        field->window()->activateWindow();
    focusInView(field, Qt::OtherFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
}

void LinesController::focusCell(LineColumn column, int row) {
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= lineCount())
        return;
    table->scrollTo(model->index(row, c));
    focus(textField(column, row));
}

void LinesController::changedDocument() {
    isChanged = true;
    showTotals();
    if (onChange)
        onChange();
}

bool LinesController::dispatchKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) {
    if (suggestionKey(field, key))
        return true;
    if (auto *suggesting = dynamic_cast<SuggestingField *>(field); suggesting && suggesting->doCommand(key))
        return true;
    if (finder->doCommand(key))
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        advance(+1, true);
        return true;
    case Qt::Key_Tab:
        advance(modifiers & Qt::ShiftModifier ? -1 : +1, false);
        return true;
    case Qt::Key_Backtab:
        advance(-1, false);
        return true;
    case Qt::Key_Down:
        moveVertically(+1);
        return true;
    case Qt::Key_Up:
        moveVertically(-1);
        return true;
    case Qt::Key_Escape: {
        const std::optional<CellPosition> cell = cellPosition(field);
        if (!cell || field->text() != text(cell->column, cell->row))
            restore(field);
        else
            cancelOperation();
        return true;
    }
    default:
        return false;
    }
}

void LinesController::advance(int step, bool newLine) {
    QLineEdit *field = editedField();
    if (!field)
        return;
    const std::optional<CellPosition> cell = cellPosition(field);
    if (cell && cell->column == LineColumn::code && needsLookup(field->text(), cell->row)) {
        advanceAfterLookup(field, field->text(), cell->row, step, newLine);
        return;
    }
    if (commit(field, false))
        moveFocus(step, field, newLine);
}

QCoro::Task<void> LinesController::advanceAfterLookup(QPointer<QLineEdit> field, QString typed, int row,
                                                      int step, bool newLine) {
    QPointer<LinesController> self(this);
    // What the user gives meanwhile is meant for where the keys go once the item came, not for this code.
    InputGate::Wait waiting = InputGate::wait(this, InputGate::Why::lookUp);
    const QUuid line = lineID(row).id;
    const QString refused = typed;
    // A scan is a whole code ended by Return: the scans after a refused one are refused as such.
    const bool scan = newLine && step > 0 && returnGoesToNextLine();
    const bool applied =
        co_await applyCode(field, std::move(typed), row, scan ? u"client.scansAfterRefused"_s : QString());
    if (!self)
        co_return;
    const std::optional<int> at = lineAt(line, row);
    if (applied) {
        // The focus moves on once the screen may take it: not under the lock view, nor under a question.
        if (!co_await untilGivable(QPointer<ScreenController>(this)) || !self)
            co_return;
        if (const std::optional<int> now = lineAt(line, row))
            moveInTable(step, LineColumn::code, *now, newLine);
        waiting.end();
        co_return;
    }
    // The refusal stays in view beside the code in its cell.
    keepsRefusal = true;
    if (field && field->isVisible()) {
        if (!field->hasFocus()) {
            field->setFocus(Qt::OtherFocusReason);
            field->deselect();
            field->end(false);
        }
    } else if (at) {
        focusCell(LineColumn::code, *at);
        if (QLineEdit *code = editedField();
            code && cellPosition(code) == CellPosition{LineColumn::code, *at}) {
            code->setText(refused);
            code->setModified(true); // still the user's typing, which the close asks about
            floatReasonsBeside(code);
            show(codeRefusal, code);
        }
    }
    const auto *refusal = api::errorAs<kit::ServerError>(codeRefusal);
    // Copied: a key given on may look another code up, which ends this refusal.
    const QString reason = refusal ? refusal->code : QString();
    const QString refusedCode = refusal ? refusal->args.value(u"code"_s) : QString();
    if (scan) {
        // The scans after a refused one are neither added to it nor put over it unseen. The refused code
        // stays with its reason, selected, for the next scan to replace.
        keepsRefusal = false;
        if (QLineEdit *code = editedField();
            code && at && cellPosition(code) == CellPosition{LineColumn::code, *at})
            code->selectAll();
        waiting.fail(u"client.scansAfterRefused"_s);
        if (at)
            showRefusedCode(*at);
        co_return;
    }
    if (reason != u"client.chooseItem") {
        // An unknown code: what was given after it is refused beside it, never added to it.
        waiting.fail();
        if (at)
            showRefusedCode(*at);
        keepsRefusal = false;
        co_return;
    }
    // Several items match: they are left under the cell to choose from, and the keys go on as typed there,
    // a Tab taking the one highlighted.
    waiting.end();
    co_await InputGate::untilGiven(QPointer<ScreenController>(this));
    if (!self)
        co_return;
    // The keys typed on stand after the code refused: the reason says which part of the cell it was.
    QLineEdit *code = editedField();
    const bool inCode = code && at && cellPosition(code) == CellPosition{LineColumn::code, *at};
    if (inCode && code->text().size() > refused.size() && code->text().startsWith(refused))
        show(std::make_exception_ptr(
                 kit::ServerError(reason + u"TypedOn"_s, {{u"code"_s, refusedCode},
                                                          {u"typed"_s, code->text().mid(refused.size())}})),
             code);
    if (inCode)
        showRefusedCode(*at);
    keepsRefusal = false;
}

// The reason at the page's foot takes room from the table as it shows: the refused code's cell comes back
// into view beside it once the page is laid out again, as long as the user is still in it.
void LinesController::showRefusedCode(int row) {
    QTimer::singleShot(0, this, [self = QPointer<LinesController>(this), row] {
        if (!self)
            return;
        QLineEdit *code = self->editedField();
        if (code && code->hasFocus() && self->cellPosition(code) == CellPosition{LineColumn::code, row})
            showInView(code);
    });
}

void LinesController::moveFocus(int step, QLineEdit *from, bool newLine) {
    if (const std::optional<CellPosition> cell = cellPosition(from)) {
        moveInTable(step, cell->column, cell->row, newLine);
        return;
    }
    const QList<QWidget *> below = extraHeaderFields();
    if (const qsizetype at = below.indexOf(from); at >= 0) {
        const qsizetype target = at + step;
        if (target >= 0 && target < below.size())
            focus(below[target]);
        else if (step < 0 && lineCount() > 0) {
            focusCell(firstColumn(), lineCount() - 1);
            selectionChanged(lineCount() - 1);
        }
        return;
    }
    const QList<QWidget *> above = headerFields();
    if (const qsizetype at = above.indexOf(from); at >= 0) {
        const qsizetype target = at + step;
        if (target >= 0 && target < above.size())
            focus(above[target]);
        else if (step > 0 && lineCount() > 0) {
            focusCell(firstColumn(), 0);
            selectionChanged(0);
        }
    }
}

void LinesController::moveInTable(int step, LineColumn column, int row, bool newLine) {
    if (step > 0 && !lineID(row).itemId) {
        // An empty line is where the entry of lines ends.
        const QList<QWidget *> below = extraHeaderFields();
        if (!below.isEmpty())
            focus(below.front());
        return;
    }
    const QList<LineColumn> editable = editableColumns();
    const qsizetype at = editable.indexOf(column);
    if (at < 0)
        return;
    const bool toNextLine = newLine && step > 0 && returnGoesToNextLine();
    if (!toNextLine) {
        qsizetype target = at + step;
        if (step > 0 && target < editable.size() && skipsColumn(editable[target], row))
            ++target;
        if (target >= 0 && target < editable.size()) {
            focusCell(editable[target], row);
            selectionChanged(row);
            return;
        }
        if (target < 0) {
            if (row == 0) {
                const QList<QWidget *> above = headerFields();
                if (!above.isEmpty())
                    focus(above.back());
            } else {
                focusCell(editable.back(), row - 1);
                selectionChanged(row - 1);
            }
            return;
        }
    }
    if (row == lineCount() - 1) {
        appendLine();
        model->appended(row + 1);
    }
    focusCell(firstColumn(), row + 1);
    selectionChanged(row + 1);
}

void LinesController::moveVertically(int step) {
    QLineEdit *field = editedField();
    const std::optional<CellPosition> cell = field ? cellPosition(field) : std::nullopt;
    if (!cell)
        return;
    const int target = cell->row + step;
    if (target < 0 || target >= lineCount())
        return;
    if (cell->column == LineColumn::code && needsLookup(field->text(), cell->row))
        return;
    if (commit(field, false)) {
        focusCell(cell->column, target);
        selectionChanged(target);
    }
}

bool LinesController::needsLookup(const QString &typed, int row) const {
    return isEditing && row >= 0 && row < lineCount() && trimmed(typed) != lineID(row).code;
}

std::optional<int> LinesController::lineAt(const QUuid &line, int row) const {
    if (const std::optional<int> at = this->row(line))
        return at;
    return row >= 0 && row < lineCount() ? std::optional<int>(row) : std::nullopt;
}

std::shared_ptr<void> LinesController::markLookedUp(int row, const QString &typed) {
    if (row < 0 || row >= lineCount())
        return {};
    const LookedUp mark{lineID(row).id, typed};
    linesLookedUp->append(mark);
    // The mark may outlive the screen (a posted look-up dropped while its widgets are deleted), so it holds
    // the list, not the screen.
    const std::weak_ptr<QList<LookedUp>> marks = linesLookedUp;
    return std::shared_ptr<void>(nullptr, [marks, mark](void *) {
        if (const std::shared_ptr<QList<LookedUp>> list = marks.lock())
            list->removeOne(mark);
    });
}

std::optional<QString> LinesController::codeOnItsWay(int row) const {
    if (row < 0 || row >= lineCount())
        return std::nullopt;
    const QUuid line = lineID(row).id;
    for (const LookedUp &each : std::as_const(*linesLookedUp))
        if (each.line == line)
            return each.typed;
    return std::nullopt;
}

QCoro::Task<bool> LinesController::applyCode(QPointer<QLineEdit> field, QString typed, int row,
                                             QString refusedSaid) {
    const DraftReads::Run running = lookups.run();
    // However the look-up started (Tab, Return, a click leaving the cell, the save), what is given meanwhile
    // meets the screen as the item leaves it; an unknown code refuses it beside its cell.
    InputGate::Wait waiting = InputGate::wait(this, InputGate::Why::lookUp);
    const std::shared_ptr<void> marked = markLookedUp(row, typed);
    QPointer<LinesController> self(this);
    // One lookup at a time: a second one waits for the first to finish.
    while (isFinding) {
        co_await QCoro::sleepFor(20ms);
        if (!self)
            co_return false;
    }
    if (row >= lineCount())
        co_return false;
    if (!needsLookup(typed, row))
        co_return true;
    isFinding = true;
    codeRefusal = {};
    const LineIdentity kept = lineID(row);
    if (trimmed(typed).isEmpty()) {
        // Emptying a code cell empties its line.
        clearLine(row);
        refreshRow(row);
        isFinding = false;
        co_return true;
    }
    std::exception_ptr failure;
    try {
        S::ItemView item = co_await finder->lookUp(field, typed);
        if (self)
            co_await enter(std::move(item), typed, kept.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    isFinding = false;
    if (failure) {
        codeRefusal = failure;
        // Under the lock view or a question the cell is out of view: the reason is said once it is in view
        // again, beside the cell, as it is said answered a moment sooner.
        if (!co_await untilGivable(QPointer<ScreenController>(this)) || !self)
            co_return false;
        // Said beside the cell, where the user is: the line at the page's foot may be out of view with it.
        // Not after a click elsewhere left the cell, which then shows the line's code again.
        const bool shown = field && field->isVisible();
        if (shown && cellPosition(field) && field == field->window()->focusWidget())
            floatReasonsBeside(field);
        report(failure, shown ? field.data() : nullptr);
        // Several items match: the keys go on into the list left under the cell.
        const auto *refusal = api::errorAs<kit::ServerError>(failure);
        if (refusal && refusal->code == u"client.chooseItem")
            waiting.end();
        else
            waiting.fail(refusedSaid);
        co_return false;
    }
    if (!isEditing)
        co_return false;
    const std::optional<int> at = lineAt(kept.id, row);
    if (!at)
        co_return false;
    const LineIdentity entered = lineID(*at);
    if (!entered.itemId)
        co_return false;
    if (field)
        field->setText(entered.code);
    refreshRow(*at);
    changedDocument();
    sayLineProblem(*at);
    co_return true;
}

void LinesController::sayLineProblem(int row) {
    const std::optional<kit::ServerError> problem = lineProblem(row);
    show(problem ? std::make_exception_ptr(*problem) : std::exception_ptr(), table);
}

bool LinesController::commit(QLineEdit *field, bool quiet) {
    if (!isEditing)
        return true;
    std::exception_ptr failure;
    const std::optional<CellPosition> cell = cellPosition(field);
    if (!cell) {
        try {
            commitHeader(field);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            field->setModified(false); // taken: what it shows is the draft's
            showTotals();
            return true;
        }
    } else {
        if (cell->column == LineColumn::code || !editableColumns().contains(cell->column) ||
            !takesValues(cell->row))
            return true;
        const QString kept = message->text();
        try {
            setValue(field->text(), cell->column, cell->row);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            field->setText(text(cell->column, cell->row));
            refreshRow(cell->row);
            if (quiet)
                message->setText(kept);
            return true;
        }
    }
    if (!quiet)
        report(failure, field);
    return false;
}

void LinesController::restore(QLineEdit *field) {
    finder->cancel();
    if (const std::optional<CellPosition> cell = cellPosition(field))
        field->setText(text(cell->column, cell->row));
    else
        showHeader(field);
    if (field->hasFocus())
        field->selectAll();
}

void LinesController::fieldTextChanged(QLineEdit *field) {
    if (!keepsRefusal)
        message->clear();
    if (auto *suggesting = dynamic_cast<SuggestingField *>(field))
        suggesting->suggest();
    else if (const std::optional<CellPosition> cell = cellPosition(field)) {
        if (cell->column == LineColumn::code)
            finder->textChanged(field);
        cellTyped(field, *cell);
    }
    isChanged = true;
    showTotals();
    if (onChange)
        onChange();
}

void LinesController::fieldEditingEnded(QLineEdit *field, bool ends) {
    if (!isEditing || !field)
        return;
    const std::optional<CellPosition> cell = cellPosition(field);
    if (cell && cell->column == LineColumn::code) {
        if (needsLookup(field->text(), cell->row) && !isFinding) {
            QPointer<QLineEdit> held(field);
            const QString typed = field->text();
            const int row = cell->row;
            // Counted from now: a save asked before the lookup starts waits for it too, and what is given
            // meanwhile (the keys after the click that left the cell) is kept until the item is in.
            const auto pending = std::make_shared<DraftReads::Run>(lookups.run());
            const auto waiting =
                std::make_shared<InputGate::Wait>(InputGate::wait(this, InputGate::Why::lookUp));
            const std::shared_ptr<void> marked = markLookedUp(row, typed);
            QTimer::singleShot(0, this, [this, held, typed, row, pending, marked, waiting] {
                lookUpAfterEditing(held, typed, row, std::move(*waiting));
            });
        }
    } else if (!commit(field, true) && ends) {
        restore(field);
        gaveWay(field);
    }
    closePopups();
}

// `waiting`, taken as the cell was left, stands until the look-up has ended.
QCoro::Task<void> LinesController::lookUpAfterEditing(QPointer<QLineEdit> field, QString typed, int row,
                                                      [[maybe_unused]] InputGate::Wait waiting) {
    // Nothing to do when the user went back into the same code cell meanwhile.
    if (QLineEdit *edited = editedField())
        if (cellPosition(edited) == CellPosition{LineColumn::code, row})
            co_return;
    if (!needsLookup(typed, row))
        co_return;
    QPointer<LinesController> self(this);
    const bool applied = co_await applyCode(field, std::move(typed), row);
    if (self && !applied && field)
        restore(field);
}

void LinesController::picked() {
    QLineEdit *field = editedField();
    if (!field)
        return;
    const std::optional<CellPosition> cell = cellPosition(field);
    if (cell && cell->column == LineColumn::code && needsLookup(field->text(), cell->row)) {
        advanceAfterLookup(field, field->text(), cell->row, +1, false);
        return;
    }
    if (commit(field, false))
        moveFocus(+1, field, false);
}

bool LinesController::eventFilter(QObject *object, QEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(object);
    if (field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isTypedLinefeed(*key))
            return dispatchKey(field, Qt::Key_Return, key->modifiers() & ~Qt::ControlModifier);
        return dispatchKey(field, key->key(), key->modifiers());
    }
    if (field && event->type() == QEvent::FocusIn)
        bringSuggestionsBack(field);
    if (field && event->type() == QEvent::FocusOut) {
        // A suggestion is taken by the user's move alone, never as the focus is put away; a question over
        // the window takes nothing.
        const bool ends = typingEndsAsFocusLeaves(*static_cast<QFocusEvent *>(event), field);
        if (ends || focusLeavingTakesTyping(*static_cast<QFocusEvent *>(event), *field))
            fieldEditingEnded(field, ends);
    }
    return ScreenController::eventFilter(object, event);
}

void LinesController::hideEvent(QHideEvent *event) {
    closePopups();
    ScreenController::hideEvent(event);
}

} // namespace ui
