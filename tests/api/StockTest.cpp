// The stock vouchers' own operations over the loopback server: the request each one sends and the case each
// reply becomes; then the queries' order and the keys of the reserved words. The attachments, serial numbers
// and serial report are in StockSerialsTest.cpp, the records' rules in StockRecordsTest.cpp.
#include "api/StockRows.h"
#include "support/ReplyEdits.h"

using namespace stock_testing;

namespace {

// Checks the voucher operations in three ways. The first test runs calls against scripted replies
// and compares both the request and the resulting case; the second looks only at the query text a
// request carries; the third needs no server and checks enum names and record keys directly. The
// first two take their client and server from the fixture, and the sample texts from the shared
// header serve as replies, as expected bodies and as input to the decoder.
TEST_F(StockTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // Only the kind is set, so the other filters must be missing from the address, which ends in
    // ?kind=in.
    const Call list = [](api::Client c) {
        return caseOf(
            c, &api::Client::listStockVouchers,
            Ops::ListStockVouchers::Input{.path = company, .query = {.kind = S::StockVoucherKind::_in}});
    };
    // The kind travels in the query and not in the body, which is why the expected body has no
    // kind key.
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createStockVoucher,
                      Ops::CreateStockVoucher::Input{
                          .path = company, .query = {S::StockVoucherKind::_in}, .body = {voucherInput()}});
    };
    // Query values are given by position, kind and then date, and are sent in that order.
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextStockVoucherNumber,
            Ops::NextStockVoucherNumber::Input{
                .path = company, .query = {S::StockVoucherKind::count, QStringLiteral("2024-03-01")}});
    };
    // The identifier to start from is a query value here, and needs the same escaping as in a
    // path: from=v%237. A raw "#" would end the query.
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepStockVoucher,
                      Ops::StepStockVoucher::Input{.path = company,
                                                   .query = {S::StockVoucherKind::disposal,
                                                             S::StockStep::next, QStringLiteral("v#7")}});
    };
    const Call sheet = [](api::Client c) {
        return caseOf(c, &api::Client::stockSheet,
                      Ops::StockSheet::Input{.path = company,
                                             .query = {S::StockVoucherKind::_in, S::FileLanguage::ar}});
    };
    const Call readLines = [](api::Client c) {
        return caseOf(c, &api::Client::readStockLines,
                      Ops::ReadStockLines::Input{.path = company, .body = {bytes("PK\x03\x04")}});
    };
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::stockVoucherFile,
                      Ops::StockVoucherFile::Input{.path = voucher,
                                                   .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getStockVoucher, Ops::GetStockVoucher::Input{.path = voucher});
    };
    // The inner braces hold the version and then the voucher, and both are nested in the body:
    // {"version":2,"voucher":{...}}. The version equals the one in viewJson.
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateStockVoucher,
                      Ops::UpdateStockVoucher::Input{.path = voucher, .body = {{2, voucherInput()}}});
    };
    // Named voidVoucher because void is a keyword. The version goes along with the reason, as it
    // does with an update.
    const Call voidVoucher = [](api::Client c) {
        return caseOf(
            c, &api::Client::voidStockVoucher,
            Ops::VoidStockVoucher::Input{.path = voucher, .body = {{2, QStringLiteral("wrong store")}}});
    };
    // Creating, stepping, getting, updating and voiding are all answered with this one voucher.
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    // A status outside those an operation knows gives "undocumented" whatever the body holds: a
    // 201 to create carries a perfectly readable voucher and is still not "ok". The 302 row shows
    // that a redirect comes back as a case and is not followed. Stepping past the end is a plain
    // 404, read as "notFound", and a changed voucher is a 409, read as "conflict". The next number
    // is a bare JSON number, 17, with no object around it. The update rows splice inputJson into
    // their body, so they follow any change to it.
    checkOperations({
        row("list", list, "GET", "/vouchers?kind=in", std::nullopt, ScriptedReply::json(200, pageJson), "ok"),
        row("list answered 204", list, "GET", "/vouchers?kind=in", std::nullopt, none, "undocumented"),
        row("create", create, "POST", "/vouchers?kind=in", inputJson, view, "ok"),
        row("create answered 201", create, "POST", "/vouchers?kind=in", inputJson,
            ScriptedReply::json(201, viewJson), "undocumented"),
        row("next number", nextNumber, "GET", "/vouchers/next-number?kind=count&date=2024-03-01",
            std::nullopt, ScriptedReply::json(200, "17"), "ok"),
        row("step", step, "GET", "/vouchers/step?kind=disposal&go=next&from=v%237", std::nullopt, view, "ok"),
        row("step past the end", step, "GET", "/vouchers/step?kind=disposal&go=next&from=v%237", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        accepting(row("sheet", sheet, "GET", "/vouchers/sheet?kind=in&language=ar", std::nullopt,
                      ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                          "PK"),
                      "ok"),
                  fileAccept),
        uploading(row("read lines", readLines, "POST", "/vouchers/read-lines", std::nullopt,
                      ScriptedReply::json(200, linesFileJson), "ok"),
                  "PK\x03\x04"),
        accepting(row("file", file, "GET", "/vouchers/v%237/file?format=xlsx&language=en", std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("file answered 302", file, "GET", "/vouchers/v%237/file?format=xlsx&language=en",
                      std::nullopt, ScriptedReply::empty(302), "undocumented"),
                  fileAccept),
        row("get", get, "GET", "/vouchers/v%237", std::nullopt, view, "ok"),
        row("get answered 402", get, "GET", "/vouchers/v%237", std::nullopt, ScriptedReply::error(402, "pay"),
            "undocumented"),
        row("update", update, "PUT", "/vouchers/v%237", R"({"version":2,"voucher":)" + inputJson + "}", view,
            "ok"),
        row("update conflict", update, "PUT", "/vouchers/v%237",
            R"({"version":2,"voucher":)" + inputJson + "}", ScriptedReply::error(409, "stock.changed"),
            "conflict"),
        row("void", voidVoucher, "POST", "/vouchers/v%237/void", R"({"version":2,"reason":"wrong store"})",
            view, "ok"),
    });
}

