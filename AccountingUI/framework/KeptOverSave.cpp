#include "AccountingUI/framework/KeptOverSave.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Screen.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

kit::ServerError notApplied() {
    return kit::ServerError(u"client.typingNotApplied"_s);
}

} // namespace

void keepTypingOver(bool editable) {
    if (!editable)
        throw notApplied();
}

bool mayUpdateSaved(ScreenController *screen, bool editable) {
    if (editable)
        return true;
    screen->show(std::make_exception_ptr(notApplied()));
    QApplication::beep();
    return false;
}

} // namespace ui
