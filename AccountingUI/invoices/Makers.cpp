// The invoices family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/invoices/InvoiceController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

ScreenController *invoiceScreen(const Books &books, ScreenKind kind) {
    using K = Components::Schemas::InvoiceKind;
    switch (kind) {
    case ScreenKind::purchases:
        return new InvoiceController(books, K::purchase, false);
    case ScreenKind::purchaseReturns:
        return new InvoiceController(books, K::purchaseReturn, false);
    case ScreenKind::salesReturns:
        return new InvoiceController(books, K::saleReturn, false);
    case ScreenKind::quickSale:
        return new InvoiceController(books, K::sale, true);
    default:
        return new InvoiceController(books, K::sale, false);
    }
}

// The invoice's own kind decides its screen, an ordinary one even for a sale made at the counter.
QCoro::Task<ScreenController *> openInvoice(Books books, QString, QString id) {
    Components::Schemas::InvoiceView view = co_await books->invoice(std::move(id));
    const Components::Schemas::InvoiceKind kind = view.kind;
    co_return new InvoiceController(books, kind, false, std::move(view));
}

// A sale of the counter on the counter.
QCoro::Task<ScreenController *> openCounterSale(Books books, QString, QString id) {
    Components::Schemas::InvoiceView view = co_await books->invoice(std::move(id));
    co_return new InvoiceController(books, Components::Schemas::InvoiceKind::sale, true, std::move(view));
}

} // namespace

void addInvoicesMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Invoices.
        {ScreenKind::purchases, invoiceScreen},
        {ScreenKind::purchaseReturns, invoiceScreen},
        {ScreenKind::sales, invoiceScreen},
        {ScreenKind::salesReturns, invoiceScreen},
        {ScreenKind::quickSale, invoiceScreen},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Invoices: one row for the four kinds.
        {u"salesInvoice"_s, openInvoice},
        {u"quickSale"_s, openCounterSale},
    });
}

} // namespace ui
