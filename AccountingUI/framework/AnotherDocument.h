// Another document taking a document screen (one stepped to, a new one, the saved one shown again after
// Cancel) opens at its page's top and reading start, its header in view, as a page opens. Every document
// screen comes here: the trade documents, the journal, the treasury vouchers and cheque operations, the
// cards.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/NothingFurther.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace ui {

class ScreenController;

// The saved document a step away as the server reads it, the screen's page at its top once it is read (the
// step's job clears the line): none past the end when `quietly`, else `noMore` is the error.
template <class View>
QCoro::Task<std::optional<View>> readStep(QPointer<QWidget> screen, QCoro::Task<View> reading, bool quietly,
                                          QString noMore) {
    bool isPastEnd = false;
    try {
        View view = co_await std::move(reading);
        if (screen)
            showFromTop(screen);
        co_return std::optional<View>(std::move(view));
    } catch (const kit::ServerError &error) {
        if (error.code != u"notFound")
            throw;
        isPastEnd = true;
    }
    if (isPastEnd && !quietly)
        throw NothingFurther(noMore);
    co_return std::nullopt;
}

// A new document, or the saved one again after Cancel, once the screen has said what stays on its line: the
// page from its top, before the focus goes into it (which comes into view from there); a line that still says
// something (a failure to read over no unsaved change) stays in view instead.
void openAtTop(ScreenController *screen);

} // namespace ui
