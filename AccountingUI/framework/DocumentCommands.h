// The commands the screens of one saved document at a time (invoices, orders, stock vouchers, journal
// entries) build alike: runs of the screen's members, "view" with the steps through the documents, the
// saved document's PDF and spreadsheet, the line commands and the history.
#pragma once

#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/Lines.h"

#include <QPointer>

namespace ui {

// Runs of a screen's members that do nothing once the screen is gone.
template <class Screen> struct MemberRuns {
    QPointer<Screen> self;

    std::function<QCoro::Task<void>()> act(void (Screen::*action)()) const {
        return [screen = self, action]() -> QCoro::Task<void> {
            if (screen)
                (screen.data()->*action)();
            return noWork();
        };
    }
    std::function<QCoro::Task<void>()> task(QCoro::Task<void> (Screen::*action)()) const {
        return [screen = self, action]() -> QCoro::Task<void> {
            return screen ? (screen.data()->*action)() : noWork();
        };
    }
};

// "view" (F5), which runs `list`, and the four steps, which run `go`; all of them while `idle`.
template <class Step>
CommandList browsingCommands(const std::function<bool()> &idle, std::function<QCoro::Task<void>()> list,
                             const std::function<QCoro::Task<void>(Step)> &go) {
    Command view = documentCommand(DocumentCommand::view, idle, std::move(list));
    view.key = functionKey(5);
    const auto to = [&go](Step step) { return [go, step] { return go(step); }; };
    using D = DocumentCommand;
    return {view, documentCommand(D::first, idle, to(Step::first)),
            documentCommand(D::previous, idle, to(Step::previous)),
            documentCommand(D::next, idle, to(Step::next)), documentCommand(D::last, idle, to(Step::last))};
}

// "preview" (F8) and "print" (F9) of the saved document's PDF, which `pdf` asks the server for.
template <class Screen>
CommandList pdfCommands(QPointer<Screen> self, const std::function<bool()> &enabled,
                        std::function<ScreenController::Produce()> pdf) {
    Command preview{.id = QStringLiteral("preview"),
                    .icon = QStringLiteral("doc.text.magnifyingglass"),
                    .key = functionKey(8),
                    .inToolbar = false};
    preview.isEnabled = enabled;
    preview.run = [self, pdf]() -> QCoro::Task<void> {
        return self && self->saved ? self->preview(pdf()) : noWork();
    };
    Command print{.id = QStringLiteral("print"), .icon = QStringLiteral("printer"), .key = functionKey(9)};
    print.isEnabled = enabled;
    print.run = [self, pdf]() -> QCoro::Task<void> {
        return self && self->saved ? self->print(pdf(), false) : noWork();
    };
    return {preview, print};
}

// "excel": the saved document as the server's spreadsheet, which `sheet` asks for.
template <class Screen>
Command excelCommand(QPointer<Screen> self, std::function<bool()> enabled,
                     std::function<ScreenController::Produce()> sheet) {
    Command excel{.id = QStringLiteral("excel"), .icon = QStringLiteral("tablecells"), .inToolbar = false};
    excel.isEnabled = std::move(enabled);
    excel.run = [self, sheet]() -> QCoro::Task<void> {
        return self && self->saved ? self->exportFile(FileType::spreadsheet, true, std::nullopt, sheet())
                                   : noWork();
    };
    return excel;
}

// The line commands: "deleteLine" while `editing`, and the item's card and movement while `hasItem`.
CommandList lineCommands(LinesController *screen, std::function<bool()> editing,
                         std::function<bool()> hasItem, std::function<QCoro::Task<void>()> card,
                         std::function<QCoro::Task<void>()> movement);

// "serials": the serial numbers of the saved document's items, on Shift+F1 and Alt+F1.
Command serialsCommand(std::function<bool()> enabled, std::function<QCoro::Task<void>()> run);

// "history": the log of the shown document.
Command historyCommand(std::function<bool()> enabled, std::function<QCoro::Task<void>()> run);

} // namespace ui
