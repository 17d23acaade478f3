#include "AccountingUI/framework/keys/BusyPresses.h"

#include "AccountingUI/framework/keys/FocusInView.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>

namespace ui {

namespace {

// The choice a widget is part of: a checkable button, or a drop-down with its line and list button.
const QWidget *choiceOf(const QWidget *widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
            button && button->isCheckable())
            return widget;
        if (qobject_cast<const QComboBox *>(widget))
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

bool isChoice(const QWidget *widget) {
    return choiceOf(widget) != nullptr;
}

// Watches the application only while its screen is busy.
class PressRefuser final : public QObject {
public:
    explicit PressRefuser(QWidget *screen) : QObject(screen), screen(screen) { setObjectName(name); }

    static constexpr const char *name = "busyPresses";

    void setRefusing(bool on) {
        if (on == refusing)
            return;
        refusing = on;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (!screen)
            return false;
        // A focused choice takes no key that changes it (arrows, letters, Space); the keys that leave it,
        // cancel or confirm pass. A wheel would turn it too (over one not gone into it scrolls the page).
        if (type == QEvent::KeyPress || type == QEvent::Wheel) {
            auto *target = qobject_cast<QWidget *>(watched);
            const QWidget *choice = target && screen->isAncestorOf(target) ? choiceOf(target) : nullptr;
            if (!choice)
                return false;
            if (type == QEvent::KeyPress && passesWhileBusy(static_cast<QKeyEvent *>(event)->key()))
                return false;
            if (type == QEvent::Wheel && !choice->hasFocus())
                return false;
            event->accept();
            if (type == QEvent::KeyPress)
                refused(choice);
            return true;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;
        // The window's press comes first: Qt gives the focus to the widget under it before any filter of
        // the widget's own press runs.
        QWidget *target = qobject_cast<QWidget *>(watched);
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            QWidget *top = screen->window();
            if (top->windowHandle() != window)
                return false;
            target = top->childAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        }
        if (!target || !screen->isAncestorOf(target) || !isChoice(target))
            return false;
        event->accept();
        refused(choiceOf(target));
        return true;
    }

private:
    // Said beside the choice, as its text fields say it: not lost unseen.
    static void refused(const QWidget *choice) {
        auto *widget = const_cast<QWidget *>(choice);
        refuseTyping(widget, widget->rect(), u"typing.whileSaving");
    }

    static bool passesWhileBusy(int key) {
        return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape ||
               key == Qt::Key_Return || key == Qt::Key_Enter;
    }

    QPointer<QWidget> screen;
    bool refusing = false;
};

// The text fields a sheet made read-only for its save, given back their typing when it ends.
class TypingHold final : public QObject {
public:
    explicit TypingHold(QWidget *sheet) : QObject(sheet), sheet(sheet) { setObjectName(name); }

    static constexpr const char *name = "busyTyping";

    void setHolding(bool on) {
        if (on) {
            if (!held.isEmpty())
                return;
            for (QWidget *field : sheet->findChildren<QWidget *>())
                if (isWritable(field)) {
                    setReadOnly(field, true);
                    field->installEventFilter(this);
                    held.append(field);
                }
            return;
        }
        for (const QPointer<QWidget> &field : std::as_const(held))
            if (field) {
                field->removeEventFilter(this);
                setReadOnly(field, false);
            }
        held.clear();
    }

protected:
    // Text typed into a held field says why it does not go in, beside the field.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!changesText(event))
            return false;
        auto *field = static_cast<QWidget *>(watched);
        refuseTyping(field, field->rect(), u"typing.whileSaving");
        return true;
    }

private:
    static bool isWritable(QWidget *field) {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            return !line->isReadOnly();
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
            return !spin->isReadOnly();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            return !plain->isReadOnly();
        if (auto *rich = qobject_cast<QTextEdit *>(field))
            return !rich->isReadOnly();
        return false;
    }
    static void setReadOnly(QWidget *field, bool on) {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setReadOnly(on);
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
            spin->setReadOnly(on);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            plain->setReadOnly(on);
        else if (auto *rich = qobject_cast<QTextEdit *>(field))
            rich->setReadOnly(on);
    }

    QWidget *sheet;
    QList<QPointer<QWidget>> held;
};

void refusePressesWhileBusy(QWidget *sheet, bool busy) {
    auto *refuser = dynamic_cast<PressRefuser *>(
        sheet->findChild<QObject *>(QLatin1String(PressRefuser::name), Qt::FindDirectChildrenOnly));
    if (!refuser) {
        if (!busy)
            return;
        refuser = new PressRefuser(sheet);
    }
    refuser->setRefusing(busy);
}

} // namespace

void refuseInputWhileBusy(QWidget *sheet, bool busy) {
    refusePressesWhileBusy(sheet, busy);
    auto *hold = dynamic_cast<TypingHold *>(
        sheet->findChild<QObject *>(QLatin1String(TypingHold::name), Qt::FindDirectChildrenOnly));
    if (!hold) {
        if (!busy)
            return;
        hold = new TypingHold(sheet);
    }
    hold->setHolding(busy);
}

} // namespace ui
