// Answers a screen test gives or expects: a file dialog's pick and the text a refusal shows.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace ui_testing {

// A file dialog's answer: the path picked, or none when it was cancelled.
inline QCoro::Task<std::optional<QString>> chosenPath(std::optional<QString> path) {
    co_return path;
}

// The message line's text for a refusal with the code.
inline QString errorText(const QString &code, kit::Texts::Args args = {}) {
    return kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(code, args)));
}

} // namespace ui_testing
