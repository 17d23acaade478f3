/*
 * Brings a document screen to its top unless its message line still holds text.
 */
#include "AccountingUI/framework/AnotherDocument.h"

#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/Screen.h"

namespace ui {

void openAtTop(ScreenController *screen) {
    if (screen->message->text().isEmpty())
        showFromTop(screen);
}

} // namespace ui