// The order of the expected text matters, since the queries are compared as whole strings and not
// item by item.
TEST_F(StockTest, QueriesSendPresentItemsInTheirOrder) {
    // Used for both ends of the period, so from and to carry the same day.
    const QString day = QStringLiteral("2024-03-05");
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    // The requests are sent while this list is being built, one after another; the loop below only
    // compares. The first row fills every list filter: a space becomes %20 and not "+", and the
    // "&" in "bolts & nuts" becomes %26, as it would otherwise start a new item. The other rows
    // leave values out, and an unset value must leave no trace, not even an empty "from=". An
    // empty search group, as in the report row, adds nothing before language=en.
    const std::vector<Row> rows = {
        {"every list item",
         sentQuery(server, client(), &api::Client::listStockVouchers,
                   Ops::ListStockVouchers::Input{.path = company,
                                                 .query = {S::StockVoucherKind::transfer, 3, day, day,
                                                           QStringLiteral("s 1"), QStringLiteral("a1"),
                                                           QStringLiteral("i1"),
                                                           QStringLiteral("bolts & nuts"), 2, 100}}),
         "kind=transfer&number=3&from=2024-03-05&to=2024-03-05&storeId=s%201&accountId=a1&itemId=i1"
         "&text=bolts%20%26%20nuts&page=2&pageSize=100"},
        {"step without a voucher to start from",
         sentQuery(server, client(), &api::Client::stepStockVoucher,
                   Ops::StepStockVoucher::Input{.path = company,
                                                .query = {S::StockVoucherKind::out, S::StockStep::last}}),
         "kind=out&go=last"},
        {"upload with a note only",
         sentQuery(server, client(), &api::Client::addStockVoucherAttachment,
                   Ops::AddStockVoucherAttachment::Input{.path = document,
                                                         .query = {.note = QStringLiteral("delivery note")},
                                                         .body = {bytes("x")}}),
         "note=delivery%20note"},
        {"upload with a name and a note",
         sentQuery(
             server, client(), &api::Client::addStockVoucherAttachment,
             Ops::AddStockVoucherAttachment::Input{.path = document,
                                                   .query = {QStringLiteral("a.pdf"), QStringLiteral("n")},
                                                   .body = {bytes("x")}}),
         "fileName=a.pdf&note=n"},
        {"report with nothing looked for",
         sentQuery(server, client(), &api::Client::serialReport,
                   Ops::SerialReport::Input{.path = company, .query = {{}, S::FileLanguage::en}}),
         "language=en"},
        {"report file with the show filter only",
         sentQuery(server, client(), &api::Client::serialReportFile,
                   Ops::SerialReportFile::Input{
                       .path = company,
                       .query = {{.show = S::SerialShow::all}, S::ReportFormat::xlsx, S::FileLanguage::ar}}),
         "show=all&format=xlsx&language=ar"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the trace tells which row it was.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
}

// `_in` is "in" on the wire, both as a query value and inside records; nothing else reads as it.
TEST_F(StockTest, ReservedWordsTravelWithoutTheirUnderscore) {
    // The underscore exists only in the C++ name, as "in" is not a usable identifier without it
    // for a case that names the kind.
    EXPECT_EQ(api::wire(S::StockVoucherKind::_in), QStringLiteral("in"));
    EXPECT_EQ(api::fromWire<S::StockVoucherKind>(u"in"), S::StockVoucherKind::_in);
    // Matching is exact: another case, the C++ spelling and a longer word that starts with "in"
    // each give no value.
    for (const char16_t *text : {u"In", u"IN", u"_in", u"inward"})
        EXPECT_EQ(api::fromWire<S::StockVoucherKind>(text), std::nullopt);
    // Lists the wire names in their order, so adding, renaming or moving a kind makes this line
    // fail until it is updated.
    EXPECT_EQ(reply_edits::wires<S::StockVoucherKind>(), QStringLiteral("in,out,transfer,count,disposal"));
    EXPECT_EQ(reply_edits::wires<S::SerialShow>(), QStringLiteral("available,gone,all"));

    // The same mapping has to hold when the kind is read as part of a record.
    const auto view = api::decodeJson<S::StockVoucherView>(QByteArray::fromStdString(viewJson));
    EXPECT_EQ(view.kind, S::StockVoucherKind::_in);
    // Inserting under an existing key replaces its value, so the copy differs from the readable
    // voucher in its kind alone and nothing else can be the cause of the failure.
    QJsonObject shouted = api::parseJson(QByteArray::fromStdString(viewJson)).toObject();
    shouted.insert(QLatin1StringView("kind"), QStringLiteral("In"));
    // Where fromWire gives an empty result for unknown text, decoding a record throws.
    EXPECT_THROW(api::decodeJson<S::StockVoucherView>(QJsonDocument(shouted).toJson()), api::DecodingError);

    // A link's `_type` travels as "type"; "_type" is no key of it.
    EXPECT_EQ(api::toJson(S::RowLink{QStringLiteral("invoice"), QStringLiteral("v1")}).toObject(),
              api::parseJson(R"({"type":"invoice","id":"v1"})").toObject());
    EXPECT_THROW(api::decodeJson<S::RowLink>(R"({"_type":"invoice","id":"v1"})"), api::DecodingError);
}

} // namespace
