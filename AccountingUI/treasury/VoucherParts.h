// What the voucher screen's parts share: the column rules, the small layout pieces and the cells of its
// two tables. Only the voucher screen's own files include it.
#pragma once

#include "AccountingUI/treasury/VoucherController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Folding.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/FormRows.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "AccountingUI/framework/keys/OpeningInput.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace ui {

// The room of an amount's field for an amount of millions.
constexpr int millionsRoom = 140;

namespace voucher_parts {

namespace S = Components::Schemas;

using Column = VoucherController::Column;

// The size is fixed at 13: one name too many fails to compile, but one too few leaves a null
// pointer at the end. Change the number together with the list.
constexpr std::array<const char16_t *, 13> raws = {
    u"date",  u"number",     u"amount",      u"drawnOn",  u"drawer",    u"bank",      u"bankName",
    u"payee", u"lineAmount", u"lineAccount", u"lineName", u"lineNotes", u"lineCentre"};

inline bool isAmount(Column column) {
    return column == Column::amount || column == Column::lineAmount;
}

// Starting widths for the table's sections. Names and notes get 260, amounts and codes fall to the
// default 130, and the date's 120 is final because VoucherCells fixes that section.
inline int widthOf(Column column) {
    switch (column) {
    case Column::drawnOn:
    case Column::drawer:
    case Column::bankName:
    case Column::payee:
    case Column::lineName:
    case Column::lineNotes:
        return 260;
    case Column::date:
        return 120;
    default:
        return 130;
    }
}

// Cheque numbers and the codes of banks, accounts and cost centres read as the grid's codes do.
inline Grid::Kind kindOf(Column column) {
    // The date falls through to text, so code that must treat it otherwise tests for it first, as
    // alignmentOf, the writing direction and the shrinking rule in VoucherCells do.
    switch (column) {
    case Column::amount:
    case Column::lineAmount:
        return Grid::Kind::amount;
    case Column::number:
    case Column::bank:
    case Column::lineAccount:
    case Column::lineCentre:
        return Grid::Kind::code;
    default:
        return Grid::Kind::text;
    }
}

// Used for both headings and cells, which keeps them lined up.
inline Qt::Alignment alignmentOf(Column column) {
    return column == Column::date ? Qt::AlignCenter : Grid::alignment(kindOf(column));
}

inline QString trimmed(const QString &text) {
    return kit::drafts::trimmedSpaces(text);
}

// No account gives an empty string, so callers need no check of their own.
inline QString nameOf(const std::optional<S::AccountInfo> &account) {
    return account ? kit::Texts::shared().name(account->nameAr, account->nameEn) : QString();
}

// Zero is shown as blank, not as a figure, so a reader of the text cannot tell a zero from an
// amount not entered.
inline QString shownAmount(const kit::Decimal &value) {
    return value == kit::Decimal() ? QString() : kit::Amount::show(value);
}

// An amount typed into a field: blank is zero, anything that is no amount is refused.
inline kit::Decimal typedAmount(const QString &text) {
    // The caller gets a value or an exception, so it must be ready to catch the ServerError and
    // show its text.
    const std::optional<kit::Decimal> value = kit::Amount::parse(text);
    if (!value)
        throw kit::ServerError(u"client.amountInvalid"_s);
    return *value;
}

// The party's balance line: the balance with its side, and a word where it is over the credit limit.
inline QString balanceLineText(const kit::Decimal &amount, bool over) {
    kit::Texts &t = kit::Texts::shared();
    const kit::Decimal zero;
    // The sign is dropped here and told by the word after the figure: -250 shows as 250 with the
    // credit word, 250 with the debit word, and zero with neither.
    QString line = t(u"voucher.balance"_s) + u": "_s + kit::Amount::show(amount < zero ? -amount : amount);
    if (amount != zero)
        line += u' ' + t(amount > zero ? u"journal.debit"_s : u"journal.credit"_s);
    // The caller decides whether the limit is passed; the amount is not compared with anything
    // here.
    if (over)
        line += u"  "_s + t(u"voucher.overLimit"_s);
    return line;
}

// Switching the warning off sets the plain tone, so any other tone the label had is lost.
inline void setWarning(QLabel *label, bool on) {
    setTone(label, on ? Tone::warning : Tone::plain);
}

// In a flowing row a caption stays on the line of the view after it.
inline QLabel *caption(const QString &text) {
    // Created without a parent; the layout it is added to must take it over.
    auto *label = new QLabel(text);
    label->setForegroundRole(QPalette::PlaceholderText);
    keepWithNext(label);
    return label;
}

inline QWidget *separator() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace voucher_parts

using namespace voucher_parts;

// ---- The cells of one table: texts, alignment and typing come from the screen, which holds the draft.
class VoucherCells : public CellDelegate {
public:
    // Keeps no texts of its own: row count, texts and placeholders are asked of the screen each
    // time, so the draft has one home and the view must be told when it changes.
    class Model : public CellModel {
    public:
        Model(VoucherCells *cells) : CellModel(cells), cells(cells) {}
        int rowCount(const QModelIndex &parent) const override {
            // A flat table: a valid parent is a cell, and cells have no rows beneath them.
            return parent.isValid() ? 0 : cells->screen->rowCount(cells->view);
        }
        int columnCount(const QModelIndex &parent) const override {
            return parent.isValid() ? 0 : int(cells->columns.size());
        }
        QVariant data(const QModelIndex &index, int role) const override {
            // A view may still ask about a row that the draft has just lost, so the index is
            // checked against the present counts before the screen is asked.
            if (!index.isValid() || index.column() >= cells->columns.size() || index.row() >= rowCount({}))
                return {};
            const Column column = cells->columns[index.column()];
            VoucherController *screen = cells->screen;
            switch (role) {
            case Qt::DisplayRole: {
                const QString shown = screen->text(column, index.row());
                // The placeholder stands in for an empty text on display only. The edit role
                // returns the real text, so a placeholder is not taken for something typed.
                return shown.isEmpty() ? screen->placeholder(column, index.row()) : shown;
            }
            case Qt::EditRole:
                return screen->text(column, index.row());
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(alignmentOf(column));
            case Qt::ForegroundRole:
                // Placeholder colour marks two cases: an empty cell, whose shown text is only a
                // hint, and a column the user does not type in.
                if (screen->text(column, index.row()).isEmpty() ||
                    !screen->editableColumns(column).contains(column))
                    return QApplication::palette().brush(QPalette::PlaceholderText);
                return {};
            default:
                return {};
            }
        }
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
            if (orientation != Qt::Horizontal || section < 0 || section >= cells->columns.size())
                return {};
            const Column column = cells->columns[section];
            if (role == Qt::DisplayRole)
                return cells->screen->t(
                    (VoucherController::isLineColumn(column) ? u"voucher."_s : u"cheque."_s) +
                    VoucherController::rawValue(column));
            // A heading stands over its cells, the centred due date's too.
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(alignmentOf(column));
            return {};
        }
        Qt::ItemFlags flags(const QModelIndex &index) const override {
            // Cells are enabled but not selectable, in keeping with the view's NoSelection mode.
            // Editing needs both the screen in edit mode and a column that accepts typing.
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            if (index.isValid() && index.column() < cells->columns.size() && cells->screen->isEditing &&
                cells->screen->editableColumns(cells->columns[index.column()])
                    .contains(cells->columns[index.column()]))
                flags |= Qt::ItemIsEditable;
            return flags;
        }

