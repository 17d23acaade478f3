// The invoices' profit, papers, files, line reading, lookups and attachments over the loopback server: the
// request each operation sends and the case each reply becomes.
#include "api/InvoicesRows.h"

using namespace invoices_testing;

namespace {

// Each Call builds its input inside the lambda and captures nothing, so one Call can serve several
// rows: profit is sent against a 200 and again against a 403, and only the scripted reply decides
// which case name comes back. The values in a lambda and the path and query in its rows must be
// changed together.
TEST_F(InvoicesTest, EveryPaperLookupAndAttachmentOperationSendsItsRequestAndReadsItsReply) {
    const Call profit = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceProfit, Ops::InvoiceProfit::Input{.path = invoice});
    };
    const Call linesSheet = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceLinesSheet,
                      Ops::InvoiceLinesSheet::Input{.path = company, .query = {S::FileLanguage::ar}});
    };
    const Call file = [](api::Client c) {
        // Filled by position: withoutPrices, format, language. The leading false is a present
        // value, so the rows expect withoutPrices=false and not a shorter query.
        return caseOf(c, &api::Client::invoiceFile,
                      Ops::InvoiceFile::Input{.path = invoice,
                                              .query = {false, S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    const Call receipt = [](api::Client c) {
        // The leading nullopt holds the place of the received amount, so the expected query starts
        // at isGift=true. Without it the later values would each move one place forward.
        return caseOf(
            c, &api::Client::invoiceReceipt,
            Ops::InvoiceReceipt::Input{
                .path = invoice, .query = {std::nullopt, true, S::ReceiptRoll::narrow, S::FileLanguage::en}});
    };
    // This path stands under the company and not under an invoice. Its row spells out
    // companyPrefix through operationRow, while the rows made with row give only the end of the
    // path.
    const Call priceCheck = [](api::Client c) {
        return caseOf(c, &api::Client::priceCheckFile,
                      Ops::PriceCheckFile::Input{.path = company,
                                                 .query = {S::ReportFormat::csv, S::FileLanguage::ar}});
    };
    const Call readLines = [](api::Client c) {
        return caseOf(c, &api::Client::readInvoiceLines,
                      Ops::ReadInvoiceLines::Input{
                          .path = company, .query = {S::InvoiceKind::saleReturn}, .body = {bytes(sheet)}});
    };
    const Call party = [](api::Client c) {
        // The & in the id has to be escaped inside the path segment: a&1 must arrive as
        // /party/a%261.
        return caseOf(c, &api::Client::invoiceParty,
                      Ops::InvoiceParty::Input{
                          .path = {company.workspaceId, company.companyId, QStringLiteral("a&1")}});
    };
    const Call item = [](api::Client c) {
        // The space in the id becomes %20, giving /item/it%201. The four query values go by
        // position to storeId, date, code and accountId; the fifth item, without, is left unset
        // and so does not appear in the expected query.
        return caseOf(
            c, &api::Client::invoiceItem,
            Ops::InvoiceItem::Input{.path = {company.workspaceId, company.companyId, QStringLiteral("it 1")},
                                    .query = {QStringLiteral("st1"), QStringLiteral("2024-03-05"),
                                              QStringLiteral("1001"), QStringLiteral("c9")}});
    };
    const Call listAttachments = [](api::Client c) {
        return caseOf(c, &api::Client::listInvoiceAttachments,
                      Ops::ListInvoiceAttachments::Input{.path = attachments});
    };
    // Used only by attachmentRows at the end, whose expected query, fileName=scan.pdf&note=March,
    // is made of these two values in this order.
    const Call attach = [](api::Client c) {
        return caseOf(
            c, &api::Client::addInvoiceAttachment,
            Ops::AddInvoiceAttachment::Input{.path = attachments,
                                             .query = {QStringLiteral("scan.pdf"), QStringLiteral("March")},
                                             .body = {bytes("abc")}});
    };
    // Download and remove share one path value, whose id appears escaped as at%3F1, since a bare ?
    // would start the query. The download's path adds /file after the id, the removal's does not.
    const Call download = [](api::Client c) {
        return caseOf(c, &api::Client::getInvoiceAttachment,
                      Ops::GetInvoiceAttachment::Input{.path = attachment});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::removeInvoiceAttachment,
                      Ops::RemoveInvoiceAttachment::Input{.path = attachment});
    };
    const ScriptedReply none = ScriptedReply::empty(204);
    // The case follows the status, not the error code in the body: 409 with
    // einvoice.printNeedsCode becomes conflict, 400 with attachment.locked becomes badRequest. A
    // status the operation has no case for becomes undocumented even if it reports success:
    // read-lines answered 201 carries the same linesFileJson as the 200 row and is still not read
    // as ok.
    checkOperations({
        row("profit", profit, "GET", "/i%237/profit", std::nullopt, ScriptedReply::json(200, profitJson),
            "ok"),
        row("profit refused", profit, "GET", "/i%237/profit", std::nullopt,
            ScriptedReply::error(403, "forbidden"), "forbidden"),
        accepting(row("lines sheet", linesSheet, "GET", "/lines-sheet?language=ar", std::nullopt,
                      ScriptedReply::file(api::xlsxType, "PK"), "ok"),
                  fileAccept),
        accepting(row("file", file, "GET", "/i%237/file?withoutPrices=false&format=pdf&language=ar",
                      std::nullopt, ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("file answered 402", file, "GET",
                      "/i%237/file?withoutPrices=false&format=pdf&language=ar", std::nullopt,
                      ScriptedReply::json(402, "{}"), "undocumented"),
                  fileAccept),
        accepting(row("receipt", receipt, "GET", "/i%237/receipt?isGift=true&roll=narrow&language=en",
                      std::nullopt, ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("receipt needs the electronic code", receipt, "GET",
                      "/i%237/receipt?isGift=true&roll=narrow&language=en", std::nullopt,
                      ScriptedReply::error(409, "einvoice.printNeedsCode"), "conflict"),
                  fileAccept),
        accepting(operationRow("price-check file", priceCheck, "GET",
                               companyPrefix + "/price-check-file?format=csv&language=ar", std::nullopt,
                               ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        uploading(row("read lines", readLines, "POST", "/read-lines?kind=saleReturn", std::nullopt,
                      ScriptedReply::json(200, linesFileJson), "ok"),
                  sheet),
        uploading(row("read lines answered 201", readLines, "POST", "/read-lines?kind=saleReturn",
                      std::nullopt, ScriptedReply::json(201, linesFileJson), "undocumented"),
                  sheet),
        row("party", party, "GET", "/party/a%261", std::nullopt, ScriptedReply::json(200, partyJson), "ok"),
        row("party unknown", party, "GET", "/party/a%261", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("item", item, "GET", "/item/it%201?storeId=st1&date=2024-03-05&code=1001&accountId=c9",
            std::nullopt, ScriptedReply::json(200, itemJson), "ok"),
        row("item answered 429", item, "GET",
            "/item/it%201?storeId=st1&date=2024-03-05&code=1001&accountId=c9", std::nullopt,
            ScriptedReply::error(429, "tooMany"), "tooManyRequests"),
        row("attachments answered 204", listAttachments, "GET", "/i%237/attachments", std::nullopt, none,
            "undocumented"),
        accepting(row("download gone", download, "GET", "/i%237/attachments/at%3F1/file", std::nullopt,
                      ScriptedReply::error(500, "server.error"), "internalServerError"),
                  binaryAccept),
        row("remove refused", remove, "DELETE", "/i%237/attachments/at%3F1", std::nullopt,
            ScriptedReply::error(400, "attachment.locked"), "badRequest"),
    });
    // The calls must stay in the order list, attach, download, remove. All four have the type
    // Call, so the compiler would not notice two of them swapped.
    checkOperations(attachmentRows(row, "/i%237", {listAttachments, attach, download, remove},
                                   "fileName=scan.pdf&note=March", attachmentJson));
}

} // namespace
