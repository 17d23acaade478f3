// PDF viewing and printing live in a module of their own, loaded when first used: a start that shows no
// document (the login, most sessions) never loads Qt's PDF and printing libraries.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QSizeF>
#include <QStringList>

class QDialog;
class QObject;
class QPdfDocument;
class QWidget;

namespace ui {

// What the module offers; the functions are the module's own.
struct DocumentsModule {
    // The PDF in the bytes, owned by `owner` (and its temporary file with it); without pages when the
    // bytes are no PDF.
    QPdfDocument *(*readPdf)(const QByteArray &bytes, QObject *owner);
    // The pages of a document read whole; 0 when it could not be read.
    int (*pageCount)(const QPdfDocument *document);
    QSizeF (*pagePointSize)(const QPdfDocument *document, int page);
    // A view of all the pages, fitted to its width.
    QWidget *(*makeView)(QPdfDocument *document, QWidget *parent);
    // Opens the print dialog over the window, window-modal, and answers it; the dialog takes the
    // document, and prints it when accepted, on paper of the page's size and no margins when pageSized.
    // Screens open it through `askToPrint` below.
    QDialog *(*openPrintDialog)(QWidget *window, QPdfDocument *document, bool pageSized, QSizeF paper,
                                QPageLayout::Orientation orientation);
    QStringList (*printerNames)();
    // Prints every page at its own size on paper of `paper` points with no margins, without a dialog: on
    // the named printer (the default one when the name is empty), or into the PDF file `file` when given.
    void (*printDirect)(QPdfDocument *document, const QString &printer, const QString &file, QSizeF paper);
};

// The module, loaded on the first call; throws kit::ServerError ("client.noDocuments") when it cannot be.
const DocumentsModule &documents();

// Opens the module's print dialog over the window of `over` (a screen or a widget on one), which prints the
// document when accepted. It hangs off the window, yet stays an errand of that screen until it is answered
// or goes, so that a language switch waits for it.
void askToPrint(QWidget *over, QPdfDocument *document, bool pageSized, QSizeF paper,
                QPageLayout::Orientation orientation);

} // namespace ui

// The one symbol the module exports.
extern "C" const ui::DocumentsModule *accountingDocumentsModule();
