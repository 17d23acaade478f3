// A small trading company on the loopback server for the invoice widget tests: the stock company's stores,
// units and items, the rights of both trades, and saved invoices written as the server writes them.
#pragma once

#include "AccountingUI/invoices/InvoiceController.h"
#include "ui/StockSupport.h"

namespace ui_testing {

ReportBooks::Setup tradingCompany(std::optional<bool> cashByDefault = std::nullopt);

std::string invoiceLine(const std::string &item, const std::string &code, const std::string &quantity,
                        const std::string &price);

// A saved invoice as the server returns it: one line of 5 × 2 unless lines are given.
std::string savedInvoice(const std::string &id, const std::string &kind, int number,
                         const std::string &status = "posted", int version = 1, const std::string &extra = "",
                         const std::string &lines = "");

Components::Schemas::InvoiceView invoiceView(const std::string &json);

} // namespace ui_testing
