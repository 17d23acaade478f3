// The stock vouchers' attachments, serial numbers and serial report over the loopback server: the request
// each operation sends and the case each reply becomes.
#include "api/StockRows.h"
#include "support/ReplyEdits.h"

using namespace stock_testing;

namespace {

// Runs the attachment, serial and report operations through the client against scripted replies.
// Each lambda binds one operation to a fixed input and gives back the name of the case its reply
// became; each row joins such a call to the method, address and body it should send, the reply to
// serve and the case to expect. Because a call takes its client as a parameter, one call can serve
// several rows, as saveSerials does for an accepted and a refused save.
TEST_F(StockTest, EveryAttachmentSerialAndReportOperationSendsItsRequestAndReadsItsReply) {
    const Call attachments = [](api::Client c) {
        return caseOf(c, &api::Client::listStockVoucherAttachments,
                      Ops::ListStockVoucherAttachments::Input{.path = document});
    };
    // The single query value is the file name; the note stays unset, so only fileName=scan.pdf is
    // expected in the query.
    const Call attach = [](api::Client c) {
        return caseOf(c, &api::Client::addStockVoucherAttachment,
                      Ops::AddStockVoucherAttachment::Input{
                          .path = document, .query = {QStringLiteral("scan.pdf")}, .body = {bytes("abc")}});
    };
    const Call download = [](api::Client c) {
        return caseOf(c, &api::Client::getStockVoucherAttachment,
                      Ops::GetStockVoucherAttachment::Input{.path = attachment});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::removeStockVoucherAttachment,
                      Ops::RemoveStockVoucherAttachment::Input{.path = attachment});
    };
    const Call serials = [](api::Client c) {
        return caseOf(c, &api::Client::documentSerials, Ops::DocumentSerials::Input{.path = document});
    };
    // The second item has no serials at all. Its empty list must still be written, as
    // "serials":[], and not be left out of the body.
    const Call saveSerials = [](api::Client c) {
        return caseOf(c, &api::Client::saveDocumentSerials,
                      Ops::SaveDocumentSerials::Input{
                          .path = document,
                          .body = {{{QStringLiteral("i1"), {{QStringLiteral("SN-1"), QStringLiteral("x")}}},
                                    {QStringLiteral("i2"), {}}}}});
    };
    // The bytes go up as they are, so the row states no JSON body and names them through uploading
    // instead.
    const Call readSerials = [](api::Client c) {
        return caseOf(c, &api::Client::readSerials,
                      Ops::ReadSerials::Input{.path = company, .body = {bytes("PK\x03\x04")}});
    };
    // Only the show filter is set in the nested group. The group is flattened into the query and
    // its unset members vanish, leaving show=available&language=ar.
    const Call report = [](api::Client c) {
        return caseOf(
            c, &api::Client::serialReport,
            Ops::SerialReport::Input{.path = company,
                                     .query = {{.show = S::SerialShow::available}, S::FileLanguage::ar}});
    };
    // With the whole group filled, its members come first and in order, then the format and the
    // language; "SN 1" travels as SN%201.
    const Call reportFile = [](api::Client c) {
        return caseOf(c, &api::Client::serialReportFile,
                      Ops::SerialReportFile::Input{
                          .path = company,
                          .query = {{QStringLiteral("SN 1"), QStringLiteral("phone"), S::SerialShow::gone},
                                    S::ReportFormat::pdf,
                                    S::FileLanguage::en}});
    };
    const ScriptedReply none = ScriptedReply::empty(204);
    // The case follows from the reply, not from what was asked for: the report file asks for pdf,
    // is served text/csv and still reads as "ok". A 204 to the attachment list is not an error of
    // the call but the case "undocumented". The download keeps its binary Accept while its 404
    // carries a JSON error, and that must still read as "notFound".
    checkOperations({
        row("attachments answered 204", attachments, "GET", "/vouchers/v%237/attachments", std::nullopt, none,
            "undocumented"),
        accepting(row("download not found", download, "GET", "/vouchers/v%237/attachments/at%3F1/file",
                      std::nullopt, ScriptedReply::error(404, "notFound"), "notFound"),
                  binaryAccept),
        row("serials", serials, "GET", "/serials/v%237", std::nullopt, ScriptedReply::json(200, serialsJson),
            "ok"),
        row("save serials", saveSerials, "PUT", "/serials/v%237",
            R"([{"itemId":"i1","serials":[{"number":"SN-1","code":"x"}]},{"itemId":"i2","serials":[]}])",
            ScriptedReply::json(200, serialsJson), "ok"),
        row("save serials refused", saveSerials, "PUT", "/serials/v%237",
            R"([{"itemId":"i1","serials":[{"number":"SN-1","code":"x"}]},{"itemId":"i2","serials":[]}])",
            ScriptedReply::error(422, "serial.repeated"), "unprocessableContent"),
        uploading(row("read serials", readSerials, "POST", "/serials/read", std::nullopt,
                      ScriptedReply::json(200, serialRowsJson), "ok"),
                  "PK\x03\x04"),
        row("report", report, "GET", "/serials/report?show=available&language=ar", std::nullopt,
            ScriptedReply::json(200, tableJson), "ok"),
        accepting(row("report file", reportFile, "GET",
                      "/serials/report/file?number=SN%201&text=phone&show=gone&format=pdf&language=en",
                      std::nullopt, ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
    });
    // The calls are told apart by position alone: list, add, download, remove.
    checkOperations(attachmentRows(row, "/vouchers/v%237", {attachments, attach, download, remove},
                                   "fileName=scan.pdf", attachmentJson));
}

} // namespace
