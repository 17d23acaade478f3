// The interface language a screen was built in. A screen left in another (a save on its way through a
// switch kept it in view) is about to be made again, and its copy reads what it shows: the screen itself
// reads nothing more.
#pragma once

#include "AccountingKit/Texts.h"

namespace ui {

class LanguageBuiltIn {
public:
    bool isCurrent() const { return language == kit::Texts::shared().language(); }

private:
    kit::Language language = kit::Texts::shared().language();
};

} // namespace ui
