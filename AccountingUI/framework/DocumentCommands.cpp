/*
 * Builds ready-made commands for document screens, joining an id, icon and key to the callbacks
 * the caller supplies. Only line deletion acts on a controller directly; whatever the other
 * callbacks capture must outlive the returned commands.
 */
#include "AccountingUI/framework/DocumentCommands.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

CommandList lineCommands(LinesController *screen, std::function<bool()> editing,
                         std::function<bool()> hasItem, std::function<QCoro::Task<void>()> card,
                         std::function<QCoro::Task<void>()> movement) {
    // Turns null when the controller is destroyed, so a command kept longer does nothing instead
    // of reaching a dead screen.
    QPointer<LinesController> self(screen);
    Command dropLine = documentCommand(DocumentCommand::deleteLine, std::move(editing), nullptr);
    dropLine.run = [self]() -> QCoro::Task<void> {
        // Editing may have ended since the command was last enabled, so it is checked again here;
        // noWork() still gives the caller a task.
        return self && self->isEditing ? self->deleteLine() : noWork();
    };
    // Both item commands need hasItem, so it is copied, not moved.
    return {dropLine, documentCommand(DocumentCommand::item, hasItem, std::move(card)),
            documentCommand(DocumentCommand::itemMovement, hasItem, std::move(movement))};
}

Command serialsCommand(std::function<bool()> enabled, std::function<QCoro::Task<void>()> run) {
    // Alt+F1 is the desktop's application menu on many Linux desktops: the menu shows Shift+F1, which
    // reaches the program everywhere, and Alt+F1 works where the desktop lets it through.
    Command serials{.id = u"serials"_s,
                    .icon = u"number"_s,
                    .key = functionKey(1),
                    .flags = shiftModifier,
                    .more = {{functionKey(1), controlModifier}},
                    .inToolbar = false};
    serials.isEnabled = std::move(enabled);
    serials.run = std::move(run);
    return serials;
}

// No key is set here.
Command historyCommand(std::function<bool()> enabled, std::function<QCoro::Task<void>()> run) {
    Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false};
    history.isEnabled = std::move(enabled);
    history.run = std::move(run);
    return history;
}

} // namespace ui
