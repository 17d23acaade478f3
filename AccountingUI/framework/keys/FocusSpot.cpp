#include "AccountingUI/framework/keys/FocusSpot.h"

#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/CellTable.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace ui {

namespace {

int rankOf(const QWidget *widget) {
    int rank = 0;
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return 0;
    for (const QObject *sibling : parent->children()) {
        if (sibling == widget)
            break;
        if (sibling->isWidgetType() && sibling->metaObject() == widget->metaObject())
            ++rank;
    }
    return rank;
}

// The one-line text a widget types into: its own, a spin box's or an editable drop-down's.
QLineEdit *lineOf(QWidget *widget) {
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line;
    if (qobject_cast<QAbstractSpinBox *>(widget))
        return widget->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (auto *box = qobject_cast<QComboBox *>(widget))
        return box->lineEdit();
    return nullptr;
}

void readCaret(QWidget *widget, FocusSpot &spot) {
    if (QLineEdit *line = lineOf(widget)) {
        spot.caret = line->cursorPosition();
        spot.anchor = !line->hasSelectedText()               ? spot.caret
                      : line->selectionStart() == spot.caret ? line->selectionEnd()
                                                             : line->selectionStart();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        spot.caret = plain->textCursor().position();
        spot.anchor = plain->textCursor().anchor();
    } else if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
        spot.caret = rich->textCursor().position();
        spot.anchor = rich->textCursor().anchor();
    }
}

