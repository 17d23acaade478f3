// How the toolbar and the menu show a screen's command. While the screen keeps what the user gives (a wait
// stands, or what was kept has yet to go), its buttons and entries stand as the user last saw them: a Save
// seen enabled before a step or a look-up stays so, a click on it is kept in its turn, and the command is
// tested again then, as a click given once the wait had ended would find it. Once a command is kept (an
// Edit), each one stands enabled, since that command may offer it in its turn (the Save an Edit offers): the
// click after it is kept too, and one the screen does not offer then is said. Otherwise as the command is.
#pragma once

namespace ui {

class ScreenController;
struct Command;

bool showsEnabled(ScreenController *screen, const Command &command);

// The copy made in `screen`'s place (a language switch) shows its commands as the user last saw them on
// `screen` until it keeps nothing (its opening ended): a Save seen enabled before the switch stays so, and a
// click on it is kept for the copy in its turn.
void showCommandsAsOn(ScreenController &copy, ScreenController &screen);

} // namespace ui
