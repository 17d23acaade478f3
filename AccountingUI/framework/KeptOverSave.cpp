#include "AccountingUI/framework/KeptOverSave.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Screen.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

kit::ServerError notApplied() {
    return kit::ServerError(u"client.typingNotApplied"_s);
}

} // namespace

void throwUnlessUpdatable(bool updatable) {
    if (!updatable)
        throw notApplied();
}

void forgetNotApplied(ScreenController *screen) {
    if (screen->message->text() == screen->t.error(notApplied()))
        screen->clearMessage();
}

} // namespace ui