    private:
        VoucherCells *cells;
    };

    VoucherCells(VoucherController *screen, LinesTable *view, QList<Column> columns)
        : CellDelegate(screen), screen(screen), view(view), columns(std::move(columns)),
          model(new Model(this)) {
        // From here the view may call the model, which reads `screen`, `view` and `columns`. They
        // are declared before `model` and so are already set. The view owns neither its model nor
        // its delegate, so both must outlive its use of them.
        view->setModel(model);
        view->setItemDelegate(this);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        setUpCellTable(view);
        // Set after setUpCellTable so that this policy is the one that stands: a click focuses the
        // table, while Tab does not stop on the table itself.
        view->setFocusPolicy(Qt::ClickFocus);
        QHeaderView *top = view->horizontalHeader();
        top->setStretchLastSection(true);
        // The parameter `columns` has been moved from and hides the member of the same name, so
        // the constructor's body must say `this->columns`.
        for (int i = 0; i < this->columns.size(); ++i) {
            top->resizeSection(i, widthOf(this->columns[i]));
            if (this->columns[i] == Column::date)
                top->setSectionResizeMode(i, QHeaderView::Fixed);
        }
        // A bar that is always there keeps the room for the columns the same when rows are added
        // or removed.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setMinimumHeight(90);
        // Short of room the names and notes give way before an amount, a code or a date leaves the view.
        keepFiguresWhole(
            view, [this](int column) { return isFigure(column); },
            [this](int column) {
                // The date counts as text in kindOf, so it is left out by name; otherwise it would
                // shrink with the names and notes.
                return column >= 0 && column < this->columns.size() &&
                       kindOf(this->columns[column]) == Grid::Kind::text &&
                       this->columns[column] != Column::date;
            });
    }

