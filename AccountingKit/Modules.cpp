/*
 * Looks up a module's exported symbol through QLibrary.
 */
#include "AccountingKit/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kit {

QFunctionPointer moduleEntry(const QString &fileName, const char *symbol) {
    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    // QLibrary's destructor does not unload the module, so the pointer outlives `library`.
    return library.resolve(symbol);
}

} // namespace kit
