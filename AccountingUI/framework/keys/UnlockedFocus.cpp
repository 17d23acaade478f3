/*
 * Parks a focus request in a named child object of the screen while its host holds questions, and
 * runs it on a turn after the lock changes. Later requests find that child by its name and
 * overwrite its field and callback, so one waiter serves them all.
 */
#include "AccountingUI/framework/keys/UnlockedFocus.h"

#include "AccountingUI/framework/Screen.h"

#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

// The focus a locked screen waits to give, as a child of the screen: it goes with it.
class WaitingFocus final : public QObject {
public:
    explicit WaitingFocus(ScreenController *on) : QObject(on), screen(on) {
        setObjectName(name());
        wait();
    }
    static QString name() { return QStringLiteral("unlockedFocus"); }

    QPointer<QWidget> field;
    std::function<void(QWidget *)> give;

private:
    void wait() {
        connect(
            screen->app.data(), &ScreenHost::lockChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { unlocked(); }); }, Qt::SingleShotConnection);
    }
    // A lock change can also be a new lock, and the connection is spent after one signal, so it is
    // armed again then.
    void unlocked() {
        if (screen->app && screen->app->holdsQuestions(screen)) {
            wait(); // locked again meanwhile
            return;
        }
        const QPointer<QWidget> to = field;
        const std::function<void(QWidget *)> run = std::move(give);
        // Deletion comes only on a later turn; without its name this object can't be found by a
        // focus asked for inside `run`, which would be lost with it.
        setObjectName(QString());
        deleteLater();
        if (to && run)
            run(to);
    }

    ScreenController *const screen;
};

} // namespace

// On false, `give` was neither run nor stored.
bool focusWaitsForUnlock(ScreenController *screen, QWidget *field, std::function<void(QWidget *)> give) {
    if (!screen || !screen->app || !screen->app->holdsQuestions(screen))
        return false;
    auto *waiting = static_cast<WaitingFocus *>(
        screen->findChild<QObject *>(WaitingFocus::name(), Qt::FindDirectChildrenOnly));
    if (!waiting)
        waiting = new WaitingFocus(screen);
    waiting->field = field;
    waiting->give = std::move(give);
    return true;
}

// The screen itself holding the focus counts as elsewhere, since a widget is not its own ancestor.
QWidget *keysLettingGo(ScreenController *screen, QWidget *to) {
    if (QWidget *focused = screen->window()->focusWidget(); focused && screen->isAncestorOf(focused))
        return focused;
    if (screen->app)
        screen->app->keysAwayTo(screen, to);
    return nullptr;
}

} // namespace ui
