// Key equivalents of the screens' commands. Commands name their keys as one character, with the
// function and navigation keys as the private-use characters U+F700 and up, and modifier flags; one
// function turns that into the Qt key sequence, so every table of commands maps its keys alike.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace ui {

// The modifier flags the command tables use: command is the PC's Ctrl, control is Alt.
enum Modifier : unsigned {
    noModifier = 0,
    shiftModifier = 0x20000,
    controlModifier = 0x40000,
    commandModifier = 0x100000,
};
using Modifiers = unsigned;

struct KeyPair {
    QString key;
    Modifiers flags = noModifier;
    bool operator==(const KeyPair &) const = default;
};

// The key of function key Fn (1 to 35): the single character U+F703 + n.
QString functionKey(int n);

const QString &homeKey();
const QString &endKey();
const QString &leftArrowKey();
const QString &rightArrowKey();
const QString &forwardDeleteKey();
const QString &helpKey();
const QString &insertKey();
// The further keys of "new" on the record screens: Help and Insert, each with control.
const QList<KeyPair> &newCommandKeys();

// The Qt sequence of one key with its flags; empty for an empty key and for keys PC keyboards lack
// (Help). Control-Tab and Control-Shift-Tab stay Ctrl+Tab and Ctrl+Shift+Tab, the desktop's tab keys.
QKeySequence keySequence(const QString &key, Modifiers flags);

} // namespace ui
