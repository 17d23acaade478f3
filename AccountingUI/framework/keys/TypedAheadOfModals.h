// Keys typed ahead of a modal window under X11. A question, sheet or form opens at once over the window in
// front, and the window manager gives it the keyboard a few milliseconds later: keys the user typed meanwhile
// still come addressed to the window under it, which Qt then drops, since that window is blocked by the
// modal. No person reads what opened in those milliseconds, so they are keys typed ahead of it, and go where
// the input gate sends keys typed ahead of it: into a form its command always opens (the counter's final
// payment), as the keys that follow that command; behind anything else (a question asked only sometimes),
// given to the window they were typed for once it has closed, so that typing ahead never answers it.
#pragma once

namespace ui {

// Installed once, on the X11 platform only; elsewhere a window blocked by a modal gets no keys to lose.
void keepKeysTypedAheadOfModals();

} // namespace ui
