#include "AccountingUI/framework/keys/ShownCommands.h"

#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QHash>
#include <QObject>

namespace ui {

namespace {

// What the screen's commands showed the last time they were shown while it kept nothing.
class Shown final : public QObject {
public:
    explicit Shown(QObject *screen) : QObject(screen) { setObjectName(QLatin1String(name)); }
    static constexpr const char *name = "shownCommands";
    QHash<QString, bool> enabled;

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
    const bool keeping = InputGate::keeps(*screen);
    if (keeping)
        if (const auto was = shown->enabled.constFind(command.id); was != shown->enabled.cend())
            return *was;
    const bool now = command.isEnabled();
    if (!keeping)
        shown->enabled.insert(command.id, now);
    return now;
}

} // namespace ui
