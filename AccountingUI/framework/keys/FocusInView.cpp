#include "AccountingUI/framework/keys/FocusInView.h"

#include "AccountingKit/Texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace ui {

namespace {

// The room kept between the widget and the edge of the view.
constexpr int edgeRoom = 6;

// How far the view must move along one axis for the span [from, to) to show within [shownFrom, shownTo):
// none when it does; to the span's start (`fromStart`) or its end when it is longer than the view.
int shift(int from, int to, int shownFrom, int shownTo, bool fromStart) {
    if (to - from > shownTo - shownFrom)
        return fromStart ? from - shownFrom : to - shownTo;
    if (from < shownFrom)
        return from - shownFrom;
    if (to > shownTo)
        return to - shownTo;
    return 0;
}

// Whether the outermost scroll area around the widget is the one that shows `content`.
bool outermostShows(const QWidget *widget, const QWidget *content) {
    const QScrollArea *outermost = nullptr;
    // qobject_cast, not the area's own members: an area being destroyed is a plain widget by then.
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(outer))
            outermost = area;
    return outermost && outermost->widget() == content;
}

// The widget whose focus is being given back as the user left it: the view does not follow it.
QPointer<QWidget> givenBack;

// Brings the widget into view before text reaches it while it does not show whole.
class TypingInView final : public QObject {
public:
    explicit TypingInView(QWidget *widget) : QObject(widget) {
        setObjectName(name);
        widget->installEventFilter(this);
    }

    static constexpr const char *name = "typingInView";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (changesText(event))
            showForTyping(static_cast<QWidget *>(watched));
        return false;
    }
};

void watchTyping(QWidget *widget) {
    if (!widget->findChild<QObject *>(QLatin1String(TypingInView::name), Qt::FindDirectChildrenOnly))
        new TypingInView(widget);
}

// Whether the span [from, to) shows within [shownFrom, shownTo): inside it, or over all of it when longer.
bool spanShows(int from, int to, int shownFrom, int shownTo) {
    if (to - from > shownTo - shownFrom)
        return from <= shownFrom && to >= shownTo;
    return from >= shownFrom && to <= shownTo;
}

// The cell of the view that the widget stands over, as its editor: invalid for any other widget.
QModelIndex cellUnder(const QAbstractItemView *view, const QWidget *widget) {
    const QModelIndex under = view->indexAt(widget->geometry().center());
    if (under.isValid() && view->indexWidget(under) == widget)
        return under;
    const QModelIndex current = view->currentIndex();
    return current.isValid() && view->indexWidget(current) == widget ? current : QModelIndex();
}

} // namespace

// A table's keys go to its current cell, which the table keeps in its own view, so its headings down to that
// cell's row (its first row when none is current) is enough; a page opening on its table stays at its top,
// filters in view.
QSize keysLandIn(const QWidget *widget) {
    const auto *table = qobject_cast<const QAbstractItemView *>(widget);
    if (!table)
        return widget->size();
    const QWidget *cells = table->viewport();
    QRect row = table->visualRect(table->currentIndex()) & cells->rect();
    if (row.isEmpty())
        row = QRect(0, 0, cells->width(), std::min(cells->height(), 2 * table->fontMetrics().height()));
    return {widget->width(), std::min(widget->height(), cells->mapTo(widget, row.bottomLeft()).y() + 1)};
}

void leaveKeysToFields(QScrollArea *area) {
    area->setFocusPolicy(Qt::NoFocus);
}

QMetaObject::Connection followFocus(QScrollArea *area) {
    leaveKeysToFields(area);
    const QPointer<QWidget> content = area->widget();
    return QObject::connect(qApp, &QApplication::focusChanged, area, [content](QWidget *, QWidget *now) {
        if (!now || !content || !content->isAncestorOf(now))
            return;
        typeInView(now);
        // A click focuses what is under the pointer: moving the view then would take the click elsewhere.
        if (now == givenBack || QGuiApplication::mouseButtons() != Qt::NoButton ||
            !outermostShows(now, content))
            return;
        showInView(now);
        // The focus often comes with a change of what the page shows (a new record's fields, a page
        // switched): once its layout has run, the widget is placed again.
        QTimer::singleShot(0, now, [now] {
            if (now->hasFocus())
                showInView(now);
        });
    });
}

