// The PDF viewing and printing module: Qt PDF, Qt PDF Widgets and Qt Print Support are loaded with it.
#include "AccountingUI/framework/DialogFit.h"
#include "AccountingUI/framework/Documents.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

namespace {

// The PDF behind a document, in a temporary file only the user can read, removed with the document.
QPdfDocument *readPdf(const QByteArray &bytes, QObject *owner) {
    // The caller gets a document even on failure; one that was never loaded is not Ready, and
    // pageCount gives 0 for it.
    auto *document = new QPdfDocument(owner);
    if (!bytes.startsWith("%PDF-"))
        return document;
    auto *file = new QTemporaryFile(document);
    // Flushed because load opens the file by name and would miss bytes still in this object's
    // buffer.
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush())
        return document;
    document->load(file->fileName());
    return document;
}

int pageCount(const QPdfDocument *document) {
    return document->status() == QPdfDocument::Status::Ready ? document->pageCount() : 0;
}

QSizeF pagePointSize(const QPdfDocument *document, int page) {
    return document->pagePointSize(page);
}

QWidget *makeView(QPdfDocument *document, QWidget *parent) {
    auto *view = new QPdfView(parent);
    view->setDocument(document);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    return view;
}

// Draws each page as an image at the printer's resolution. With pageSized the page keeps its own
// size; otherwise it is fitted to the printable area.
void printPages(QPdfDocument *document, QPrinter *printer, bool pageSized) {
    QPainter painter;
    if (!painter.begin(printer))
        return;
    const QRect area = printer->pageLayout().paintRectPixels(printer->resolution());
    for (int page = 0; page < document->pageCount(); ++page) {
        // The printer starts on its first page, so a new one is asked for only between pages;
        // asking before page 0 would put out a blank sheet.
        if (page > 0)
            printer->newPage();
        // Points are 1/72 inch: at 600 dots an inch, a width of 612 points becomes 5100 pixels.
        QSizeF size = document->pagePointSize(page) * (printer->resolution() / 72.0);
        // Grows or shrinks to the tighter side: 5100 by 6600 in an area of 4800 by 6000 becomes
        // about 4636 by 6000.
        if (!pageSized)
            size.scale(area.size(), Qt::KeepAspectRatio);
        const QImage image = document->render(page, size.toSize());
        painter.drawImage(QPointF(0, 0), image);
    }
    painter.end();
}

QDialog *openPrintDialog(QWidget *window, QPdfDocument *document, bool pageSized, QSizeF paper,
                         QPageLayout::Orientation orientation) {
    auto *printer = new QPrinter(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(printer, window);
    // The dialog takes the document over, so it lives through the printing and goes with the
    // dialog, whichever way that is closed.
    document->setParent(dialog);
    if (pageSized) {
        printer->setPageSize(QPageSize(paper, QPageSize::Point));
        printer->setPageOrientation(orientation);
        printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, printer, document, pageSized](int result) {
        if (result == QDialog::Accepted)
            printPages(document, printer, pageSized);
        // Deferred, as the dialog is still emitting finished here. The printer is no QObject and
        // has no parent, so it is deleted by hand, after the pages are printed.
        dialog->deleteLater();
        delete printer;
    });
    dialog->open();
    ui::keepFitted(dialog);
    return dialog;
}

// Prints without asking and returns when the pages are drawn. A file name wins over a printer
// name; with both empty, QPrinter's default printer is used. The document stays with its owner.
void printDirect(QPdfDocument *document, const QString &name, const QString &file, QSizeF paper) {
    QPrinter printer(QPrinter::HighResolution);
    if (!file.isEmpty())
        printer.setOutputFileName(file); // a PDF file stands in for the printer
    else if (!name.isEmpty())
        printer.setPrinterName(name);
    printer.setPageSize(QPageSize(paper, QPageSize::Point));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printPages(document, &printer, true);
}

QStringList printerNames() {
    return QPrinterInfo::availablePrinterNames();
}

// The entries are matched by position, not by name: printerNames comes before printDirect here,
// though it is defined after it.
const ui::DocumentsModule module{readPdf,         pageCount,    pagePointSize, makeView,
                                 openPrintDialog, printerNames, printDirect};

} // namespace

extern "C" Q_DECL_EXPORT const ui::DocumentsModule *accountingDocumentsModule() {
    return &module;
}
