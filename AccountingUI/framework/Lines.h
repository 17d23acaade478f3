// The base of the screens that edit a document made of lines: the lines table (a model over the
// subclass's lines and one delegate, whose editor is the only widget a cell ever gets), the keyboard cycle
// through the cells and the fields around the table, the item lookup of the code cells, deleting lines
// and the earlier-lines sheet. The subclass owns the document and answers the questions below.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/DraftReads.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/ItemFinder.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/CellTable.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "salesreports/Records.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUuid>

#include <memory>
#include <optional>

class QLineEdit;

namespace ui {

// The columns a lines table can have, in their fixed order.
enum class LineColumn {
    line,
    code,
    name,
    unit,
    actual,
    quantity,
    bonus,
    cost,
    costWithTax,
    price,
    priceWithTax,
    sale,
    discount,
    tax,
    profit,
    total,
    available,
    expires,
    notes,
    starts,
    ends,
    centre,
    // The columns of the account lines (journals, vouchers).
    account,
    description,
    debit,
    credit,
    branch,
    costCentre,
};

QString rawValue(LineColumn column);
// None for a text that names no column.
std::optional<LineColumn> lineColumn(QStringView raw);
int columnWidth(LineColumn column);
int minimumWidth(LineColumn column);
// Amounts, quantities and days: right-aligned and written left to right in both languages.
bool isNumeric(LineColumn column);
// The refusal of a text typed into a numeric column that reads as no number: a quantity's words name it.
kit::ServerError figureInvalid(LineColumn column);
// How a column's cells read: words, codes (on the reading side, written left to right) or figures.
Grid::Kind kindOf(LineColumn column);

// Who a line is: an identity that stays with it while lines come and go, its item (none on an empty line)
// and its code.
struct LineIdentity {
    QUuid id{};
    std::optional<QString> itemId{};
    QString code{};
};

struct CellPosition {
    LineColumn column{};
    int row = 0;
    bool operator==(const CellPosition &) const = default;
};

// The lines of a document that hold an item, in their order.
template <class Line> QList<Line> linesWithItems(const QList<Line> &lines) {
    QList<Line> kept;
    for (const Line &line : lines)
        if (!line.isEmpty())
            kept.append(line);
    return kept;
}

// Lines filled or read in whole: the kept ones, the added ones, then one empty line to type into.
template <class Line> QList<Line> withAdded(QList<Line> kept, const QList<Line> &added) {
    kept.append(added);
    kept.append(Line());
    return kept;
}

class LinesController;
class LinesModel;
class LinesDelegate;

class LinesTable : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;
    // Ends a cell's editing as the view itself would.
    void finishEditing(QWidget *editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }
};

// The model of a table of typed cells over a screen's answers, told when a row or all of them change.
class CellModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void resetAll();
    void rowChanged(int row);
    void allChanged();
    void appended(int row);
};

// The delegate of a table of typed cells: a cell gets its editor, a QLineEdit, only while it is typed
// into. The editor is filled once, so that a later change of its line never overwrites what is being
// typed; its keys go to the screen before the editor; the screen takes its value when the view ends the
// editing. The delegate knows which cell each open editor belongs to. The cells that tell of what a code
// cell chose (an account's name beside its code) say nothing while its editor holds another code, and
// tell again once the text is the chosen one's code: the line keeps what it chose until the cell is left.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell of an editor, or of a view inside one; an invalid index for any other view.
    QModelIndex cellOf(const QWidget *view) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const final;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const final;
    void setEditorData(QWidget *editor, const QModelIndex &index) const final;
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const final;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const final;
    // A text cut short, by its column or by the table's edge, shows whole in its tooltip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) final;

