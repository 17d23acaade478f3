// A screen's opening read under its busy wrapper, its failure kept: a screen that goes on to a new record
// after a failed read (which clears the message line) says the failure again, so that a server out of reach
// does not pass for a company without records.
#pragma once

#include "AccountingUI/framework/Screen.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace ui {

struct OpeningRead {
    std::exception_ptr failure; // none after a success, when another job was running or when the screen went
};

QCoro::Task<OpeningRead> runOpeningRead(ScreenController *screen, std::function<QCoro::Task<void>()> read);

} // namespace ui
