/*
 * Turns command descriptions into what the interface needs: a caption, key sequences, a themed
 * icon and a started task. documentCommand() fills in the fixed part of a shared command by its
 * enum value and then attaches the caller's enabled test and work. runCommand() finds a command by
 * id in a screen's list, asks that test and starts the work. The icon strings set on the commands
 * are lookup keys for the table in commandIcon(), so a new symbol has to be entered there as well
 * before it shows a picture.
 */
#include "AccountingUI/framework/Command.h"

#include "AccountingKit/Texts.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace ui {

// An id without a text shows as itself: "save" is looked up as "action.save", and the caption
// reads "save" when that key is not found.
QString Command::caption() const {
    return kit::Texts::shared().find(u"action."_s + id).value_or(id);
}

// For `previous` the result is the bracket with commandModifier, then the left arrow with
// controlModifier. An unset `key` or `also` is not tested here; the code counts on keySequence()
// giving an empty sequence for it, which `add` then drops.
QList<QKeySequence> Command::sequences() const {
    QList<QKeySequence> out;
    auto add = [&out](const QString &k, Modifiers f) {
        const QKeySequence sequence = keySequence(k, f);
        if (!sequence.isEmpty())
            out.append(sequence);
    };
    add(key, flags);
    // `flags` belongs to `key` alone. A further key that needs a modifier has to go into `more`,
    // where each pair brings its own.
    add(also, noModifier);
    for (const KeyPair &pair : more)
        add(pair.key, pair.flags);
    return out;
}

// The switch has no default, so a compiler that checks enum switches can point out a new value
// without a case; such a value would come out with an empty id and icon. Either function may be
// empty as far as runCommand() is concerned: no test counts as enabled, and no work starts
// nothing.
Command documentCommand(DocumentCommand which, std::function<bool()> isEnabled,
                        std::function<QCoro::Task<void>()> run) {
    Command command;
    switch (which) {
    case DocumentCommand::view:
        command = {.id = u"view"_s, .icon = u"list.bullet"_s};
        break;
    case DocumentCommand::first:
        command = {.id = u"first"_s, .icon = u"backward.end"_s, .key = homeKey(), .flags = controlModifier};
        break;
    case DocumentCommand::previous:
        command = {.id = u"previous"_s,
                   .icon = u"chevron.backward"_s,
                   .key = u"["_s,
                   .flags = commandModifier,
                   .more = {{leftArrowKey(), controlModifier}}};
        break;
    case DocumentCommand::next:
        command = {.id = u"next"_s,
                   .icon = u"chevron.forward"_s,
                   .key = u"]"_s,
                   .flags = commandModifier,
                   .more = {{rightArrowKey(), controlModifier}}};
        break;
    case DocumentCommand::last:
        command = {.id = u"last"_s, .icon = u"forward.end"_s, .key = endKey(), .flags = controlModifier};
        break;
    case DocumentCommand::search:
        command = {.id = u"search"_s, .icon = u"magnifyingglass"_s, .key = functionKey(1)};
        break;
    case DocumentCommand::cancel:
        command = {.id = u"cancel"_s, .icon = u"arrow.uturn.backward"_s};
        break;
    case DocumentCommand::save:
        command = {.id = u"save"_s,
                   .icon = u"square.and.arrow.down"_s,
                   .key = u"s"_s,
                   .flags = commandModifier,
                   .also = functionKey(2)};
        break;
    case DocumentCommand::remove:
        // The id differs from the enumerator: runCommand() and the caption text know this command
        // as "delete", as they know `create` as "new".
        command = {
            .id = u"delete"_s, .icon = u"trash"_s, .key = forwardDeleteKey(), .flags = controlModifier};
        break;
    case DocumentCommand::edit:
        command = {.id = u"edit"_s,
                   .icon = u"pencil"_s,
                   .key = u"e"_s,
                   .flags = commandModifier,
                   .also = functionKey(3)};
        break;
    case DocumentCommand::create:
        command = {.id = u"new"_s,
                   .icon = u"doc.badge.plus"_s,
                   .key = u"n"_s,
                   .flags = commandModifier,
                   .more = newCommandKeys()};
        break;
    case DocumentCommand::deleteLine:
        // The key is the backspace character itself, while `remove` uses forwardDeleteKey() with
        // another modifier.
        command = {.id = u"deleteLine"_s,
                   .icon = u"minus"_s,
                   .key = u"\b"_s,
                   .flags = commandModifier,
                   .also = functionKey(4),
                   .inToolbar = false};
        break;
    case DocumentCommand::item:
        command = {.id = u"item"_s, .icon = u"shippingbox"_s, .key = functionKey(7), .inToolbar = false};
        break;
    case DocumentCommand::itemMovement:
        command = {.id = u"itemMovement"_s,
                   .icon = u"arrow.left.arrow.right"_s,
                   .key = functionKey(12),
                   .inToolbar = false};
        break;
    case DocumentCommand::discount:
        command = {.id = u"discount"_s,
                   .icon = u"percent"_s,
                   .key = u"d"_s,
                   .flags = controlModifier,
                   .inToolbar = false};
        break;
    case DocumentCommand::tax:
        command = {.id = u"tax"_s,
                   .icon = u"percent"_s,
                   .key = u"t"_s,
                   .flags = controlModifier,
                   .inToolbar = false};
        break;
    case DocumentCommand::notes:
        // The letter is the one `create` uses; only the modifier tells the two apart.
        command = {.id = u"notes"_s,
                   .icon = u"text.alignleft"_s,
                   .key = u"n"_s,
                   .flags = controlModifier,
                   .inToolbar = false};
        break;
    }
    // Set after the switch because each case assigns a whole new Command, which would wipe out
    // functions attached earlier.
    command.isEnabled = std::move(isEnabled);
    command.run = std::move(run);
    return command;
}

