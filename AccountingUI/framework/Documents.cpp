#include "AccountingUI/framework/Documents.h"

#include "AccountingKit/Modules.h"
#include "AccountingKit/ServerError.h"

namespace ui {

const DocumentsModule &documents() {
    static const DocumentsModule *module = nullptr;
    if (module)
        return *module;
    const auto entry = reinterpret_cast<decltype(&accountingDocumentsModule)>(
        kit::moduleEntry(QStringLiteral(ACCOUNTING_DOCUMENTS_NAME),
                         QStringLiteral(ACCOUNTING_DOCUMENTS_BUILT), "accountingDocumentsModule"));
    if (entry && (module = entry()))
        return *module;
    throw kit::ServerError(QStringLiteral("client.noDocuments"));
}

} // namespace ui
