// One action a screen offers: caption, icon, keys, when it is enabled and what it does. A screen lists
// its commands in order; an empty entry is a separator.
#pragma once

#include "AccountingUI/framework/Keys.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace ui {

struct Command {
    QString id{};   // "action." + id is the caption's text key
    QString icon{}; // a symbol name of the icon table (commandIcon)
    QString key{};  // one character; empty for none
    Modifiers flags = noModifier;
    QString also{}; // a second key, without modifiers
    QList<KeyPair> more{};
    bool inToolbar = true;
    std::function<bool()> isEnabled{};
    std::function<QCoro::Task<void>()> run{};

    QString caption() const;
    // The key, then `also`, then each of `more`; keys without a Qt sequence are left out.
    QList<QKeySequence> sequences() const;
};

using CommandList = QList<std::optional<Command>>;

// The commands the document screens share (cards, journal entries, vouchers): each one's id, icon and keys
// stand here once, so that they read and answer alike on every screen; the screen says when each is
// enabled and what it runs.
// The line commands (`deleteLine`, `item`, `itemMovement`) stay out of the toolbar.
enum class DocumentCommand {
    view,
    first,
    previous,
    next,
    last,
    search,
    cancel,
    save,
    remove,
    edit,
    create,
    deleteLine,
    item,
    itemMovement,
    discount,
    tax,
    notes
};
Command documentCommand(DocumentCommand which, std::function<bool()> isEnabled,
                        std::function<QCoro::Task<void>()> run);

// The enabled test of commands that can always run.
bool alwaysEnabled();
// The task of a command with nothing to do: its screen is gone, or the work does not apply now.
QCoro::Task<void> noWork();

// The themed icon of a command's symbol name; a null icon for a name the table lacks.
QIcon commandIcon(const QString &symbol);

// Runs the first command with that id when it exists and is enabled; true when it was started.
bool runCommand(const CommandList &commands, const QString &id);

} // namespace ui