// Gives isEnabled something to call. An empty std::function throws when called, so code that asks
// the test without checking it first needs a real function there.
bool alwaysEnabled() {
    return true;
}

// The table is built on the first call and kept for the rest of the run. Several symbols may share
// one theme name, but each symbol should stand here once, since a later entry with the same key
// replaces the earlier one.
QIcon commandIcon(const QString &symbol) {
    // Freedesktop names of the breeze theme for the symbols the command tables use.
    static const QHash<QString, QString> names = {
        {u"magnifyingglass"_s, u"edit-find"_s},
        {u"square.and.arrow.down"_s, u"document-save"_s},
        {u"doc.badge.plus"_s, u"document-new"_s},
        {u"plus"_s, u"list-add"_s},
        {u"pencil"_s, u"document-edit"_s},
        {u"trash"_s, u"edit-delete"_s},
        {u"minus"_s, u"list-remove"_s},
        {u"arrow.clockwise"_s, u"view-refresh"_s},
        {u"tablecells"_s, u"x-office-spreadsheet"_s},
        {u"tablecells.badge.ellipsis"_s, u"x-office-spreadsheet"_s},
        {u"doc.text.magnifyingglass"_s, u"document-preview"_s},
        {u"printer"_s, u"document-print"_s},
        {u"backward.end"_s, u"go-first"_s},
        {u"chevron.backward"_s, u"go-previous"_s},
        {u"chevron.forward"_s, u"go-next"_s},
        {u"forward.end"_s, u"go-last"_s},
        {u"square.and.arrow.down.on.square"_s, u"document-import"_s},
        {u"arrow.uturn.backward"_s, u"edit-undo"_s},
        {u"xmark.circle"_s, u"window-close"_s},
        {u"xmark"_s, u"window-close"_s},
        {u"tag"_s, u"tag"_s},
        {u"list.bullet"_s, u"view-list-text"_s},
        {u"list.bullet.indent"_s, u"format-indent-more"_s},
        {u"list.bullet.rectangle"_s, u"view-list-details"_s},
        {u"doc.on.doc"_s, u"edit-copy"_s},
        {u"sidebar.leading"_s, u"sidebar-expand-left"_s},
        {u"externaldrive"_s, u"drive-harddisk"_s},
        {u"shippingbox"_s, u"package"_s},
        {u"key"_s, u"view-certificate"_s},
        {u"tray.and.arrow.down"_s, u"mail-receive"_s},
        {u"tray.and.arrow.up"_s, u"mail-send"_s},
        {u"book"_s, u"bookmarks-organize"_s},
        {u"cart"_s, u"amarok_cart_view"_s},
        {u"person.badge.plus"_s, u"list-add-user"_s},
        {u"list.clipboard"_s, u"view-task"_s},
        {u"receipt"_s, u"document-print-direct"_s},
        {u"chart.bar"_s, u"office-chart-bar"_s},
        {u"square.grid.2x2"_s, u"view-grid"_s},
        {u"person.text.rectangle"_s, u"view-pim-contacts"_s},
        {u"doc.text"_s, u"document-properties"_s},
        {u"checklist"_s, u"view-calendar-tasks"_s},
        {u"checkmark.circle.fill"_s, u"checkbox"_s},
        {u"checkmark"_s, u"checkmark"_s},
        {u"checkmark.seal"_s, u"dialog-ok-apply"_s},
        {u"xmark.octagon"_s, u"dialog-cancel"_s},
        {u"externaldrive.badge.plus"_s, u"backup"_s},
        {u"clock.arrow.circlepath"_s, u"view-history"_s},
        {u"arrow.triangle.merge"_s, u"merge"_s},
        {u"banknote"_s, u"format-currency"_s},
        {u"dollarsign.circle"_s, u"view-currency-list"_s},
        {u"book.closed"_s, u"view-calendar-journal"_s},
        {u"doc.plaintext"_s, u"text-plain"_s},
        {u"chevron.up.chevron.down"_s, u"transform-move-vertical"_s},
        {u"line.3.horizontal.decrease.circle"_s, u"view-filter"_s},
        {u"lock"_s, u"object-locked"_s},
        {u"lock.open"_s, u"object-unlocked"_s},
        {u"paperclip"_s, u"mail-attachment"_s},
        {u"photo"_s, u"insert-image"_s},
        {u"photo.badge.minus"_s, u"edit-clear"_s},
        {u"plus.square.on.square"_s, u"edit-copy"_s},
        {u"text.alignleft"_s, u"format-justify-left"_s},
        {u"percent"_s, u"format-number-percent"_s},
        {u"calendar.badge.plus"_s, u"appointment-new"_s},
        {u"square.and.pencil"_s, u"document-edit-sign"_s},
        {u"calendar.badge.exclamationmark"_s, u"view-calendar-upcoming-events"_s},
        {u"1.square"_s, u"image-x-generic"_s},
        {u"2.square"_s, u"image-x-generic"_s},
        {u"3.square"_s, u"image-x-generic"_s},
        {u"ticket"_s, u"document-print-preview"_s},
        {u"paperplane"_s, u"document-send"_s},
        {u"paperplane.circle"_s, u"mail-send"_s},
        {u"stop.circle"_s, u"process-stop"_s},
        {u"calendar"_s, u"view-calendar"_s},
        {u"cart.badge.plus"_s, u"amarok_cart_add"_s},
        {u"arrow.uturn.left"_s, u"amarok_cart_remove"_s},
        {u"arrow.down.to.line"_s, u"go-down-skip"_s},
        {u"arrow.up.to.line"_s, u"go-up-skip"_s},
        {u"arrow.left.arrow.right"_s, u"transform-move-horizontal"_s},
        {u"number"_s, u"format-list-ordered"_s},
        {u"eye"_s, u"document-open"_s},
        {u"arrow.triangle.branch"_s, u"vcs-branch"_s},
        {u"barcode"_s, u"view-barcode"_s},
        {u"chart.line.uptrend.xyaxis"_s, u"office-chart-line"_s},
        {u"pause.rectangle"_s, u"media-playback-pause"_s},
        {u"text.badge.plus"_s, u"view-task-add"_s},
        {u"doc.richtext"_s, u"application-pdf"_s},
    };
    const auto it = names.constFind(symbol);
    // The symbol is not itself tried as a theme name. A listed symbol can still give a null icon,
    // when the icon theme in use has no picture of that name.
    return it == names.cend() ? QIcon() : QIcon::fromTheme(*it);
}

// The search ends at the first match even when that command is disabled, so a later one with the
// same id is not reached. False therefore means either not found or not enabled now.
bool runCommand(const CommandList &commands, const QString &id) {
    for (const std::optional<Command> &command : commands) {
        // Separators are empty optionals, so they have to be ruled out before the id is read.
        if (!command || command->id != id)
            continue;
        if (command->isEnabled && !command->isEnabled())
            return false;
        // A QCoro task starts at once: the work runs here up to its first suspension, and dropping
        // the returned task does not cancel the rest.
        if (command->run)
            command->run(); // runs on by itself; the command reports its own failures
        // Reached also when the command has no work set, and it says nothing about whether the
        // work has finished or succeeded.
        return true;
    }
    return false;
}

// Lets a plain lambda that does its work directly, like the one in closeCommand(), still return
// the task type that Command::run asks for.
QCoro::Task<void> noWork() {
    // This statement is what makes the function a coroutine; without it there would be no task to
    // return. The task is already finished when the caller gets it.
    co_return;
}

} // namespace ui