    // Gives -1 when this table does not have the column, which toldBy relies on.
    int indexOf(Column column) const { return int(columns.indexOf(column)); }
    bool isFigure(int column) const override {
        return column < columns.size() && kindOf(columns[column]) == Grid::Kind::amount;
    }

    VoucherController *const screen;
    LinesTable *const view;
    // Fixed for the table's lifetime: a section's number is its index in this list, for the model
    // and the delegate alike.
    const QList<Column> columns;
    Model *const model;

protected:
    Qt::LayoutDirection writing(const QModelIndex &index, Qt::LayoutDirection layout) const override {
        if (index.column() >= columns.size())
            return layout;
        const Column column = columns[index.column()];
        // A date reads left to right in either layout; other columns follow the rule of their
        // kind.
        return column == Column::date ? Qt::LeftToRight : Grid::writing(kindOf(column), layout);
    }
    QLineEdit *makeEditor(QWidget *parent, const QModelIndex &index) const override {
        // Expects an index inside `columns`, since it is used without a check.
        const Column column = columns[index.column()];
        QLineEdit *editor =
            column == Column::date ? new DateField(std::nullopt, parent) : new QLineEdit(parent);
        // A DateField brings its own set-up. Preparing it by kind would treat it as plain text,
        // because that is what kindOf returns for a date.
        if (column != Column::date)
            Grid::prepareEditor(editor, kindOf(column));
        editor->setPlaceholderText(screen->placeholder(column, index.row()));
        return editor;
    }
    QString editedText(const QModelIndex &index) const override {
        return screen->text(columns[index.column()], index.row());
    }
    // The delegate keeps no typing state: each change, end of editing and key press goes straight
    // to the screen, which holds the draft.
    void typed(QLineEdit *editor) const override { screen->textChanged(editor); }
    void ended(QLineEdit *editor) const override { screen->textEnded(editor, true); }
    bool keyPressed(QLineEdit *editor, int key, Qt::KeyboardModifiers modifiers) const override {
        return screen->handleKey(editor, key, modifiers);
    }
    // A line's account and a cheque's bank are named beside their codes.
    QList<int> toldBy(int column) const override {
        if (column < 0 || column >= columns.size())
            return {};
        // With the columns lineAccount, lineName, lineAmount, column 0 is told by column 1 and the
        // others by none. If the table lacks the name column, indexOf gives -1 and the result is
        // empty.
        const int name = columns[column] == Column::lineAccount ? indexOf(Column::lineName)
                         : columns[column] == Column::bank      ? indexOf(Column::bankName)
                                                                : -1;
        return name < 0 ? QList<int>() : QList<int>{name};
    }
};

} // namespace ui