protected:
    // The direction the cell's text is written in, given the layout's.
    virtual Qt::LayoutDirection writing(const QModelIndex &index, Qt::LayoutDirection layout) const = 0;
    // A new editor for the cell, with its alignment and direction.
    virtual QLineEdit *makeEditor(QWidget *parent, const QModelIndex &index) const = 0;
    // The cell's text as its editor starts with it.
    virtual QString editedText(const QModelIndex &index) const = 0;
    virtual void typed(QLineEdit *editor) const = 0;
    virtual void ended(QLineEdit *editor) const = 0;
    // True when the screen took the key.
    virtual bool keyPressed(QLineEdit *editor, int key, Qt::KeyboardModifiers modifiers) const = 0;
    // Whether the column's cells are figures; none by default.
    virtual bool isFigure(int column) const {
        Q_UNUSED(column);
        return false;
    }
    // The columns telling of what the code typed in `column` chose (its name); none by default.
    virtual QList<int> toldBy(int column) const {
        Q_UNUSED(column);
        return {};
    }
    bool eventFilter(QObject *object, QEvent *event) override;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // Whether the cell tells of a choice its line's open code cell no longer names.
    bool givesWay(const QModelIndex &index) const;

    mutable QHash<const QWidget *, QPersistentModelIndex> editors;
};

class LinesController : public ScreenController {
    Q_OBJECT

public:
    // Without a finder of its own the screen gets the plain one.
    explicit LinesController(std::shared_ptr<kit::CompanyBooks> books, ItemFinder *finder = nullptr,
                             QWidget *parent = nullptr);
    ~LinesController() override;

    const std::shared_ptr<kit::CompanyBooks> books;
    LinesTable *const table;
    ItemFinder *const finder;
    bool isChanged = false;
    bool isEditing = false;

    // ---- What the subclass answers
    virtual QList<LineColumn> columns() const { return {}; }
    // In the order Tab goes through them.
    virtual QList<LineColumn> editableColumns() const { return {}; }
    virtual QList<QWidget *> headerFields() const { return {}; }      // above the table
    virtual QList<QWidget *> extraHeaderFields() const { return {}; } // below it
    virtual int lineCount() const { return 0; }
    virtual QString headerKey(LineColumn column) const;
    virtual QString text(LineColumn, int) const { return {}; }
    virtual LineIdentity lineID(int) const { return {QUuid::createUuid(), std::nullopt, {}}; }
    virtual void appendLine() {}
    virtual void clearLine(int) {}
    virtual void removeLine(int) {}
    // Puts the item found for the typed code into the line with that identity; may fail.
    virtual QCoro::Task<void> enter(Components::Schemas::ItemView item, QString typed, QUuid line);
    virtual std::optional<kit::ServerError> lineProblem(int) const { return std::nullopt; }
    // Says the line's problem at the page's foot, or nothing when it has none: the foot comes only as near
    // as leaves the lines in view, their headings and the row being typed.
    void sayLineProblem(int row);
    // Stores a typed value into the line; a ServerError refuses it.
    virtual void setValue(const QString &, LineColumn, int) {}
    // Reads a header field into the document; a ServerError refuses it.
    virtual void commitHeader(QWidget *) {}
    virtual void showHeader(QWidget *) {}
    virtual void showTotals() {}
    virtual bool returnGoesToNextLine() const { return false; }
    virtual void selectionChanged(int) {}
    virtual bool skipsColumn(LineColumn, int) const { return false; }
    // Whether a line takes typed values: item lines do once they hold an item.
    virtual bool takesValues(int row) const { return lineID(row).itemId.has_value(); }
    // A line with nothing entered yet, where the entry of lines ends.
    virtual bool isEmptyLine(int row) const { return !lineID(row).itemId; }
    virtual int columnWidth(LineColumn column) const { return ui::columnWidth(column); }
    // A cell's text changed while it is typed (after the base's own suggestions).
    virtual void cellTyped(QLineEdit *, CellPosition) {}
    // A key of the screen's own suggestions under a cell; true when consumed.
    virtual bool suggestionKey(QLineEdit *, int) { return false; }

    // ---- The table
    // The table in its scroll area, to be placed between the header fields and the footer.
    QWidget *makeTable();
    // The fields around the table take part in the keyboard cycle.
    void hook(const QList<QWidget *> &fields);
    // After the lines were loaded or replaced, or isEditing changed.
    void reloadTable();
    void refreshRow(int row);
    // The totals and the lines at `rows`, each once.
    void refreshRows(const QList<int> &rows);
    void refreshAll();
    // The cell's editor, opened when needed; none for a cell that takes no typing.
    QLineEdit *textField(LineColumn column, int row);
    std::optional<CellPosition> cellPosition(const QWidget *view) const;
    // The text field being edited: a cell's editor or a field around the table.
    QLineEdit *editedField() const;
    std::optional<int> row(const QUuid &identity) const;
    // The line being edited, else the selected one.
    std::optional<int> currentLine() const;
    // The first column Tab reaches in a line.
    LineColumn firstColumn() const;
    virtual void closePopups();