template <typename Edit> void placeCursor(Edit *edit, const FocusSpot &spot) {
    QTextCursor cursor = edit->textCursor();
    const int end = edit->document()->characterCount() - 1;
    cursor.setPosition(qBound(0, spot.anchor, end));
    cursor.setPosition(qBound(0, spot.caret, end), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

void placeCaret(QWidget *widget, const FocusSpot &spot) {
    if (spot.caret < 0)
        return;
    if (QLineEdit *line = lineOf(widget)) {
        const int length = int(line->text().size());
        const int caret = qBound(0, spot.caret, length);
        const int anchor = qBound(0, spot.anchor, length);
        if (anchor == caret)
            line->setCursorPosition(caret);
        else
            line->setSelection(anchor, caret - anchor);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        placeCursor(plain, spot);
    } else if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
        placeCursor(rich, spot);
    }
}

// A field's typing as the spot holds it: its text, still the user's to be taken when the field is left, and
// what refused it said beside it, worded in the language in force.
void putTyping(QLineEdit *line, const FocusSpot &spot) {
    if (line->text() != *spot.text)
        line->setText(*spot.text);
    line->setModified(true);
    if (const Beside *beside = Beside::of(line);
        spot.refusal && (!beside || beside->refusal() != spot.refusal))
        sayBeside(line, spot.refusal);
}

// The typing a field holds that its screen has not taken: none once the screen showed its value in it.
void readTyping(const QLineEdit *line, FocusSpot &spot) {
    const Beside *beside = Beside::of(line);
    spot.refusal = beside ? beside->refusal() : nullptr;
    if (!line->isModified() && !spot.refusal)
        return;
    spot.text = line->text();
    spot.suggestion = shownSuggestion(const_cast<QLineEdit *>(line));
}

// The table's current cell, where its keys go, made so without opening it.
void setCurrentCell(QTableView *table, int row, int column) {
    const QModelIndex index = table->model() ? table->model()->index(row, column) : QModelIndex();
    if (!index.isValid() || index == table->currentIndex() || !table->selectionModel())
        return;
    const QAbstractItemView::EditTriggers triggers = table->editTriggers();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    table->setEditTriggers(triggers);
}

// The widget of the spot focused on the screen, the cell opened; none where the screen has no such place.
// The suggestions a field showed come back `withSuggestions` alone: once the screen has laid out what its
// opening shows, for the list to stand under the field where it ends up.
QWidget *give(QWidget *screen, const FocusSpot spot, bool withSuggestions) {
    bool typingPut = false;
    QWidget *widget = widgetAt(screen, spot.path);
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return nullptr;
    if (spot.row >= 0) {
        auto *table = qobject_cast<QTableView *>(widget);
        if (!table || !table->model())
            return nullptr;
        const QModelIndex index = table->model()->index(spot.row, spot.column);
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (table->selectionBehavior() == QAbstractItemView::SelectRows)
            how |= QItemSelectionModel::Rows;
        QLineEdit *editor = openCellEditor(table, index, how);
        if (!editor)
            return nullptr;
        // Typing the line has not taken stays the user's, unsaved, with what refused it beside it; typing
        // the line took since (a save's) is its value, shown as it is.
        if (spot.text && editor->text() != *spot.text) {
            editor->setText(*spot.text);
            editor->setModified(spot.typed);
            typingPut = spot.typed;
        }
        if (spot.refusal) {
            floatReasonsBeside(editor);
            sayBeside(editor, spot.refusal);
        }
        widget = editor;
    } else if (auto *line = qobject_cast<QLineEdit *>(widget); line && spot.text && !line->isReadOnly()) {
        typingPut = line->text() != *spot.text;
        putTyping(line, spot);
    } else if (auto *table = qobject_cast<QTableView *>(widget); table && spot.currentRow >= 0) {
        setCurrentCell(table, spot.currentRow, spot.currentColumn);
    }
    giveFocusBack(widget);
    // Aimed once it has the focus, which aims a table the program focuses at its current cell.
    if (auto *table = qobject_cast<QTableView *>(widget); table && spot.newLine)
        aimAtNewLine(table);
    // A field the screen filled meanwhile (a customer's salesman landing on the copy) reads as the keys'
    // move into it would have left it: its text selected, for the keys after it to replace.
    if (auto *line = qobject_cast<QLineEdit *>(widget);
        line && !spot.text && spot.shown && line->text() != *spot.shown)
        line->selectAll();
    else
        placeCaret(widget, spot);
    // Typing put back is unsaved on the screen, as the user's own is: its tab says so.
    if (auto *owner = qobject_cast<ScreenController *>(screen); typingPut && owner && owner->onChange)
        owner->onChange();
    // Shown once the field has the focus: the field the focus leaves closes every suggestion of its screen.
    if (auto *line = qobject_cast<QLineEdit *>(widget);
        line && withSuggestions && spot.row < 0 && spot.suggestion)
        suggestAgain(line, *spot.suggestion);
    return widget;
}

// Gives the spot once the screen's opening has ended: rows read again close an open cell, fields shown
// again drop the focus. The opening's job may start and end before the next turn (its reads answered from
// memory) or run on long after: the keeper hears every job end from the moment the spot is given. What the
// user gives meanwhile is kept by the screen's waits (keys/InputGate.h); a copy made in a screen's place
// waits for its spot too, so that what was given goes on from there, not from a field the copy handed the
// focus to as it laid itself out. So does a screen shown again (a tab, the unlock) with input kept for it:
// that input was given after the spot, and goes on once it has been given for the last time, never under it.
class SpotKeeper : public QObject {
public:
    SpotKeeper(ScreenController *on, FocusSpot kept, bool copy)
        : QObject(on), screen(on), spot(std::move(kept)) {
        if (copy)
            waiting = InputGate::wait(on, InputGate::Why::copy);
        else if (InputGate::holdsInput(*on))
            waiting = InputGate::wait(on, InputGate::Why::opening);
        connect(on, &ScreenController::jobEnded, this, [this] {
            hasJobEnded = true;
            QPointer<SpotKeeper> self(this);
            QTimer::singleShot(0, this, [self] {
                // A job that follows at once is still the opening: the spot is given once that ends.
                if (self && self->screen && !self->screen->isBusy)
                    self->again();
            });
        });
    }

    // The screen's opening job, if it runs one, started by the next turn; without one, what the screen did
    // as it showed (a first field focused) has been done by then.
    void checkOpening() {
        if (!screen || (!screen->isBusy && !hasJobEnded))
            again();
    }

    // The spot given once the opening has ended; what was given meanwhile goes on from there.
    void again() {
        if (isDone)
            return;
        isDone = true;
        deleteLater();
        if (screen && screen->isVisible())
            give(screen, spot, true);
        waiting.end();
    }

    QPointer<ScreenController> screen;
    FocusSpot spot;
    InputGate::Wait waiting;
    bool hasJobEnded = false;
    bool isDone = false;
};

} // namespace

QList<FocusSpot::Step> placeOf(const QWidget *screen, const QWidget *widget) {
    QList<FocusSpot::Step> path;
    for (const QWidget *at = widget; at && at != screen; at = at->parentWidget())
        path.prepend({QString::fromLatin1(at->metaObject()->className()), at->objectName(), rankOf(at)});
    return path;
}

