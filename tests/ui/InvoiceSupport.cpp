/*
 * Builds invoice test data by extending the stock company's setup and joining JSON text. A line's
 * text is nested in an invoice's text, which a test serves as a reply or decodes into a view.
 * Arguments are pasted in unescaped, so a quote or backslash in one must already be escaped for
 * JSON.
 */
#include "ui/InvoiceSupport.h"

namespace ui_testing {

ReportBooks::Setup tradingCompany(std::optional<bool> cashByDefault) {
    ReportBooks::Setup setup = stockCompany();
    setup.cashByDefault = cashByDefault;
    // Appended, so the rights stockCompany() already gave stay in force.
    setup.permissions += {QStringLiteral("sales.view"),     QStringLiteral("sales.void"),
                          QStringLiteral("purchases.view"), QStringLiteral("purchases.manage"),
                          QStringLiteral("purchases.void"), QStringLiteral("reports.view")};
    return setup;
}

std::string invoiceLine(const std::string &item, const std::string &code, const std::string &quantity,
                        const std::string &price) {
    // Total and net stay 10 whatever is passed: 5 at 2 agrees with them, 3 at 2 would not.
    return R"({"itemId":")" + item + R"(","code":")" + code +
           R"(","name":"مسامير","nameEn":"Nails","unit":"حبة","quantity":")" + quantity +
           R"(","bonus":"0","price":")" + price +
           R"(","discount":"0","discountIsPercent":false,"discountAmount":"0","taxPercent":"0",)"
           R"("total":"10","net":"10","tax":"0","unitCost":"2"})";
}

std::string savedInvoice(const std::string &id, const std::string &kind, int number,
                         const std::string &status, int version, const std::string &extra,
                         const std::string &lines) {
    // Given lines must bring their own square brackets, since only the default is wrapped here.
    const std::string shownLines = lines.empty() ? "[" + invoiceLine("i1", "A1", "5", "2") + "]" : lines;
    // The extra text lands between two members, so unless empty it must end with a comma, as in
    // "received":"20", before the author.
    return R"({"id":")" + id + R"(","version":)" + std::to_string(version) + R"(,"kind":")" + kind +
           R"(","status":")" + status + R"(","date":"2026-03-15","number":)" + std::to_string(number) +
           R"(,"storeId":"s1","paymentMode":"cash","cashAmount":"10","change":"0","area":"local",)"
           R"("taxTreatment":"taxed","pricesIncludeTax":false,"isWholesale":false,"rememberPrices":false,)"
           R"("total":"10","lineDiscounts":"0","discount":"0","discountIsPercent":false,)"
           R"("discountAmount":"0","net":"10","tax":"0","grandTotal":"10",)" +
           extra + R"("author":"Sam Carter","createdAt":"2026-03-15T08:30:00Z","lines":)" + shownLines +
           R"(,"expenses":[]})";
}

Components::Schemas::InvoiceView invoiceView(const std::string &json) {
    return api::decodeJson<Components::Schemas::InvoiceView>(QByteArray::fromStdString(json));
}

} // namespace ui_testing
