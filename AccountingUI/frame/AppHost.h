// What the frame's views ask of the application shell. The shell implements it; the views hold it weakly
// and do nothing once it is gone. The server still decides every call.
#pragma once

#include "AccountingUI/framework/Screen.h"

#include <QString>

namespace ui {

class SearchHit;
class Tab;

class AppHost : public ScreenHost {
    Q_OBJECT

public:
    using ScreenHost::ScreenHost;

    // Whether a menu code may be used now (its kind's access rule, the shell's own actions, the lock).
    virtual bool isAllowed(const QString &code) const = 0;
    // A menu code or an action word ("language", "logoff").
    virtual void runEntry(const QString &code) = 0;
    // Drops the screens of the current tab above the depth (0: the start page).
    virtual void popTo(int depth) = 0;
    virtual void runCommand(const QString &id) = 0;
    // A new tab, not yet current; none without an open company.
    virtual Tab *newTab() = 0;
    virtual void select(Tab *tab) = 0;
    virtual void selectTab(const QString &key) = 0;
    virtual void closeTab(const QString &key) = 0;
    // Puts the tab before the other one, at the end when that key is not found.
    virtual void moveTab(const QString &key, const QString &before) = 0;
    virtual void toggleSidebar() = 0;
    // The search command: toggles the palette over the frame.
    virtual void search() = 0;
    virtual void openHit(const SearchHit &hit) = 0;
    // A company is open and the program is not locked.
    virtual bool isOpen() const = 0;
};

} // namespace ui