void focusInView(QWidget *widget, Qt::FocusReason reason) {
    const bool had = widget->hasFocus();
    widget->setFocus(reason);
    if (had)
        showInView(widget);
}

void giveFocusBack(QWidget *widget) {
    // A table the user left with no current cell keeps none: Qt's view makes its first cell current as it
    // takes the focus, once its rows were read anew (a step landed while the tab was away), and a table whose
    // cells open as they become current would open that one, taking the keys from the table.
    auto *view = qobject_cast<QAbstractItemView *>(widget);
    const bool noCurrent = view && view->selectionModel() && !view->currentIndex().isValid();
    const QAbstractItemView::EditTriggers triggers =
        view ? view->editTriggers() : QAbstractItemView::EditTriggers();
    if (noCurrent)
        view->setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
    givenBack = widget;
    widget->setFocus(Qt::OtherFocusReason);
    givenBack = nullptr;
    if (noCurrent && view->selectionModel() && view->currentIndex().isValid())
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (noCurrent)
        view->setEditTriggers(triggers);
    // A table given back too: the first key shows it, as it shows any field.
    watchTyping(widget);
}

void showInView(QWidget *widget) {
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(outer);
            view && widget->parentWidget() == view->viewport()) {
            if (const QModelIndex cell = cellUnder(view, widget); cell.isValid())
                view->scrollTo(cell);
            continue;
        }
        auto *area = qobject_cast<QScrollArea *>(outer);
        QWidget *content = area ? area->widget() : nullptr;
        if (!content || !content->isAncestorOf(widget))
            continue;
        const QRect box = QRect(widget->mapTo(content, QPoint()), keysLandIn(widget))
                              .adjusted(-edgeRoom, -edgeRoom, edgeRoom, edgeRoom);
        // What the view shows of the content, in the content's own terms.
        const QRect shown(-content->pos(), area->viewport()->size());
        QScrollBar *down = area->verticalScrollBar();
        down->setValue(down->value() +
                       shift(box.top(), box.bottom() + 1, shown.top(), shown.bottom() + 1, true));
        // Sideways the bar counts from the reading start: right to left, its value grows to the left.
        const bool mirrored = area->isRightToLeft();
        const int across = shift(box.left(), box.right() + 1, shown.left(), shown.right() + 1, !mirrored);
        QScrollBar *side = area->horizontalScrollBar();
        side->setValue(side->value() + (mirrored ? -across : across));
    }
}

void showFromTop(QWidget *widget) {
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(outer); area && area->widget()) {
            // Sideways the bars count from the reading start in both directions of writing.
            area->verticalScrollBar()->setValue(0);
            area->horizontalScrollBar()->setValue(0);
        }
}

} // namespace ui

namespace ui {

bool showsWhole(const QWidget *widget) {
    if (!widget->isVisible())
        return false;
    for (const QWidget *outer = widget->parentWidget(); outer && !outer->isWindow();
         outer = outer->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(outer);
        const QWidget *viewport = area ? area->viewport() : nullptr;
        if (!viewport || !viewport->isAncestorOf(widget))
            continue;
        const QRect box(widget->mapTo(viewport, QPoint()), widget->size());
        const QRect shown = viewport->rect();
        if (!spanShows(box.top(), box.bottom() + 1, shown.top(), shown.bottom() + 1) ||
            !spanShows(box.left(), box.right() + 1, shown.left(), shown.right() + 1))
            return false;
    }
    return true;
}

void typeInView(QWidget *widget) {
    // A table's own text goes to its cells, which come into view themselves as they open.
    if (!qobject_cast<QAbstractItemView *>(widget))
        watchTyping(widget);
}

void showForTyping(QWidget *widget) {
    if (!showsWhole(widget))
        showInView(widget);
}

namespace {

// The note refused text shows stays for a reading time through the keys that follow it, a Tab to the next
// place among them: Qt takes a tip down at once as the focus moves. A click, a wheel or another window takes
// it down, as it does any tip, and so does its widget going.
class RefusalNote final : public QObject {
public:
    static constexpr int readingMs = 3000;

