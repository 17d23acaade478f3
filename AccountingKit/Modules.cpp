#include "AccountingKit/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kit {

QFunctionPointer moduleEntry(const QString &fileName, const QString &built, const char *symbol) {
    QStringList places{QDir(QCoreApplication::applicationDirPath()).filePath(fileName)};
    if (!built.isEmpty())
        places.append(built);
    for (const QString &place : places) {
        QLibrary library(place);
        if (const QFunctionPointer entry = library.resolve(symbol))
            return entry;
    }
    return nullptr;
}

} // namespace kit