    // The earlier lines of the current line's item in a sheet; false when none could be shown.
    bool showEarlierLines(std::optional<Components::Schemas::ReportedPaper> paper,
                          std::optional<Components::Schemas::AccountInfo> account,
                          std::optional<kit::Day> day);
    QCoro::Task<void> deleteLine();
    // Before a save: true when nothing is edited or the edited value was taken; a code typed and not yet
    // left is looked up first.
    QCoro::Task<bool> commitEdited();
    // True while the item of a typed code is on its way (its cell left, or the keys moved on before it
    // came); what is given meanwhile waits for it at the input gate.
    bool isLookingUp() const { return lookups.isReading(); }

    // ---- The keyboard cycle
    void advance(int step, bool newLine);
    void moveFocus(int step, QLineEdit *from, bool newLine);
    virtual void moveInTable(int step, LineColumn column, int row, bool newLine);
    void moveVertically(int step);
    bool needsLookup(const QString &typed, int row) const;
    // Looks the typed code up and puts its item into the line; one lookup at a time.
    // Looks the typed code up and puts its item in the line, under a wait of the input gate; a refusal other
    // than a choice of items refuses what was given meanwhile, saying `refusedSaid` (by default that it was
    // not applied).
    QCoro::Task<bool> applyCode(QPointer<QLineEdit> field, QString typed, int row, QString refusedSaid = {});
    bool commit(QLineEdit *field, bool quiet);
    // Brings the code cell of the row, refused and still typed in, into view once the page settled.
    void showRefusedCode(int row);
    void restore(QLineEdit *field);
    void fieldTextChanged(QLineEdit *field);
    // The focus left the field; a header text refused goes back to the document's only when that `ends`
    // its typing (focusLeavingEndsTyping), else it stays as typed.
    void fieldEditingEnded(QLineEdit *field, bool ends = true);
    // A key in a cell's editor or a field around the table; true when it was handled.
    bool dispatchKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Gives the field the keys with its whole text selected.
    void focus(QWidget *field);
    void focusCell(LineColumn column, int row);
    // The table learns of a line the screen appended.
    void lineAppended(int row);

private:
    friend class LinesModel;
    friend class LinesDelegate;

    int columnIndex(LineColumn column) const;
    void changedDocument();
    void picked();
    QCoro::Task<void> advanceAfterLookup(QPointer<QLineEdit> field, QString typed, int row, int step,
                                         bool newLine);
    QCoro::Task<void> lookUpAfterEditing(QPointer<QLineEdit> field, QString typed, int row,
                                         InputGate::Wait waiting);
    QModelIndex newLineCell();
    // The line of the identity, or the one at `row`: a line that took its code's item may be a new line.
    std::optional<int> lineAt(const QUuid &line, int row) const;
    // Marks the line as having its code looked up while the mark lives; its cell shows the code typed
    // meanwhile, though its editor was closed (a click elsewhere).
    std::shared_ptr<void> markLookedUp(int row, const QString &typed = {});
    // The code typed for the line whose item is on its way; none when none is.
    std::optional<QString> codeOnItsWay(int row) const;

    LinesModel *model;
    LinesDelegate *delegate;
    QList<LineColumn> installed;
    QList<QPointer<QWidget>> hooked;
    bool isFinding = false;
    bool keepsRefusal = false;
    DraftReads lookups;
    // The lines whose code is on its way, with the code typed.
    struct LookedUp {
        QUuid line;
        QString typed;
        bool operator==(const LookedUp &) const = default;
    };
    std::shared_ptr<QList<LookedUp>> linesLookedUp = std::make_shared<QList<LookedUp>>();
    // Why the last code refused was refused.
    std::exception_ptr codeRefusal;
};

} // namespace ui
