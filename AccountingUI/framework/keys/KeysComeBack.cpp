#include "AccountingUI/framework/keys/KeysComeBack.h"

#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/FocusSpot.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace ui {

namespace {

// The window a question or sheet stood over takes the keys back as it goes, as a window manager gives them
// to the window a dialog was over (and as none does under some platforms); not while the user is in another
// window or program, where they stay.
void takeKeysBack(QWidget *window) {
    const QWindow *focused = QGuiApplication::focusWindow();
    if (!window->isActiveWindow() && focused && !focused->isVisible())
        window->activateWindow();
}

class KeysComeBack final : public QObject {
public:
    explicit KeysComeBack(QWidget *owner) : QObject(owner), holder(owner) {
        setObjectName(QLatin1String(name));
        owner->installEventFilter(this);
    }

    static constexpr const char *name = "keysComeBack";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == holder && event->type() == QEvent::WindowBlocked)
            blocked();
        else if (watched == holder && event->type() == QEvent::WindowUnblocked)
            unblocked();
        return false;
    }

private:
    void blocked() {
        QWidget *window = holder->window();
        // What opens over the sheet that now stands over the holder gives the keys back in that sheet.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->window() != window)
            keysComeBackAfterModals(modal->window());
        QWidget *focus = window->focusWidget();
        const bool held = focus && (focus == holder || holder->isAncestorOf(focus));
        had = held ? focus : nullptr;
        // The field's text, caret and selection, for when it has the keys again.
        typing.emplace(held ? qobject_cast<QLineEdit *>(focus) : nullptr);
    }

    void unblocked() {
        const QPointer<QWidget> to = std::exchange(had, nullptr);
        const std::optional<KeptTyping> kept = std::exchange(typing, std::nullopt);
        QWidget *window = holder->window();
        // Gone, hidden or disabled by what was answered (a line removed, the screen locked): nothing to go
        // to. Nor where the keys were off the screen (on its bar): the window takes them back all the same,
        // to where it had them.
        if (!to || to->window() != window || !to->isVisible() || !to->isEnabled()) {
            if (!to && holder->isVisible())
                takeKeysBack(window);
            return;
        }
        // Put elsewhere meanwhile: the answer chose where the keys go.
        if (QWidget *now = window->focusWidget(); now && now != to)
            return;
        takeKeysBack(window);
        if (kept)
            kept->giveBack();
        if (!qobject_cast<QLineEdit *>(to.data()))
            giveFocusBack(to);
    }

    QWidget *const holder;
    QPointer<QWidget> had;
    std::optional<KeptTyping> typing;
};

} // namespace

void keysComeBackAfterModals(QWidget *holder) {
    if (holder &&
        !holder->findChild<QObject *>(QLatin1String(KeysComeBack::name), Qt::FindDirectChildrenOnly))
        new KeysComeBack(holder);
}

void takeTypingKeepingKeys(QWidget *screen) {
    QWidget *window = screen ? screen->window() : nullptr;
    QWidget *focused = window ? window->focusWidget() : nullptr;
    if (!focused || !screen->isAncestorOf(focused))
        return;
    const std::optional<FocusSpot> spot = focusSpot(screen, focused);
    focused->clearFocus();
    if (spot && !window->focusWidget())
        giveFocusNow(screen, *spot);
}

} // namespace ui
