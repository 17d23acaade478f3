#include "AccountingUI/framework/Lines.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/GiveWay.h"
#include "AccountingUI/framework/keys/CellTable.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QToolTip>

// The model and delegate every table of typed lines shares: the lines screens', the vouchers', the cheque
// operations' and the journal entry's.
namespace ui {

namespace {

constexpr int cellInset = 2;

// The room the style leaves a cell's text: within the gap kept before the next column and the margin Qt's
// eliding keeps either side.
int textRoom(const QStyleOptionViewItem &option) {
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).width() - 2 * margin;
}

} // namespace

void CellModel::resetAll() {
    beginResetModel();
    endResetModel();
}

void CellModel::rowChanged(int row) {
    if (row >= 0 && row < rowCount({}) && columnCount({}) > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount({}) - 1));
}

void CellModel::allChanged() {
    if (rowCount({}) > 0 && columnCount({}) > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
}

void CellModel::appended(int row) {
    beginInsertRows({}, row, row);
    endInsertRows();
}

QModelIndex CellDelegate::cellOf(const QWidget *view) const {
    for (const QWidget *w = view; w; w = w->parentWidget())
        if (const auto found = editors.constFind(w); found != editors.cend())
            return *found;
    return {};
}

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    keepToView(opt);
    opt.direction = writing(index, opt.direction);
    // Words take their own direction (a text column writes as the layout does).
    if (opt.direction == option.direction)
        opt.direction = Grid::writing(Grid::Kind::text, opt.direction, index.data().toString());
    QStyledItemDelegate::paint(painter, opt, index);
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const {
    QLineEdit *editor = makeEditor(parent, index);
    editor->setFrame(false);
    editors.insert(editor, QPersistentModelIndex(index));
    // The cells telling of the chosen code follow its text, and tell again once the editor goes.
    // Held as a widget and cast once it is asked: a view being destroyed is no longer a view.
    const QPointer<QWidget> view(qobject_cast<QAbstractItemView *>(parent->parentWidget()));
    const auto retell = [this, view, cell = QPersistentModelIndex(index)] {
        auto *shown = qobject_cast<QAbstractItemView *>(view.data());
        if (!shown || !cell.isValid())
            return;
        for (const int column : toldBy(cell.column()))
            shown->update(cell.sibling(cell.row(), column));
    };
    QObject::connect(editor, &QObject::destroyed, this, [this, editor, view, retell] {
        editors.remove(editor);
        // Later: the view itself may be what is going, its editors with it.
        if (view)
            QMetaObject::invokeMethod(view.data(), retell, Qt::QueuedConnection);
    });
    QObject::connect(editor, &QLineEdit::textChanged, this, retell);
    QObject::connect(editor, &QLineEdit::textEdited, this, [this, editor] { typed(editor); });
    return editor;
}

void CellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (givesWay(index)) {
        option->text.clear();
        return;
    }
    // A zero its column cuts (a column showing nothing, given way) reads as a zero, not as a cut fraction
    // ("0.…"), as a grid's does.
    if (!isFigure(index.column()))
        return;
    option->text = zeroShown(option->fontMetrics, option->text, textRoom(*option));
}

bool CellDelegate::givesWay(const QModelIndex &index) const {
    for (auto open = editors.cbegin(); open != editors.cend(); ++open) {
        const QPersistentModelIndex &cell = open.value();
        if (cell.row() != index.row() || cell.model() != index.model() ||
            !toldBy(cell.column()).contains(index.column()))
            continue;
        // A code in either digits, in either case, is the chosen one's.
        const QString typed = kit::Digits::latin(
            kit::drafts::trimmedSpaces(static_cast<const QLineEdit *>(open.key())->text()));
        if (typed.compare(editedText(cell), Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

void CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    // Filled once: later changes of the line never overwrite what is being typed.
    if (editor->property("filled").toBool())
        return;
    editor->setProperty("filled", true);
    auto *line = static_cast<QLineEdit *>(editor);
    line->setText(editedText(index));
    line->selectAll();
}

void CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const {
    ended(static_cast<QLineEdit *>(editor));
}

void CellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const {
    editor->setGeometry(option.rect.adjusted(cellInset, 1, -cellInset, -1));
}

bool CellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem laid = option;
    laid.widget = view;
    keepToView(laid);
    initStyleOption(&laid, index);
    if (!laid.text.isEmpty() && laid.fontMetrics.horizontalAdvance(laid.text) > textRoom(laid))
        QToolTip::showText(event->globalPos(), laid.text, view->viewport(), option.rect);
    else
        QToolTip::hideText();
    return true;
}

bool CellDelegate::eventFilter(QObject *object, QEvent *event) {
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isTypedLinefeed(*key))
            return keyPressed(editor, Qt::Key_Return, key->modifiers() & ~Qt::ControlModifier);
        return keyPressed(editor, key->key(), key->modifiers()); // else the editor does its usual work
    }
    // The cell stays open as typed while the focus is put away without the user's move (a tab switch, the
    // lock, another window, a menu): nothing is taken, a suggestion only highlighted neither; the list goes
    // with the focus and comes back with it.
    if (editor && event->type() == QEvent::FocusIn)
        bringSuggestionsBack(editor);
    if (editor && event->type() == QEvent::FocusOut &&
        !typingEndsAsFocusLeaves(*static_cast<QFocusEvent *>(event), editor))
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace ui
