#include "AccountingUI/framework/Documents.h"

#include "AccountingKit/Modules.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Screen.h"

#include <QDialog>
#include <QPointer>

namespace ui {

namespace {

// The errand of a screen whose dialog is up: it ends with the answer, or with the dialog.
class DialogErrand : public QObject {
public:
    DialogErrand(ScreenController *screen, QDialog *dialog) : QObject(dialog), errand(screen) {}

private:
    const ScreenController::Errand errand;
};

} // namespace

const DocumentsModule &documents() {
    if (const DocumentsModule *module = kit::moduleTable<DocumentsModule>(
            QStringLiteral(ACCOUNTING_DOCUMENTS_NAME), "accountingDocumentsModule"))
        return *module;
    throw kit::ServerError(QStringLiteral("client.noDocuments"));
}

void askToPrint(QWidget *over, QPdfDocument *document, bool pageSized, QSizeF paper,
                QPageLayout::Orientation orientation) {
    QDialog *dialog =
        documents().openPrintDialog(over ? over->window() : nullptr, document, pageSized, paper, orientation);
    // After the dialog's own answer (the print): a switch that waited goes on once the pages are sent.
    QPointer<DialogErrand> errand = new DialogErrand(screenOf(over), dialog);
    QObject::connect(dialog, &QDialog::finished, dialog, [errand] { delete errand.data(); });
}

} // namespace ui
