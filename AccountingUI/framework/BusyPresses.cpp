#include "AccountingUI/framework/BusyPresses.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace ui {

namespace {

// A choice: a checkable button, or a drop-down with its line and list button.
bool isChoice(const QWidget *widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
            button && button->isCheckable())
            return true;
        if (qobject_cast<const QComboBox *>(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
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
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !screen)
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
        return true;
    }

private:
    QPointer<QWidget> screen;
    bool refusing = false;
};

} // namespace

void refusePressesWhileBusy(QWidget *screen, bool busy) {
    auto *refuser = dynamic_cast<PressRefuser *>(
        screen->findChild<QObject *>(QLatin1String(PressRefuser::name), Qt::FindDirectChildrenOnly));
    if (!refuser) {
        if (!busy)
            return;
        refuser = new PressRefuser(screen);
    }
    refuser->setRefusing(busy);
}

} // namespace ui
