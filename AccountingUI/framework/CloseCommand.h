// The close command of a screen in the shell: back to the screen before it.
#pragma once

#include "AccountingUI/framework/Command.h"

namespace ui {

class ScreenController;

Command closeCommand(ScreenController *screen);

} // namespace ui
