/*
 * Turns one-character command keys and modifier flags into Qt key sequences. The accessors build
 * the characters from the constants below, and keySequence looks such a character up through
 * qtKey, then adds the modifiers. A key with no Qt counterpart comes back as 0 from qtKey and as
 * an empty sequence from keySequence.
 */
#include "AccountingUI/framework/Keys.h"

#include <QHash>

namespace ui {

namespace {

QString single(char16_t c) {
    return QString(QChar(c));
}

constexpr char16_t upArrow = 0xF700, downArrow = 0xF701, leftArrow = 0xF702, rightArrow = 0xF703;
constexpr char16_t firstFunction = 0xF704, lastFunction = 0xF726;
constexpr char16_t insertChar = 0xF727, forwardDelete = 0xF728, home = 0xF729, end = 0xF72B;
constexpr char16_t pageUp = 0xF72C, pageDown = 0xF72D, help = 0xF746;

// The Qt key of one command character; 0 for none.
int qtKey(QChar c) {
    const char16_t u = c.unicode();
    // Relies on Qt numbering F1 to F35 consecutively, as these characters are: U+F708 is 4 past
    // the first, so it gives Key_F5.
    if (u >= firstFunction && u <= lastFunction)
        return Qt::Key_F1 + (u - firstFunction);
    static const QHash<char16_t, int> named = {
        {upArrow, Qt::Key_Up},        {downArrow, Qt::Key_Down},    {leftArrow, Qt::Key_Left},
        {rightArrow, Qt::Key_Right},  {insertChar, Qt::Key_Insert}, {forwardDelete, Qt::Key_Delete},
        {home, Qt::Key_Home},         {end, Qt::Key_End},           {pageUp, Qt::Key_PageUp},
        {pageDown, Qt::Key_PageDown}, {u'\b', Qt::Key_Backspace},   {u'\x7f', Qt::Key_Backspace},
        {u'\t', Qt::Key_Tab},         {u'\x19', Qt::Key_Backtab},   {u'\r', Qt::Key_Return},
        {u'\n', Qt::Key_Return},      {u'\x1b', Qt::Key_Escape},    {u' ', Qt::Key_Space},
    };
    // Looked up before the rejection below, which would otherwise drop the arrows (U+F700 to
    // U+F703), Tab, Return and Escape.
    if (const auto it = named.constFind(u); it != named.cend())
        return *it;
    if (u == help || (u >= 0xF700 && u <= 0xF8FF) || u < 0x20)
        return 0;
    // Qt's keys for printable characters are their upper-case code points.
    return c.toUpper().unicode();
}

} // namespace

QString functionKey(int n) {
    // 36 would yield U+F727, which is the insert character.
    Q_ASSERT(n >= 1 && n <= 35);
    return single(char16_t(0xF703 + n));
}

const QString &homeKey() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const QString key = single(home);
    return key;
}
const QString &endKey() {
    static const QString key = single(end);
    return key;
}
const QString &leftArrowKey() {
    static const QString key = single(leftArrow);
    return key;
}
const QString &rightArrowKey() {
    static const QString key = single(rightArrow);
    return key;
}
const QString &forwardDeleteKey() {
    static const QString key = single(forwardDelete);
    return key;
}
const QString &helpKey() {
    static const QString key = single(help);
    return key;
}
const QString &insertKey() {
    static const QString key = single(insertChar);
    return key;
}
const QList<KeyPair> &newCommandKeys() {
    static const QList<KeyPair> keys = {{helpKey(), controlModifier}, {insertKey(), controlModifier}};
    return keys;
}

QKeySequence keySequence(const QString &key, Modifiers flags) {
    // Counts UTF-16 units, so a character outside the basic plane, stored as two, also gives an
    // empty sequence.
    if (key.size() != 1)
        return {};
    const int code = qtKey(key.front());
    if (code == 0)
        return {};
    int modifiers = 0;
    // Shift comes from the flag alone: "a" and "A" both give Key_A.
    if (flags & shiftModifier)
        modifiers |= Qt::ShiftModifier;
    if (flags & commandModifier)
        modifiers |= Qt::ControlModifier;
    // Insert with control becomes Alt+Insert, while Tab with control becomes Ctrl+Tab, the same as
    // with command.
    if (flags & controlModifier)
        modifiers |= (code == Qt::Key_Tab || code == Qt::Key_Backtab) ? Qt::ControlModifier : Qt::AltModifier;
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(code)));
}

} // namespace ui
