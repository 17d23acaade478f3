// New documents of the kinds whose lines look items up by code (a sale, a quotation, a stock transfer),
// made on the trading company's books, and how a user reaches the first line's code cell on each.
#pragma once

#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "ui/StockSupport.h"

namespace ui_testing {

inline ui::DocumentController *newSale(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::InvoiceController(books, Components::Schemas::InvoiceKind::sale, false);
}

inline ui::DocumentController *newQuotation(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::OrderController(books, Components::Schemas::OrderKind::quotation);
}

inline ui::DocumentController *newTransfer(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::StockVoucherController(books, Components::Schemas::StockVoucherKind::transfer);
}

inline void intoFirstCode(ui::DocumentController *screen) {
    QLineEdit *code = screen->textField(ui::LineColumn::code, 0);
    ASSERT_TRUE(code);
    code->setFocus();
}

// The second store first, then the first line's code.
inline void intoTransferCode(ui::DocumentController *screen) {
    auto *transfer = qobject_cast<ui::StockVoucherController *>(screen);
    ASSERT_TRUE(transfer);
    transfer->dateField->setFocus();
    tabIntoCell(*transfer, {ui::LineColumn::code, 0}, {{transfer->toStoreField, QStringLiteral("2")}});
}

} // namespace ui_testing
