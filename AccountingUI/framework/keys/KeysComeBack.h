// Where the keys go once a question or sheet over a screen has gone. Whatever stands over a window (an
// alert, a form sheet, a picker, a file or print panel, the counter's final payment) blocks it while it is
// up, and Qt tells every widget of that window as it comes and as it goes: the screen listens for that, so
// every way a question or sheet is opened passes here, and nothing of it needs a line of its own.
#pragma once

class QWidget;

namespace ui {

// Once what stood over the holder's window has gone, by any button, Escape or the window's close, the keys
// go back to the widget of the holder that had them as it opened (an open cell's editor, or a field, with
// its caret and selection as the user left them, the view where it was), and the window takes them back
// as a window manager gives them; unless what was answered put the focus elsewhere meanwhile (a field it
// points at, a new document's first cell), or took away the widget that had it. A sheet opened over the
// holder keeps the keys of the questions over it the same way. Once per holder, for as long as it lives.
void keysComeBackAfterModals(QWidget *holder);

// The field or open cell the keys are in on the screen ends its typing as the focus put away ends it (an
// input method's text committed, the field's text taken), so that a sheet or question opened next sees the
// draft as typed; and it keeps the keys, its caret and selection as they were (a cell that closed as it
// was left opened again; a text shown otherwise once taken selected whole), so that what opens over the
// window gives them back as it closes rather than leaving them nowhere. Where taking the text put the keys
// elsewhere (a refusal's field), they stay there.
void takeTypingKeepingKeys(QWidget *screen);

} // namespace ui
