// Saved documents of three kinds on the trading company's books, as the number tests open them: a posted
// stock count v5 (number 5) of one line, a quotation o1 (number 7) and a sale n1 (number 27); and their
// date and number fields.
#pragma once

#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/StockSupport.h"

namespace ui_testing {

inline const std::string &savedCountLines() {
    static const std::string lines = "[" + stockLine("i1", "A1", "2", "12") + "]";
    return lines;
}

inline ui::DocumentController *savedCount(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::StockVoucherController(
        books, Components::Schemas::StockVoucherKind::count,
        api::decodeJson<Components::Schemas::StockVoucherView>(
            QByteArray::fromStdString(stockVoucher("v5", "count", 5, "posted", savedCountLines()))));
}

inline ui::DocumentController *savedQuotation(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::OrderController(books, Components::Schemas::OrderKind::quotation,
                                   orderView(order("o1", "quotation", 7)));
}

inline ui::DocumentController *savedSale(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::InvoiceController(books, Components::Schemas::InvoiceKind::sale, false,
                                     invoiceView(savedInvoice("n1", "sale", 27)));
}

template <class Screen> QLineEdit *dateOf(ui::DocumentController *screen) {
    return qobject_cast<Screen *>(screen)->dateField;
}

template <class Screen> QLineEdit *numberOf(ui::DocumentController *screen) {
    return qobject_cast<Screen *>(screen)->numberField;
}

} // namespace ui_testing
