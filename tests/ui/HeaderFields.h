// A screen's header field named by its member, and what a field's refusal says beside it, for the tests that
// walk one check across the fields of several screens.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Screen.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace ui_testing {

using Field = std::function<QLineEdit *(ui::ScreenController *)>;

// The field `member` of a screen of the kind `Screen`, none on another.
template <class Screen, class Owner, class Member> Field fieldOf(Member *const Owner::*member) {
    return [member](ui::ScreenController *screen) -> QLineEdit * {
        auto *own = qobject_cast<Screen *>(screen);
        return own ? static_cast<QLineEdit *>(own->*member) : nullptr;
    };
}

// The refusal of `code` in the language in force.
inline QString reason(const char *code) {
    return kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code)));
}

// The shown label, the message line aside, that says `reason`.
inline const QLabel *saying(const ui::ScreenController *screen, const QString &reason) {
    for (const QLabel *label : screen->findChildren<QLabel *>())
        if (label != screen->message && label->isVisible() && label->text() == reason)
            return label;
    return nullptr;
}

} // namespace ui_testing
