// Every tab left at once (a quit, a log-out, another company): a question about the company rather than
// one screen (held sales waiting at the counter) is asked once, however many screens would ask it. The
// shell holds one while it asks its tabs; a screen closed alone asks as ever.
#pragma once

#include <QString>

namespace ui {

class LeavingAll {
public:
    LeavingAll();
    ~LeavingAll();
    LeavingAll(const LeavingAll &) = delete;
    LeavingAll &operator=(const LeavingAll &) = delete;

    // Agreed to earlier in the leave under way.
    static bool agreed(const QString &question);
    // Not asked again until the leave ends; nothing outside one.
    static void agree(const QString &question);
};

} // namespace ui
