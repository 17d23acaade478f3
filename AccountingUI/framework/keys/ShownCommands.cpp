#include "AccountingUI/framework/keys/ShownCommands.h"

#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

// What the screen's commands showed the last time they were shown.
class Shown final : public QObject {
public:
    explicit Shown(QObject *screen) : QObject(screen) { setObjectName(QLatin1String(name)); }
    static constexpr const char *name = "shownCommands";
    QHash<QString, bool> enabled;
    // A copy made in a screen's place, on the turn it was made: before its opening's waits begin, its
    // commands stand as that screen showed them.
    bool madeNow = false;

    static Shown *of(ScreenController *screen) {
        auto *shown = screen->findChild<Shown *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        return shown ? shown : new Shown(screen);
    }
};

} // namespace

bool showsEnabled(ScreenController *screen, const Command &command) {
    if (!command.isEnabled)
        return true;
    if (!screen)
        return command.isEnabled();
    Shown *shown = Shown::of(screen);
    bool shows = command.isEnabled();
    // Enabled meanwhile, it shows so; one the wait's own busy state disabled shows as the user saw it; after
    // a command kept, it may be offered in its turn.
    if (InputGate::keeps(*screen) || shown->madeNow)
        shows = shows || shown->enabled.value(command.id, false) || InputGate::keepsCommand(*screen);
    shown->enabled.insert(command.id, shows);
    return shows;
}

void showCommandsAsOn(ScreenController &copy, ScreenController &screen) {
    Shown *shown = Shown::of(&copy);
    shown->enabled = Shown::of(&screen)->enabled;
    shown->madeNow = true;
    QTimer::singleShot(0, shown, [shown, copy = QPointer<ScreenController>(&copy)] {
        shown->madeNow = false;
        // Keeping nothing by then, it shows its commands as they are.
        if (copy && !InputGate::keeps(*copy) && copy->onChange)
            copy->onChange();
    });
}

} // namespace ui
