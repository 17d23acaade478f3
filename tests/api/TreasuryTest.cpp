// The nineteen treasury voucher operations over the loopback server: the request each one sends and the
// case each reply becomes. The shapes of a voucher's body, a stored cheque kept on a re-save, the order of
// the reports' queries and the file replies are in TreasuryBodiesAndQueriesTest.cpp; the other queries and
// the limits under which downloads are collected in TreasuryQueriesTest.cpp.
#include "api/TreasuryRows.h"

using namespace treasury_testing;

namespace {

// Each Call builds one typed input, sends it through the client it is handed and returns the name
// of the case the reply was read as. The tables further down pair a Call with the expected method,
// path, body, scripted reply and case name. The Calls capture nothing, so one Call can serve
// several rows that differ just in the reply.
TEST_F(TreasuryTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listVouchers, Ops::ListVouchers::Input{.path = company});
    };
    // minimalInput() is the typed twin of the text minimalJson, which the create and update rows
    // expect as the body. A field added to one has to be added to the other, or those rows fail on
    // the request before the reply matters.
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createVoucher,
                      Ops::CreateVoucher::Input{
                          .path = company, .query = {S::VoucherKind::receipt}, .body = {minimalInput()}});
    };
    // The two query members are given by position and must come out under their wire names:
    // payment and 2024-03-01 become ?kind=payment&date=2024-03-01. The reply is a bare JSON
    // number, 12, not an object.
    const Call nextNumber = [](api::Client c) {
        return caseOf(c, &api::Client::nextVoucherNumber,
                      Ops::NextVoucherNumber::Input{
                          .path = company, .query = {S::VoucherKind::payment, QStringLiteral("2024-03-01")}});
    };
    // The direction travels under the key go, so TreasuryStep::first is expected as go=first after
    // kind=receipt.
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepVoucher,
                      Ops::StepVoucher::Input{.path = company,
                                              .query = {S::VoucherKind::receipt, S::TreasuryStep::first}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getVoucher, Ops::GetVoucher::Input{.path = voucher});
    };
    // The inner braces fill the update record by position: 3 becomes version and the input becomes
    // voucher, giving {"version":3,"voucher":...}. The same body is expected by both update rows.
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateVoucher,
                      Ops::UpdateVoucher::Input{.path = voucher, .body = {{3, minimalInput()}}});
    };
    const Call approve = [](api::Client c) {
        return caseOf(c, &api::Client::approveVoucher,
                      Ops::ApproveVoucher::Input{.path = voucher, .body = {{3}}});
    };
    // Named voidIt because void is a C++ keyword. The text after the version must arrive as the
    // reason member, here "duplicate".
    const Call voidIt = [](api::Client c) {
        return caseOf(c, &api::Client::voidVoucher,
                      Ops::VoidVoucher::Input{.path = voucher, .body = {{3, QStringLiteral("duplicate")}}});
    };
    const Call authors = [](api::Client c) {
        return caseOf(c, &api::Client::voucherAuthors, Ops::VoucherAuthors::Input{.path = company});
    };
    // Just the kind is set. The query's optional items stay absent and must leave no empty
    // parameters behind, so the expected query ends after kind=receipt.
    const Call report = [](api::Client c) {
        return caseOf(c, &api::Client::voucherReport,
                      Ops::VoucherReport::Input{.path = company, .query = {S::VoucherKind::receipt}});
    };
    const Call reportFile = [](api::Client c) {
        // Filled in place: g++ 12 at -O3 takes the optional items of a temporary query for uninitialised.
        Ops::VoucherReportFile::Input input{.path = company};
        // The report's own filters sit in a nested member, yet on the wire they are flat: the row
        // expects kind=receipt&format=pdf&language=ar, with no prefix for report.
        input.query.report.kind = S::VoucherKind::receipt;
        input.query.format = S::ReportFormat::pdf;
        input.query.language = S::FileLanguage::ar;
        return caseOf(c, &api::Client::voucherReportFile, std::move(input));
    };
    // Unlike the report file, this query has no format; it sends kind and language, and the
    // scripted answer is CSV text.
    const Call sheet = [](api::Client c) {
        return caseOf(c, &api::Client::voucherSheet,
                      Ops::VoucherSheet::Input{.path = company,
                                               .query = {S::VoucherKind::payment, S::FileLanguage::en}});
    };
    // The upload is sent as raw bytes, not JSON. Its rows therefore give no JSON body and name
    // sheetFile through uploading() instead, the same constant that is sent here. The final true
    // becomes checkOnly=true.
    const Call import = [](api::Client c) {
        return caseOf(
            c, &api::Client::importVouchers,
            Ops::ImportVouchers::Input{.path = company,
                                       .query = {S::VoucherKind::receipt, QStringLiteral("b1"), true},
                                       .body = {bytes(sheetFile)}});
    };
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::voucherFile,
                      Ops::VoucherFile::Input{.path = voucher,
                                              .query = {S::ReportFormat::xlsx, S::FileLanguage::en, true}});
    };
    // No query is set here, but the request must still spell out all three choices as false. They
    // are plain flags with a default, not optional items that vanish when unset, which is why
    // chequePaper has a full query string.
    const Call cheques = [](api::Client c) {
        return caseOf(c, &api::Client::printCheques, Ops::PrintCheques::Input{.path = voucher});
    };
    const Call listAttachments = [](api::Client c) {
        return caseOf(c, &api::Client::listVoucherAttachments,
                      Ops::ListVoucherAttachments::Input{.path = attachments});
    };
    // The file name and note go into the query while the bytes alone form the body. The text
    // fileName=scan.pdf&note=March passed to attachmentRows() below has to match these two values.
    const Call attach = [](api::Client c) {
        return caseOf(
            c, &api::Client::addVoucherAttachment,
            Ops::AddVoucherAttachment::Input{.path = attachments,
                                             .query = {QStringLiteral("scan.pdf"), QStringLiteral("March")},
                                             .body = {bytes("abc")}});
    };
    // The attachment's id holds a question mark, which must be sent as %3F. Sent bare, it would
    // start the query and cut /file off the path.
    const Call download = [](api::Client c) {
        return caseOf(c, &api::Client::getVoucherAttachment,
                      Ops::GetVoucherAttachment::Input{.path = attachment});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::removeVoucherAttachment,
                      Ops::RemoveVoucherAttachment::Input{.path = attachment});
    };

    // Approve sends nothing but the version, so this is its whole body; it must agree with the 3
    // given in the approve Call.
    const std::string version = R"({"version":3})";
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    // A 204 is not among the documented replies of the operations it is scripted for here, so its
    // rows expect "undocumented" although the status signals success.
    const ScriptedReply none = ScriptedReply::empty(204);
    const std::string chequePaper =
        "/v%237/cheques/paper?onItsDate=false&firstPayeeOnly=false&withNotes=false";
    // A row reads: name, Call, method, path suffix, JSON body or nullopt, scripted reply, expected
    // case. The status must match exactly: create reads 200 as ok but 201 as undocumented, and the
    // report's 500 has its own case while 402 and 503 do not. The voucher id holds a hash,
    // expected as v%237, since a bare one would begin a fragment and never reach the server. Rows
    // wrapped in accepting() also name the Accept value expected for a file.
    checkOperations({
        row("list", list, "GET", "", std::nullopt, ScriptedReply::json(200, pageJson), "ok"),
        row("list answered 204", list, "GET", "", std::nullopt, none, "undocumented"),
        row("create", create, "POST", "?kind=receipt", minimalJson, view, "ok"),
        row("create with repeated cheques", create, "POST", "?kind=receipt", minimalJson,
            ScriptedReply::error(409, "cheque.repeated"), "conflict"),
        row("create answered 201", create, "POST", "?kind=receipt", minimalJson,
            ScriptedReply::json(201, viewJson), "undocumented"),
        row("next number", nextNumber, "GET", "/next-number?kind=payment&date=2024-03-01", std::nullopt,
            ScriptedReply::json(200, "12"), "ok"),
        row("step", step, "GET", "/step?kind=receipt&go=first", std::nullopt, view, "ok"),
        row("step past the end", step, "GET", "/step?kind=receipt&go=first", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("get", get, "GET", "/v%237", std::nullopt, view, "ok"),
        row("get answered 402", get, "GET", "/v%237", std::nullopt, ScriptedReply::error(402, "x"),
            "undocumented"),
        row("update", update, "PUT", "/v%237", R"({"version":3,"voucher":)" + minimalJson + "}", view, "ok"),
        row("update of a changed voucher", update, "PUT", "/v%237",
            R"({"version":3,"voucher":)" + minimalJson + "}", ScriptedReply::error(409, "voucher.changed"),
            "conflict"),
        row("approve", approve, "POST", "/v%237/approve", version, view, "ok"),
        row("approve answered 204", approve, "POST", "/v%237/approve", version, none, "undocumented"),
        row("void", voidIt, "POST", "/v%237/void", R"({"version":3,"reason":"duplicate"})", view, "ok"),
        row("void refused", voidIt, "POST", "/v%237/void", R"({"version":3,"reason":"duplicate"})",
            ScriptedReply::error(422, "voucher.chequeMoved"), "unprocessableContent"),
        row("authors", authors, "GET", "/authors", std::nullopt,
            ScriptedReply::json(200, R"([{"id":"u1","name":"Sam"}])"), "ok"),
        row("authors, none", authors, "GET", "/authors", std::nullopt, ScriptedReply::json(200, "[]"), "ok"),
        row("report", report, "GET", "/report?kind=receipt", std::nullopt,
            ScriptedReply::json(200, reportJson), "ok"),
        row("report failing on the server", report, "GET", "/report?kind=receipt", std::nullopt,
            ScriptedReply::error(500, "internal"), "internalServerError"),
        accepting(row("report file", reportFile, "GET", "/report/file?kind=receipt&format=pdf&language=ar",
                      std::nullopt, ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("sheet", sheet, "GET", "/sheet?kind=payment&language=en", std::nullopt,
                      ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        accepting(row("sheet not found", sheet, "GET", "/sheet?kind=payment&language=en", std::nullopt,
                      ScriptedReply::error(404, "notFound"), "notFound"),
                  fileAccept),
        accepting(row("sheet answered 302", sheet, "GET", "/sheet?kind=payment&language=en", std::nullopt,
                      ScriptedReply::empty(302), "undocumented"),
                  fileAccept),
        uploading(row("import", import, "POST", "/import?kind=receipt&branchId=b1&checkOnly=true",
                      std::nullopt, ScriptedReply::json(200, importJson), "ok"),
                  sheetFile),
        uploading(row("import of a locked year", import, "POST",
                      "/import?kind=receipt&branchId=b1&checkOnly=true", std::nullopt,
                      ScriptedReply::error(403, "year.locked"), "forbidden"),
                  sheetFile),
        accepting(row("voucher file", file, "GET", "/v%237/file?format=xlsx&language=en&small=true",
                      std::nullopt,
                      ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                          "PK"),
                      "ok"),
                  fileAccept),
        accepting(row("voucher file answered 204", file, "GET",
                      "/v%237/file?format=xlsx&language=en&small=true", std::nullopt, none, "undocumented"),
                  fileAccept),
        accepting(row("cheque paper, every choice false", cheques, "GET", chequePaper, std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("cheque paper of a voucher without cheques", cheques, "GET", chequePaper, std::nullopt,
                      ScriptedReply::error(422, "voucher.noCheques"), "unprocessableContent"),
                  fileAccept),
        row("attachments answered 204", listAttachments, "GET", "/v%237/attachments", std::nullopt, none,
            "undocumented"),
        accepting(row("download not found", download, "GET", "/v%237/attachments/at%3F1/file", std::nullopt,
                      ScriptedReply::error(404, "attachment.missing"), "notFound"),
                  binaryAccept),
        row("remove answered 503", remove, "DELETE", "/v%237/attachments/at%3F1", std::nullopt,
            ScriptedReply::error(503, "busy"), "undocumented"),
    });
    // The attachment operations share a row builder, which gets this fixture's row function and
    // the voucher's path. The four Calls have one type and are told apart by position alone, so
    // swapping two of them compiles and shows up just as failing rows.
    checkOperations(attachmentRows(row, "/v%237", {listAttachments, attach, download, remove},
                                   "fileName=scan.pdf&note=March", attachmentJson));
}

} // namespace
