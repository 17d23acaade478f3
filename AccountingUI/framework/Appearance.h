// What the application sets before its first window: the icon theme, the interface font, and the
// layout direction of the interface language.
#pragma once

#include "AccountingKit/Texts.h"

#include <QColor>
#include <QPalette>
#include <Qt>

#include <functional>

class QWidget;

namespace ui {

// Breeze (or breeze-dark) from the XDG data folders; outside a desktop session Qt looks nowhere else.
void installIconTheme(bool dark = false);

// The interface language everywhere: the texts, Qt's own texts, the application's layout direction and the
// fonts: Noto Sans Arabic UI and its Latin companion Noto Sans, the language's own first.
void useLanguage(kit::Language language);

// Gives the widget's role the colour worked out now, and again whenever the application's palette changes:
// a colour set once would stay that of the old appearance beside texts that follow the new one.
void keepColour(QWidget *widget, QPalette::ColorRole role, std::function<QColor()> colour,
                QPalette::ColorGroup group = QPalette::All);

// Whether the application's palette is the dark appearance's.
bool isDarkAppearance();

// The red of errors and warnings and the green of a figure that is right, each readable on the current
// appearance's windows and fields.
QColor warningColour();
QColor goodColour();

enum class Tone { plain, faint, warning, good };
// Shows the widget's text (a button's, or a label's foreground role) in the tone, now and after every
// switch of appearance; plain is the colour the widget would have without one, faint its placeholders'.
void setTone(QWidget *widget, Tone tone);

// Runs `apply` now, and again after every switch of appearance once every widget has its new palette and
// the icon theme is the new one: for what a palette cannot carry (a style sheet, a drawn icon), which
// would otherwise keep the old appearance.
void followAppearance(QObject *owner, std::function<void()> apply);

// The direction of the current interface language.
Qt::LayoutDirection interfaceDirection();

// Takes the widget out of its window, hidden, as a tab or a screen out of view waits. While it waits it
// is spared the application's font, direction and language changes, which would otherwise run through
// every widget it holds at each language switch (the shell makes a screen built in another language
// again before it is shown); put back into a window, it takes its new parent's font and direction and
// hears of a language change it missed.
void putAside(QWidget *widget);
// A window made without a parent for an object within a widget (a popup of a field): it is put aside
// with that widget.
void madeFor(QWidget *window, QObject *owner);

} // namespace ui
