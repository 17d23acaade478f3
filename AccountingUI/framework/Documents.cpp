#include "AccountingUI/framework/Documents.h"

#include "AccountingKit/Modules.h"
#include "AccountingKit/ServerError.h"

namespace ui {

const DocumentsModule &documents() {
    if (const DocumentsModule *module = kit::moduleTable<DocumentsModule>(
            QStringLiteral(ACCOUNTING_DOCUMENTS_NAME), "accountingDocumentsModule"))
        return *module;
    throw kit::ServerError(QStringLiteral("client.noDocuments"));
}

} // namespace ui