    static RefusalNote &shared() {
        static QPointer<RefusalNote> note;
        if (!note) {
            note = new RefusalNote;
            note->setParent(qApp);
        }
        return *note;
    }

    void show(QWidget *on, QRect place, QString text) {
        widget = on;
        where = place;
        said = std::move(text);
        shown.start();
        if (!filtering)
            qApp->installEventFilter(this);
        filtering = true;
        showAgain();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (isLive())
                QTimer::singleShot(0, this, [this] { showAgain(); });
            else
                end();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            end();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool isLive() const {
        return widget && widget->isVisible() && shown.isValid() && shown.elapsed() < readingMs;
    }

    void showAgain() {
        if (!isLive()) {
            end();
            return;
        }
        // A tip Qt took down is deleted later, and would take the tip shown after it with it: it goes now.
        if (!QToolTip::isVisible())
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String("qtooltip_label") && !window->isVisible())
                    delete window;
        if (!QToolTip::isVisible() || QToolTip::text() != said)
            QToolTip::showText(widget->mapToGlobal(where.center()), said, widget, where);
    }

    void end() {
        if (filtering)
            qApp->removeEventFilter(this);
        filtering = false;
        shown.invalidate();
    }

    QPointer<QWidget> widget;
    QRect where;
    QString said;
    QElapsedTimer shown;
    bool filtering = false;
};

} // namespace

void refuseTyping(QWidget *widget, QRect where, QStringView why) {
    QApplication::beep();
    RefusalNote::shared().show(widget, where, kit::text(why));
}

QRect refusalPlace(const QAbstractItemView *view, bool forCurrent, QPoint pressedAt) {
    const QRect shown = view->viewport()->rect();
    const QRect current = view->visualRect(view->currentIndex());
    if (forCurrent && shown.intersects(current))
        return current;
    if (shown.contains(pressedAt))
        return QRect(pressedAt, QSize(1, 1));
    return shown;
}

std::function<void(QLineEdit *)> textOf(QEvent *event) {
    if (event->type() == QEvent::InputMethod) {
        auto *commit = static_cast<QInputMethodEvent *>(event);
        if (commit->commitString().isEmpty())
            return {};
        return [commit](QLineEdit *field) { QCoreApplication::sendEvent(field, commit); };
    }
    if (event->type() != QEvent::KeyPress)
        return {};
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::Paste)) {
        if (QGuiApplication::clipboard()->text().isEmpty())
            return {};
        return [](QLineEdit *field) { field->paste(); };
    }
    if (!typesText(key))
        return {};
    return [key](QLineEdit *field) { QCoreApplication::sendEvent(field, key); };
}

bool focusAimsAtCurrent(const QWidget *table, Qt::FocusReason reason) {
    // Given back as the user left it (a tab shown again, the unlock): aimed where the user left it.
    if (table && table == givenBack)
        return false;
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

bool holdsOnlyAModifier(const QKeyEvent *key) {
    const int code = key->key();
    return (code >= Qt::Key_Shift && code <= Qt::Key_ScrollLock) || code == Qt::Key_AltGr;
}

bool typesText(const QKeyEvent *key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

bool changesText(const QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        return typesText(key) || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
               key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
               key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
               key->matches(QKeySequence::DeleteStartOfWord) || key->matches(QKeySequence::DeleteEndOfWord) ||
               key->matches(QKeySequence::DeleteEndOfLine) || key->matches(QKeySequence::DeleteCompleteLine);
    }
    case QEvent::InputMethod:
        return !static_cast<const QInputMethodEvent *>(event)->commitString().isEmpty();
    default:
        return false;
    }
}

} // namespace ui
