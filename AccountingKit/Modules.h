// The parts of the program in modules of their own, loaded on first use.
#pragma once

#include <QFunctionPointer>
#include <QString>

namespace kit {

// The module's exported `symbol`, the module found beside the program and nowhere else (a place written
// into the program would load whatever file stands there where it runs); null when it does not load.
QFunctionPointer moduleEntry(const QString &fileName, const char *symbol);

// The table of functions that the module's exported `symbol` returns, the module loaded by the first call
// that finds it; null while it cannot be loaded.
template <class Module> const Module *moduleTable(const QString &fileName, const char *symbol) {
    static const Module *module = nullptr;
    if (!module)
        if (const auto entry = reinterpret_cast<const Module *(*)()>(moduleEntry(fileName, symbol)))
            module = entry();
    return module;
}

} // namespace kit
