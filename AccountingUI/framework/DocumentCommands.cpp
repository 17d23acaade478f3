#include "AccountingUI/framework/DocumentCommands.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

CommandList lineCommands(LinesController *screen, std::function<bool()> editing,
                         std::function<bool()> hasItem, std::function<QCoro::Task<void>()> card,
                         std::function<QCoro::Task<void>()> movement) {
    QPointer<LinesController> self(screen);
    Command dropLine = documentCommand(DocumentCommand::deleteLine, std::move(editing), nullptr);
    dropLine.run = [self]() -> QCoro::Task<void> {
        return self && self->isEditing ? self->deleteLine() : noWork();
    };
    return {dropLine, documentCommand(DocumentCommand::item, hasItem, std::move(card)),
            documentCommand(DocumentCommand::itemMovement, hasItem, std::move(movement))};
}

Command historyCommand(std::function<bool()> enabled, std::function<QCoro::Task<void>()> run) {
    Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false};
    history.isEnabled = std::move(enabled);
    history.run = std::move(run);
    return history;
}

} // namespace ui
