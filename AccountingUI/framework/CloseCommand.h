// The command that closes a screen: its tab goes back to the screen before it.
#pragma once

#include "AccountingUI/framework/Command.h"

namespace ui {

class ScreenController;

Command closeCommand(ScreenController *screen);

} // namespace ui
