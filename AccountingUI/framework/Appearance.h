// What the application sets before its first window: the icon theme, the interface font, and the
// layout direction of the interface language.
#pragma once

#include "AccountingKit/Texts.h"

#include <Qt>

namespace ui {

// Breeze (or breeze-dark) from the XDG data folders; outside a desktop session Qt looks nowhere else.
void installIconTheme(bool dark = false);

// The interface language everywhere: the texts, the application's layout direction and the Noto UI
// fonts that carry both scripts.
void useLanguage(kit::Language language);

// The direction of the current interface language.
Qt::LayoutDirection interfaceDirection();

} // namespace ui
