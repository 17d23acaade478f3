// The order of the treasury's other queries, and the limits under which downloads are collected.
#include "api/TreasuryRows.h"

using namespace treasury_testing;

namespace {

// Rows store a callable instead of a finished query, so each request goes out inside the loop,
// where SCOPED_TRACE already names the row it belongs to.
TEST_F(TreasuryTest, OtherQueriesSendPresentItemsInOrder) {
    struct Row {
        const char *name;
        std::function<std::string()> send;
        // The expected query as it goes on the wire: percent-encoded and without the leading
        // question mark. An empty text means that no item was sent.
        std::string sent;
    };
    const api::Client c = client();
    const auto list = [&](Ops::VoucherListQuery query) {
        // The query is captured by copy because it is a parameter of the outer lambda and is gone
        // by the time send runs. The client may be captured by reference, as it is declared before
        // the rows and outlives them.
        return [&, query] {
            return sentQuery(server, c, &api::Client::listVouchers,
                             Ops::ListVouchers::Input{.path = company, .query = query});
        };
    };
    const auto step = [&](Ops::VoucherStepQuery query) {
        return [&, query] {
            return sentQuery(server, c, &api::Client::stepVoucher,
                             Ops::StepVoucher::Input{.path = company, .query = query});
        };
    };
    // The import and attachment operations take a body as well, so one byte stands in for it. It
    // plays no part in the expected text.
    const auto import = [&](Ops::ImportVouchersQuery query) {
        return [&, query] {
            return sentQuery(
                server, c, &api::Client::importVouchers,
                Ops::ImportVouchers::Input{.path = company, .query = query, .body = {bytes("x")}});
        };
    };
    const auto file = [&](Ops::VoucherFileQuery query) {
        return [&, query] {
            return sentQuery(server, c, &api::Client::voucherFile,
                             Ops::VoucherFile::Input{.path = voucher, .query = query});
        };
    };
    const auto paper = [&](Ops::PrintChequesQuery query) {
        return [&, query] {
            return sentQuery(server, c, &api::Client::printCheques,
                             Ops::PrintCheques::Input{.path = voucher, .query = query});
        };
    };
    const auto attach = [&](Ops::VoucherAttachmentQuery query) {
        return [&, query] {
            return sentQuery(
                server, c, &api::Client::addVoucherAttachment,
                Ops::AddVoucherAttachment::Input{.path = attachments, .query = query, .body = {bytes("x")}});
        };
    };
    const QString day = QStringLiteral("2024-03-05");
    // Rows without designators fill the query's members in declaration order, so reordering those
    // members would change what the rows mean. An unset item leaves no key at all, while a false
    // that was set is still sent, as in checkOnly=false. Reserved characters inside a value are
    // escaped: "rent & fees" becomes rent%20%26%20fees, since a bare ampersand would start a new
    // item.
    const std::vector<Row> rows = {
        {"list, nothing set", list({}), ""},
        {"list, kind and page", list({.kind = S::VoucherKind::payment, .page = 2, .pageSize = 50}),
         "kind=payment&page=2&pageSize=50"},
        {"list, every item",
         list({S::VoucherKind::receipt, 12, day, day, QStringLiteral("a 9"), S::TreasuryStatus::voided,
               QStringLiteral("rent & fees"), 1, 100}),
         "kind=receipt&number=12&from=2024-03-05&to=2024-03-05&accountId=a%209&status=voided"
         "&text=rent%20%26%20fees&page=1&pageSize=100"},
        {"list, waiting only", list({.status = S::TreasuryStatus::waiting}), "status=waiting"},
        {"step to the first", step({S::VoucherKind::payment, S::TreasuryStep::first}),
         "kind=payment&go=first"},
        {"step back from a voucher",
         step({S::VoucherKind::receipt, S::TreasuryStep::previous, QStringLiteral("v#7")}),
         "kind=receipt&go=previous&from=v%237"},
        {"import without checkOnly", import({S::VoucherKind::payment, QStringLiteral("b 1")}),
         "kind=payment&branchId=b%201"},
        {"import that saves", import({S::VoucherKind::receipt, QStringLiteral("b1"), false}),
         "kind=receipt&branchId=b1&checkOnly=false"},
        {"file without small", file({S::ReportFormat::pdf, S::FileLanguage::ar}), "format=pdf&language=ar"},
        {"file in the full layout", file({S::ReportFormat::csv, S::FileLanguage::en, false}),
         "format=csv&language=en&small=false"},
        {"cheque paper, mixed choices", paper({true, false, true}),
         "onItsDate=true&firstPayeeOnly=false&withNotes=true"},
        {"cheque paper, every choice", paper({true, true, true}),
         "onItsDate=true&firstPayeeOnly=true&withNotes=true"},
        {"attach, neither name nor note", attach({}), ""},
        {"attach, a note only", attach({.note = QStringLiteral("March rent")}), "note=March%20rent"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.send(), r.sent);
    }
}

// Voucher downloads are collected under the journals' limits: an attachment or a rendered file that
// announces one byte more than its limit is refused on the length alone, before its body is read.
TEST_F(TreasuryTest, DownloadsAreCollectedUnderTheBooksLimits) {
    // The reply declares a length but carries an empty body. Counting received bytes would find
    // none, so a refusal can only come from the declared length.
    const auto declaring = [](const char *contentType, qint64 length) {
        ScriptedReply reply = ScriptedReply::file(contentType, "");
        reply.declaredLength = size_t(length);
        return reply;
    };
    // The attachment test has to come first: its path also ends in "/file", so with the order
    // reversed it would be answered with the rendered file's limit.
    server.setHandler([&](const RecordedRequest &request) {
        if (request.path.ends_with("/attachments/long/file"))
            return declaring("application/octet-stream", journals::attachmentDownloadMaxBytes + 1);
        if (request.path.ends_with("/file") || request.path.ends_with("/paper"))
            return declaring("application/pdf", journals::renderedFileMaxBytes + 1);
        return ScriptedReply::error(404, "notFound");
    });
    const api::Client c = client();
    // The identifier "long" is what leads the handler to the attachment branch. This body is read
    // as plain binary, while the two rendered files below are taken as PDF.
    const api::ByteStream attachmentStream =
        run(outputOf(c, &api::Client::getVoucherAttachment,
                     Ops::GetVoucherAttachment::Input{.path = {company.workspaceId, company.companyId,
                                                               QStringLiteral("v"), QStringLiteral("long")}}))
            .ok()
            .body.binary;
    const api::ByteStream fileStream =
        run(outputOf(c, &api::Client::voucherFile,
                     Ops::VoucherFile::Input{.path = voucher,
                                             .query = {S::ReportFormat::pdf, S::FileLanguage::ar}}))
            .ok()
            .body.pdf();
    const api::ByteStream paperStream =
        run(outputOf(c, &api::Client::printCheques, Ops::PrintCheques::Input{.path = voucher}))
            .ok()
            .body.pdf();
    // All three streams are obtained before the first one is collected. Opening them is expected
    // to succeed despite the declared length; the refusal belongs to collect.
    struct Row {
        const char *name;
        api::ByteStream stream;
        qint64 limit;
    };
    for (const Row &r :
         std::vector<Row>{{"attachment", attachmentStream, journals::attachmentDownloadMaxBytes},
                          {"voucher file", fileStream, journals::renderedFileMaxBytes},
                          {"cheque paper", paperStream, journals::renderedFileMaxBytes}}) {
        SCOPED_TRACE(r.name);
        // The exception stays in a named variable because the typed pointer taken from it on the
        // next line is used until the end of the loop body.
        const std::exception_ptr thrown = failure(r.stream.collect(r.limit));
        const auto *refused = api::errorAs<api::TooManyBytes>(thrown);
        // A null pointer means that collecting succeeded or failed with another error. The
        // assertion ends the test there, before the pointer is read.
        ASSERT_NE(refused, nullptr);
        // The error reports the limit that was passed to collect, not the length that the reply
        // declared.
        EXPECT_EQ(refused->limit, r.limit);
    }
}

} // namespace
