// The twenty invoice operations over the loopback server: the request each one sends and the case each
// reply becomes, and the records their replies decode into (the queries, uploads, downloads and what a
// reply must hold are in InvoicesRepliesTest.cpp).
#include "api/InvoicesRows.h"

using namespace invoices_testing;

namespace {

TEST_F(InvoicesTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call list = [](api::Client c) {
        return caseOf(
            c, &api::Client::listInvoices,
            Ops::ListInvoices::Input{.path = company,
                                     .query = {.kind = S::InvoiceKind::sale, .page = 1, .pageSize = 100}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepInvoice,
                      Ops::StepInvoice::Input{.path = company,
                                              .query = {.kind = S::InvoiceKind::sale,
                                                        .go = S::InvoiceStep::first,
                                                        .status = S::InvoiceStatus::held}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getInvoice, Ops::GetInvoice::Input{.path = invoice});
    };
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createInvoice,
                      Ops::CreateInvoice::Input{
                          .path = company, .query = {S::InvoiceKind::saleReturn}, .body = {input()}});
    };
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextInvoiceNumber,
            Ops::NextInvoiceNumber::Input{
                .path = company, .query = {S::InvoiceKind::purchaseReturn, QStringLiteral("2025-01-31")}});
    };
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateInvoice,
                      Ops::UpdateInvoice::Input{.path = invoice, .body = {{3, input()}}});
    };
    const Call approve = [](api::Client c) {
        return caseOf(c, &api::Client::approveInvoice,
                      Ops::ApproveInvoice::Input{.path = invoice, .body = {{7}}});
    };
    const Call voidIt = [](api::Client c) {
        return caseOf(c, &api::Client::voidInvoice,
                      Ops::VoidInvoice::Input{.path = invoice, .body = {{3, QString()}}});
    };
    const Call profit = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceProfit, Ops::InvoiceProfit::Input{.path = invoice});
    };
    const Call linesSheet = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceLinesSheet,
                      Ops::InvoiceLinesSheet::Input{.path = company, .query = {S::FileLanguage::ar}});
    };
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceFile,
                      Ops::InvoiceFile::Input{.path = invoice,
                                              .query = {false, S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    const Call receipt = [](api::Client c) {
        return caseOf(
            c, &api::Client::invoiceReceipt,
            Ops::InvoiceReceipt::Input{
                .path = invoice, .query = {std::nullopt, true, S::ReceiptRoll::narrow, S::FileLanguage::en}});
    };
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
        return caseOf(c, &api::Client::invoiceParty,
                      Ops::InvoiceParty::Input{
                          .path = {company.workspaceId, company.companyId, QStringLiteral("a&1")}});
    };
    const Call item = [](api::Client c) {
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
    const Call attach = [](api::Client c) {
        return caseOf(
            c, &api::Client::addInvoiceAttachment,
            Ops::AddInvoiceAttachment::Input{.path = attachments,
                                             .query = {QStringLiteral("scan.pdf"), QStringLiteral("March")},
                                             .body = {bytes("abc")}});
    };
    const Call download = [](api::Client c) {
        return caseOf(c, &api::Client::getInvoiceAttachment,
                      Ops::GetInvoiceAttachment::Input{.path = attachment});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::removeInvoiceAttachment,
                      Ops::RemoveInvoiceAttachment::Input{.path = attachment});
    };

    const std::string update3 = R"({"version":3,"invoice":)" + inputJson + "}";
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    checkOperations({
        row("list", list, "GET", "?kind=sale&page=1&pageSize=100", std::nullopt,
            ScriptedReply::json(200, pageJson), "ok"),
        row("list answered 201", list, "GET", "?kind=sale&page=1&pageSize=100", std::nullopt,
            ScriptedReply::json(201, pageJson), "undocumented"),
        row("step", step, "GET", "/step?kind=sale&go=first&status=held", std::nullopt, view, "ok"),
        row("step past the end", step, "GET", "/step?kind=sale&go=first&status=held", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("get", get, "GET", "/i%237", std::nullopt, view, "ok"),
        row("get answered 204", get, "GET", "/i%237", std::nullopt, none, "undocumented"),
        row("create", create, "POST", "?kind=saleReturn", inputJson, view, "ok"),
        row("create answered 201", create, "POST", "?kind=saleReturn", inputJson,
            ScriptedReply::json(201, viewJson), "undocumented"),
        row("create refused", create, "POST", "?kind=saleReturn", inputJson,
            ScriptedReply::error(422, "invoice.overCreditLimit"), "unprocessableContent"),
        row("next number", nextNumber, "GET", "/next-number?kind=purchaseReturn&date=2025-01-31",
            std::nullopt, ScriptedReply::json(200, "-42"), "ok"),
        row("update", update, "PUT", "/i%237", update3, view, "ok"),
        row("update conflict", update, "PUT", "/i%237", update3, ScriptedReply::error(409, "invoice.changed"),
            "conflict"),
        row("approve", approve, "POST", "/i%237/approve", R"({"version":7})", view, "ok"),
        row("approve answered 402", approve, "POST", "/i%237/approve", R"({"version":7})",
            ScriptedReply::json(402, "{}"), "undocumented"),
        row("void with an empty reason", voidIt, "POST", "/i%237/void", R"({"version":3,"reason":""})", view,
            "ok"),
        row("void answered 501", voidIt, "POST", "/i%237/void", R"({"version":3,"reason":""})",
            ScriptedReply::json(501, "{}"), "undocumented"),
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
    checkOperations(attachmentRows(row, "/i%237", {listAttachments, attach, download, remove},
                                   "fileName=scan.pdf&note=March", attachmentJson));
}

TEST_F(InvoicesTest, RepliesDecodeIntoTheirRecords) {
    server.enqueue(ScriptedReply::json(200, viewJson));
    const S::InvoiceView view =
        run(outputOf(client(), &api::Client::getInvoice, Ops::GetInvoice::Input{.path = invoice}))
            .ok()
            .body.json;
    EXPECT_EQ(view.kind, S::InvoiceKind::sale);
    EXPECT_EQ(view.party->nameAr, QStringLiteral("زبون"));
    EXPECT_EQ(view.electronic->state, S::ElectronicState::sent);
    ASSERT_EQ(view.lines.size(), 1);
    EXPECT_EQ(view.lines.first().price, QStringLiteral("12.50"));
    EXPECT_EQ(view.expenses.first().debit, QStringLiteral("5"));

    server.enqueue(ScriptedReply::json(200, linesFileJson));
    const S::InvoiceLinesFile file =
        run(outputOf(client(), &api::Client::readInvoiceLines, Ops::ReadInvoiceLines::Input{.path = company}))
            .ok()
            .body.json;
    EXPECT_EQ(file.lines.size(), 1);
    ASSERT_EQ(file.errors.size(), 1);
    EXPECT_EQ(file.errors.first().row, 3);

    server.enqueue(ScriptedReply::json(200, itemJson));
    const S::InvoiceItem item = run(outputOf(client(), &api::Client::invoiceItem,
                                             Ops::InvoiceItem::Input{.query = {.date = QStringLiteral("d")}}))
                                    .ok()
                                    .body.json;
    EXPECT_EQ(item.offers, (QList<S::OfferPrice>{{QStringLiteral("10"), QStringLiteral("9")}}));
}

} // namespace
