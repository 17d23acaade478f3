/*
 * Builds the command that sends a screen's tab back; its run holds the screen through a QPointer,
 * so running it after the screen is deleted does nothing.
 */
#include "AccountingUI/framework/CloseCommand.h"

#include "AccountingUI/framework/Screen.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace ui {

Command closeCommand(ScreenController *screen) {
    QPointer<ScreenController> self(screen);
    Command close{.id = u"close"_s, .icon = u"xmark.circle"_s};
    close.isEnabled = alwaysEnabled;
    close.run = [self]() -> QCoro::Task<void> {
        if (self && self->app)
            self->app->goBack();
        return noWork();
    };
    return close;
}

} // namespace ui
