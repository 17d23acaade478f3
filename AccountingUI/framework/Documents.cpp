#include "AccountingUI/framework/Documents.h"

#include "AccountingKit/ServerError.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace ui {

const DocumentsModule &documents() {
    static const DocumentsModule *module = nullptr;
    if (module)
        return *module;
    // Beside the program, else where this build made it.
    QStringList places{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ACCOUNTING_DOCUMENTS_NAME))};
#ifdef ACCOUNTING_DOCUMENTS_BUILT
    places.append(QStringLiteral(ACCOUNTING_DOCUMENTS_BUILT));
#endif
    for (const QString &place : places) {
        QLibrary library(place);
        const auto entry = reinterpret_cast<decltype(&accountingDocumentsModule)>(
            library.resolve("accountingDocumentsModule"));
        if (entry && (module = entry()))
            return *module;
    }
    throw kit::ServerError(QStringLiteral("client.noDocuments"));
}

} // namespace ui
