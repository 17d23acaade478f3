// The stock vouchers' records: the count lines, how a row's state reads, the voucher and serial records and
// the download limits.
#include "api/StockRows.h"
#include "support/ReplyEdits.h"

#include <QJsonArray>

using namespace stock_testing;

namespace {

// Only a count line carries the counted quantity; its quantity may be zero or below and goes as it is.
TEST_F(StockTest, CountedQuantityTravelsOnlyOnCountLines) {
    // The sixth value is the bonus, and the optional counted figure after it stays unset. The key
    // "actual" must then be missing from the JSON altogether, not written as null.
    const S::StockLineInput moved{QStringLiteral("i1"), QStringLiteral("10"), QStringLiteral("7"),
                                  QStringLiteral("10"), QStringLiteral("A1"), QStringLiteral("0")};
    S::StockLineInput counted = moved;
    counted.quantity = QStringLiteral("-2.5");
    counted.actual = QStringLiteral("7.5");
    EXPECT_EQ(api::toJson(moved).toObject(),
              api::parseJson(R"({"itemId":"i1","quantity":"10","costPrice":"7","salePrice":"10","code":"A1",)"
                             R"("bonus":"0"})")
                  .toObject());
    // Both sides are compared as QJsonObject, so the order of keys in the literal does not matter,
    // but the type of each value does: the quantity has to go out as the text "-2.5", not as a
    // number.
    EXPECT_EQ(
        api::toJson(counted).toObject(),
        api::parseJson(R"({"itemId":"i1","quantity":"-2.5","costPrice":"7","salePrice":"10","code":"A1",)"
                       R"("bonus":"0","actual":"7.5"})")
            .toObject());
    // An empty list of lines is still written, as "lines":[], while the unset valuation leaves no
    // key behind.
    EXPECT_EQ(api::toJson(S::StockVoucherInput{QStringLiteral("d"), QStringLiteral("s"), {}}).toObject(),
              api::parseJson(R"({"date":"d","storeId":"s","lines":[]})").toObject());

    // first() needs a list that is not empty, so linesFileJson must keep at least one line and one
    // error; the first line must be counted as "8" and the first error must name row 3.
    const auto file = api::decodeJson<S::StockLinesFile>(QByteArray::fromStdString(linesFileJson));
    EXPECT_EQ(file.lines.first().actual, QStringLiteral("8"));
    EXPECT_EQ(file.errors.first().row, 3);
}

TEST_F(StockTest, VoucherRecordsReadByTheirRules) {
    using namespace reply_edits;
    // Each row makes one edit to a voucher that otherwise reads. The last value is the path the
    // decoding error must name, or std::nullopt where the edited voucher must still read. The two
    // number rows sit on either side of the 32-bit limit: 2147483647 reads and 2147483648 does
    // not. The larger one is given as a double, which holds it exactly.
    expectReading<S::StockVoucherView>(
        QByteArray::fromStdString(viewJson),
        {
            {"optional keys null", set("party", QJsonValue::Null), std::nullopt},
            {"an unknown key", set("branchId", QStringLiteral("b1")), std::nullopt},
            {"no lines at all", set("lines", QJsonArray()), std::nullopt},
            {"largest number", set("number", 2147483647), std::nullopt},
            {"number past 32 bits", set("number", 2147483648.0), QStringLiteral("number")},
            {"no valuation", drop("valuation"), QStringLiteral("valuation")},
            {"valuation null", set("valuation", QJsonValue::Null), QStringLiteral("valuation")},
            {"lines missing", drop("lines"), QStringLiteral("lines")},
            {"status in other letter case", set("status", QStringLiteral("Posted")),
             QStringLiteral("status")},
            {"a line without its bonus", inside("lines", drop("bonus")), QStringLiteral("lines[0].bonus")},
            {"a quantity as a number", inside("lines", set("quantity", 10)),
             QStringLiteral("lines[0].quantity")},
        },
        [](const S::StockVoucherView &view, const QJsonObject &) {
            // These hold only while viewJson describes a voucher neither voided nor converted; an
            // edit that still reads must not set either key.
            EXPECT_EQ(view.voidedAt, std::nullopt);
            EXPECT_EQ(view.became, std::nullopt);
        });
    // A request body without its valuation reads with it absent; a lines file needs its errors.
    EXPECT_EQ(api::decodeJson<S::StockVoucherInput>(R"({"date":"d","storeId":"s","lines":[]})").valuation,
              std::nullopt);
    EXPECT_THROW(api::decodeJson<S::StockLinesFile>(R"({"lines":[]})"), api::DecodingError);
    // The count is one past the largest 32-bit signed number, so the page must be refused rather
    // than wrap round to a negative total.
    EXPECT_THROW(
        api::decodeJson<S::StockVoucherPage>(R"({"totalCount":2147483648,"totalAmount":"0","items":[]})"),
        api::DecodingError);
}

// Voided outranks converted, and converted outranks posted, in rows and in whole vouchers alike.
TEST_F(StockTest, RowStateReadsVoidedThenConvertedThenPosted) {
    using State = api::DocumentState;
    // One flag drives two shapes: a summary takes it as isConverted, while a whole voucher shows
    // it by having a link in became.
    struct Row {
        S::StockStatus status;
        bool converted;
        State state;
    };
    // Posted and voided are each paired with both values of the flag. The first row is the one
    // that proves voided wins when both signs are present.
    const std::vector<Row> rows = {
        {S::StockStatus::voided, true, State::voided},
        {S::StockStatus::voided, false, State::voided},
        {S::StockStatus::posted, true, State::converted},
        {S::StockStatus::posted, false, State::standing},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(api::wire(r.status).toStdString() + (r.converted ? ", converted" : ""));
        S::StockVoucherSummary summary;
        summary.status = r.status;
        summary.isConverted = r.converted;
        EXPECT_EQ(S::documentState(summary), r.state);
        S::StockVoucherView view;
        view.status = r.status;
        // Left unset otherwise, since the presence of the link is what marks the voucher as
        // converted.
        if (r.converted)
            view.became = S::RowLink{QStringLiteral("invoice"), QStringLiteral("v1")};
        EXPECT_EQ(S::documentState(view), r.state);
    }
}

// An item shows as complete once it has as many serial numbers as its quantity: a quantity that reads as
// no number must fail the reply rather than count as nothing to number.
TEST_F(StockTest, SerialQuantityMustReadAsADecimal) {
    // The quantity is a QJsonValue and not a string so that the last row can send the bare number
    // 2, which must be refused although the text "2" reads.
    struct Row {
        QJsonValue quantity;
        bool reads;
    };
    // A quantity that reads has an optional minus, digits, and at most one point with a digit on
    // at least one side of it: "5." and ".5" pass, "-" and "." do not. A plus sign, exponent,
    // space or comma is refused.
    const std::vector<Row> rows = {
        {QStringLiteral("2"), true},      {QStringLiteral("-1.50"), true},
        {QStringLiteral("5."), true},     {QStringLiteral(".5"), true},
        {QStringLiteral(""), false},      {QStringLiteral("two"), false},
        {QStringLiteral("1e3"), false},   {QStringLiteral("+2"), false},
        {QStringLiteral(" 2"), false},    {QStringLiteral("1,5"), false},
        {QStringLiteral("-"), false},     {QStringLiteral("."), false},
        {QStringLiteral("1.2.3"), false}, {2, false},
    };
    for (const Row &r : rows) {
        // QJsonDocument takes only an array or object at its top, so the value is wrapped in an
        // array. The trace then also tells [2] from ["2"].
        SCOPED_TRACE(QJsonDocument(QJsonArray{r.quantity}).toJson(QJsonDocument::Compact).toStdString());
        // Parsed afresh for each row, so one row's edit cannot carry over into the next.
        QJsonArray items = api::parseJson(QByteArray::fromStdString(serialsJson)).toArray();
        QJsonObject item = items.at(0).toObject();
        item.insert(QLatin1StringView("quantity"), r.quantity);
        // toObject() gave a copy, so the edited item has to be put back into the array before it
        // is sent to the decoder.
        items.replace(0, item);
        try {
            const auto read = api::decodeJson<QList<S::SerialItem>>(QJsonDocument(items).toJson());
            EXPECT_TRUE(r.reads);
            // The text is kept as it came, not normalised: "-1.50" keeps its last zero and "5."
            // its point.
            EXPECT_EQ(read.first().quantity.text, r.quantity.toString());
        } catch (const api::DecodingError &e) {
            EXPECT_FALSE(r.reads);
            // The reply is a list at its top, so the path starts with the index and has no key
            // before it.
            EXPECT_EQ(e.path, QStringLiteral("[0].quantity"));
        }
    }

    // The other serial records: optional keys left out when absent, and read back the same.
    const auto items = api::decodeJson<QList<S::SerialItem>>(QByteArray::fromStdString(serialsJson));
    EXPECT_EQ(items.first().serials.at(1), (S::SerialNumber{QStringLiteral("SN-2")}));
    // Comparing the whole object also catches an absent optional key that comes back as null.
    EXPECT_EQ(api::toJson(items.first()).toObject(),
              api::parseJson(QByteArray::fromStdString(serialsJson)).toArray().at(0).toObject());
    // Here isIn is the text "true" and not a JSON boolean, which must not be converted.
    EXPECT_THROW(api::decodeJson<S::SerialItem>(R"({"itemId":"i","code":"c","name":"n","quantity":"1",)"
                                                R"("isIn":"true","serials":[]})"),
                 api::DecodingError);
    // The first row lacks code and the second lacks itemCode, so each key is shown to be optional
    // on its own.
    const auto rows2 = api::decodeJson<QList<S::SerialRow>>(QByteArray::fromStdString(serialRowsJson));
    EXPECT_EQ(rows2.at(0).code, std::nullopt);
    EXPECT_EQ(rows2.at(1).itemCode, std::nullopt);
}

// The books collect stock downloads under the journals' limits: one byte over is refused from the declared
// length before the body is read.
TEST_F(StockTest, DownloadsAreCollectedUnderTheBooksLimits) {
    // The body stays empty and only the declared length is large, so the limit is tested without
    // building or sending a file of that size.
    const auto declaring = [](const char *contentType, qint64 length) {
        ScriptedReply reply = ScriptedReply::file(contentType, "");
        reply.declaredLength = size_t(length);
        return reply;
    };
    server.setHandler([&](const RecordedRequest &request) {
        // The identifier's question mark arrives as %3F; every other path falls through to the PDF
        // reply.
        if (request.path.ends_with("/attachments/at%3F1/file"))
            return declaring("application/octet-stream", journals::attachmentDownloadMaxBytes + 1);
        return declaring("application/pdf", journals::renderedFileMaxBytes + 1);
    });
    const api::ByteStream attached = run(outputOf(client(), &api::Client::getStockVoucherAttachment,
                                                  Ops::GetStockVoucherAttachment::Input{.path = attachment}))
                                         .ok()
                                         .body.binary;
    // Getting the stream succeeds; it is collect, given the same limit the handler exceeded by
    // one, that must fail with TooManyBytes.
    const std::exception_ptr tooLong = failure(attached.collect(journals::attachmentDownloadMaxBytes));
    EXPECT_NE(api::errorAs<api::TooManyBytes>(tooLong), nullptr);

    // The request asks for pdf and the handler answers application/pdf, which goes with the pdf()
    // taken from the body here.
    const api::ByteStream rendered =
        run(outputOf(client(), &api::Client::stockVoucherFile,
                     Ops::StockVoucherFile::Input{.path = voucher,
                                                  .query = {S::ReportFormat::pdf, S::FileLanguage::ar}}))
            .ok()
            .body.pdf();
    const std::exception_ptr tooBig = failure(rendered.collect(journals::renderedFileMaxBytes));
    EXPECT_NE(api::errorAs<api::TooManyBytes>(tooBig), nullptr);
}

} // namespace