QWidget *widgetAt(QWidget *screen, const QList<FocusSpot::Step> &path) {
    QWidget *at = screen;
    for (const FocusSpot::Step &step : path) {
        QWidget *next = nullptr;
        int rank = 0;
        for (QObject *child : at->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            if (!widget || QString::fromLatin1(widget->metaObject()->className()) != step.className)
                continue;
            if (rank++ == step.rank) {
                next = widget;
                break;
            }
        }
        if (!next || next->objectName() != step.name)
            return nullptr;
        at = next;
    }
    return at;
}

std::optional<FocusSpot> focusSpot(const QWidget *screen, const QWidget *focus) {
    if (!screen || !focus || !screen->isAncestorOf(focus))
        return std::nullopt;
    FocusSpot spot;
    const QWidget *place = focus;
    // An open cell is its table's, at its row and column.
    for (const QWidget *at = focus->parentWidget(); at && at != screen; at = at->parentWidget()) {
        auto *table = qobject_cast<const QTableView *>(at);
        if (!table || !table->viewport()->isAncestorOf(focus))
            continue;
        QModelIndex index = table->currentIndex();
        if (table->indexWidget(index) != focus) {
            const QWidget *editor = focus;
            while (editor->parentWidget() != table->viewport())
                editor = editor->parentWidget();
            index = table->indexAt(editor->geometry().center());
        }
        if (!index.isValid())
            break;
        spot.row = index.row();
        spot.column = index.column();
        if (const QLineEdit *line = lineOf(const_cast<QWidget *>(focus))) {
            spot.text = line->text();
            spot.typed = line->isModified();
            const Beside *beside = Beside::of(line);
            spot.refusal = beside ? beside->refusal() : nullptr;
        }
        place = table;
        break;
    }
    if (const auto *line = qobject_cast<const QLineEdit *>(focus); line && place == focus) {
        readTyping(line, spot);
        spot.shown = line->text();
    }
    // A table of typed cells opens its current one as it changes: given the focus with none, it would take
    // and open its first.
    if (const auto *table = qobject_cast<const QTableView *>(focus);
        table && (table->editTriggers() & QAbstractItemView::CurrentChanged) &&
        table->currentIndex().isValid()) {
        spot.currentRow = table->currentIndex().row();
        spot.currentColumn = table->currentIndex().column();
    }
    if (const auto *table = qobject_cast<const QTableView *>(focus))
        spot.newLine = aimsAtNewLine(table);
    spot.path = placeOf(screen, place);
    spot.takenOn = screen;
    readCaret(const_cast<QWidget *>(focus), spot);
    return spot;
}

bool giveFocusTo(ScreenController *screen, const FocusSpot &spot) {
    if (!screen)
        return false;
    QWidget *given = give(screen, spot, false);
    auto *keeper = new SpotKeeper(screen, spot, spot.takenOn != screen);
    // The opening job starts as the screen shows, or as it is made; a screen that lays its widgets out as
    // it is first shown shows them on the next turn: the spot is given then.
    QPointer<SpotKeeper> kept(keeper);
    QTimer::singleShot(0, keeper, [kept] {
        if (kept)
            kept->checkOpening();
    });
    return given != nullptr;
}

QWidget *giveFocusNow(QWidget *screen, FocusSpot spot) {
    if (!screen)
        return nullptr;
    // What the cell or field showed, to tell whether the screen shows another text there now.
    if (spot.row >= 0)
        spot.shown = spot.text;
    spot.text.reset();
    spot.typed = false;
    spot.refusal = nullptr;
    spot.suggestion.reset();
    return give(screen, spot, false);
}

void giveFocusBack(QWidget *widget, const FocusSpot &spot) {
    giveFocusBack(widget);
    // The spot is of this widget (or of the table whose cell it is), its text as it was.
    const QWidget *at =
        spot.takenOn ? widgetAt(const_cast<QWidget *>(spot.takenOn.data()), spot.path) : nullptr;
    if (!at || (at != widget && !at->isAncestorOf(widget)))
        return;
    const QLineEdit *line = lineOf(widget);
    const std::optional<QString> read = spot.shown ? spot.shown : spot.text;
    if (!line || (read && line->text() == *read))
        placeCaret(widget, spot);
}

std::optional<FocusSpot> keptSpot(const ScreenController *screen) {
    if (!screen)
        return std::nullopt;
    for (QObject *child : screen->children())
        if (const auto *keeper = dynamic_cast<const SpotKeeper *>(child); keeper && !keeper->isDone) {
            FocusSpot kept = keeper->spot;
            kept.takenOn = screen; // where the keys are now, whatever screen the spot came from
            return kept;
        }
    return std::nullopt;
}

} // namespace ui
