// A document screen whose opening failed holds no document: it must not pass for a new one waiting to be
// typed. While it stands so, its fields and choices take nothing (shown disabled), its commands but the one
// that reads again ("view", F5) are off, and the message line, which says why and how to try again, stands
// at the top of the page, where the user sees it at any size, not at a foot scrolled out of view. The state
// it shows ("could not open", not "new") is `unsavedState`'s. Once the screen opens, all of it is as before.
#pragma once

#include <QList>
#include <QPointer>

class QWidget;

namespace ui {

class ScreenController;

class NotOpened {
public:
    // The screen holds nothing open (again); nothing changes when it stands so already.
    void shut(ScreenController *screen);
    // The screen opened: what `shut` took comes back.
    void open(ScreenController *screen);
    bool isShut() const { return shutNow; }

private:
    bool shutNow = false;
    QList<QPointer<QWidget>> disabled; // what shut disabled, enabled again by open
    int lineAt = -1;                   // where the message line stood in its layout
};

} // namespace ui
