// The parts of the program in modules of their own, loaded on first use.
#pragma once

#include <QFunctionPointer>
#include <QString>

namespace kit {

// The module's exported `symbol`, the module found beside the program, else at `built` (where this build
// made it; none when empty); null when neither loads.
QFunctionPointer moduleEntry(const QString &fileName, const QString &built, const char *symbol);

} // namespace kit
