// The treasury vouchers' bodies with exactly their present fields, a stored cheque kept on a re-save, the
// order of the reports' queries and the file replies (the other queries and the download limits are in
// TreasuryQueriesTest.cpp).
#include "api/TreasuryRows.h"

using namespace treasury_testing;

namespace {

// What the voucher form sends: both amounts always, zero included, with their accounts only beside an
// amount above zero; the cheque list always, empty when there are none; the commission only with a
// collector; the party's branch only on a simple voucher; false for repeated cheques on the first try.
TEST_F(TreasuryTest, VoucherBodiesCarryExactlyTheirPresentFields) {
    // Each call starts from a new minimalInput() and changes only that copy, so a field set for
    // one row cannot leak into the next.
    const auto with = [](auto change) {
        S::VoucherInput input = minimalInput();
        change(input);
        return input;
    };
    struct Row {
        const char *name;
        S::VoucherInput input;
        std::string sent;
    };
    // The first and last rows show that unset fields leave no key behind. The last one also sends
    // 2147483647, the largest signed 32-bit integer, which must go out as plain digits.
    const std::vector<Row> rows = {
        {"only the required fields", minimalInput(), minimalJson},
        {"simple receipt in cash", with([](S::VoucherInput &v) {
             // Cash covers the whole total here, 350 + 0, so only the cash account is set; the
             // expected body has no otherAccountId beside the zero.
             v.cashAmount = QStringLiteral("350");
             v.cashAccountId = QStringLiteral("a1");
             v.otherAmount = QStringLiteral("0");
             // An empty list is a value and goes out as "cheques":[]; leaving the field unset
             // would drop the key, as in the last row.
             v.cheques = QList<S::ChequeInput>{};
             v.clientRequestId = QStringLiteral("5f0c7a4e-1b2d-4c3e-9f8a-7b6c5d4e3f2a");
             // False is likewise sent, and is not the same as unset.
             v.allowRepeatedCheques = false;
             v.partyBranchId = QStringLiteral("pb1");
         }),
         R"({"date":"2024-03-01","branchId":"b1","partyAccountId":"a9","total":"350","cashAmount":"350",)"
         R"("cashAccountId":"a1","otherAmount":"0","cheques":[],)"
         R"("clientRequestId":"5f0c7a4e-1b2d-4c3e-9f8a-7b6c5d4e3f2a","allowRepeatedCheques":false,)"
         R"("partyBranchId":"pb1"})"},
        {"receipt by card and cheque, with a collector's commission", with([](S::VoucherInput &v) {
             // The parts add up to the total: 0 in cash, 250 by card and a cheque of 100 make 350.
             v.cashAmount = QStringLiteral("0");
             v.otherAmount = QStringLiteral("250");
             v.otherAccountId = QStringLiteral("a2");
             // The number is text, so its leading zeros survive; as a number 000123 would become
             // 123.
             v.cheques = QList<S::ChequeInput>{{QStringLiteral("000123"), QStringLiteral("2024-04-01"),
                                                QStringLiteral("100"), QStringLiteral("Rafidain")}};
             // The outer spaces are deliberate: the client sends the text as it was given,
             // untrimmed.
             v.manualNumber = QStringLiteral(" R-17 ");
             v.allowRepeatedCheques = false;
             v.collectorId = QStringLiteral("a4");
             v.commissionPercent = QStringLiteral("2.5");
         }),
         R"({"date":"2024-03-01","branchId":"b1","partyAccountId":"a9","total":"350","cashAmount":"0",)"
         R"("otherAmount":"250","otherAccountId":"a2","cheques":[{"number":"000123","dueDate":"2024-04-01",)"
         R"("amount":"100","drawnOn":"Rafidain"}],"manualNumber":" R-17 ","allowRepeatedCheques":false,)"
         R"("collectorId":"a4","commissionPercent":"2.5"})"},
        {"compound payment, confirmed over repeated cheques", with([](S::VoucherInput &v) {
             // Both breakdowns reach the total of 350: 150 in cash plus a cheque of 200, and lines
             // of 150 and 200.
             v.partyAccountId = QStringLiteral("a8");
             v.cashAmount = QStringLiteral("150");
             v.cashAccountId = QStringLiteral("a1");
             v.otherAmount = QStringLiteral("0");
             // The fields are named because drawnOn, fourth in order, is skipped: a fourth
             // positional value would land there and not in bankAccountId.
             v.cheques = QList<S::ChequeInput>{{.number = QStringLiteral("9"),
                                                .dueDate = QStringLiteral("2024-05-01"),
                                                .amount = QStringLiteral("200"),
                                                .bankAccountId = QStringLiteral("a5"),
                                                .payeeAccountId = QStringLiteral("a7")}};
             v.paidTo = QStringLiteral("Ali");
             v.notes = QStringLiteral("March rent");
             v.costCentreId = QStringLiteral("cc1");
             v.allowRepeatedCheques = true;
             // The first line sets two fields and sends two keys; the second sets all four and
             // adds "notes" and "costCentreId". Unset fields are left out inside nested lists as
             // well.
             v.lines = QList<S::VoucherLineInput>{{QStringLiteral("a8"), QStringLiteral("150")},
                                                  {QStringLiteral("a7"), QStringLiteral("200"),
                                                   QStringLiteral("rent"), QStringLiteral("cc2")}};
         }),
         R"({"date":"2024-03-01","branchId":"b1","partyAccountId":"a8","total":"350","cashAmount":"150",)"
         R"("cashAccountId":"a1","otherAmount":"0","cheques":[{"number":"9","dueDate":"2024-05-01",)"
         R"("amount":"200","bankAccountId":"a5","payeeAccountId":"a7"}],"paidTo":"Ali","notes":"March rent",)"
         R"("costCentreId":"cc1","allowRepeatedCheques":true,"lines":[{"accountId":"a8","amount":"150"},)"
         R"({"accountId":"a7","amount":"200","notes":"rent","costCentreId":"cc2"}]})"},
        {"a number given by the sender", with([](S::VoucherInput &v) { v.number = 2147483647; }),
         R"({"date":"2024-03-01","branchId":"b1","partyAccountId":"a9","total":"350","number":2147483647})"},
    };
    // Every row is sent as a receipt, the payment included, because the kind travels in the query
    // and these bodies do not carry it.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<RecordedRequest> request =
            sentRequest(server, client(), &api::Client::createVoucher,
                        Ops::CreateVoucher::Input{
                            .path = company, .query = {S::VoucherKind::receipt}, .body = {r.input}});
        // Without a recorded request there is nothing to dereference below, so the assertion ends
        // the whole test here and not just this row.
        ASSERT_TRUE(request);
        const std::string &sent = request->body;
        EXPECT_TRUE(sameJson(sent, r.sent)) << sent << "\n  expected: " << r.sent;
    }
}

// A cheque read back with its voucher goes out again under its own id, so that the server keeps it
// instead of recording it twice; a cheque added meanwhile goes without one.
TEST_F(TreasuryTest, StoredChequesKeepTheirIdOnEveryResave) {
    // The reply is queued before the call because run() waits for the call to finish.
    server.enqueue(ScriptedReply::json(200, viewJson));
    // The decoded view is copied into a local that lives to the end of the test, since kept refers
    // to a cheque inside it.
    const S::VoucherView stored =
        run(outputOf(client(), &api::Client::getVoucher, Ops::GetVoucher::Input{.path = voucher}))
            .ok()
            .body.json;
    // Guards first() below, which must not be called on an empty list.
    ASSERT_EQ(stored.cheques.size(), 1);
    const S::ChequeView &kept = stored.cheques.first();

    S::VoucherInput input = minimalInput();
    // The first cheque copies the stored one, id included; the second gives only number, due date
    // and amount, so its id stays unset and its JSON has no "id" key.
    input.cheques =
        QList<S::ChequeInput>{{.number = kept.number,
                               .dueDate = kept.dueDate,
                               .amount = kept.amount,
                               .drawnOn = kept.drawnOn,
                               .id = kept.id},
                              {QStringLiteral("000124"), QStringLiteral("2024-05-01"), QStringLiteral("50")}};
    // Version 3 comes from the view just read, through stored.version, and q1 is the id of the
    // cheque in it.
    const std::string expected =
        R"({"version":3,"voucher":{"date":"2024-03-01","branchId":"b1","partyAccountId":"a9","total":"350",)"
        R"("cheques":[{"number":"000123","dueDate":"2024-04-01","amount":"100","drawnOn":"Rafidain","id":"q1"},)"
        R"({"number":"000124","dueDate":"2024-05-01","amount":"50"}]}})";
    // The second round sends the same input and the same version again, which works because the
    // scripted server answers with the same view each time. Both bodies must match, so the id is
    // not lost after a first save.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        server.clear();
        server.enqueue(ScriptedReply::json(200, viewJson));
        const S::VoucherView saved =
            run(outputOf(client(), &api::Client::updateVoucher,
                         Ops::UpdateVoucher::Input{.path = voucher, .body = {{stored.version, input}}}))
                .ok()
                .body.json;
        EXPECT_TRUE(sameJson(server.lastRequest().body, expected)) << server.lastRequest().body;
        // Checks the other direction: the id is also read back from the reply to the save.
        EXPECT_EQ(saved.cheques.first().id, kept.id);
    }
}

// The queries are compared as whole strings, so the order of the items, their escaping and the
// absence of unset ones all count.
TEST_F(TreasuryTest, ReportQueriesSendTheirItemsInTableOrder) {
    // Sets every filter used in this test except isCollection, which belongs to the file's query
    // and not to the report's.
    const Ops::VoucherReportQuery every{.kind = S::VoucherKind::payment,
                                        .numberFrom = 1,
                                        .numberTo = 99,
                                        .from = QStringLiteral("2024-01-01"),
                                        .to = QStringLiteral("2024-03-31"),
                                        .amountFrom = QStringLiteral("10"),
                                        .amountTo = QStringLiteral("1500.5"),
                                        .author = QStringLiteral("Sam Lee"),
                                        .accountId = QStringLiteral("a9"),
                                        .governorate = QStringLiteral("بغداد"),
                                        .city = QStringLiteral("Karkh & Rusafa"),
                                        .branchId = QStringLiteral("b1"),
                                        .salesmanId = QStringLiteral("s1"),
                                        .costCentreId = QStringLiteral("cc1"),
                                        .sort = S::VoucherSort::reference};
    // The & inside the city must become %26, or the server would read the city as "Karkh " and
    // start a new item after it. Spaces become %20 and not +, and the Arabic name goes as its
    // UTF-8 bytes, two for each letter.
    const std::string everySent =
        "kind=payment&numberFrom=1&numberTo=99&from=2024-01-01&to=2024-03-31&amountFrom=10&amountTo=1500.5"
        "&author=Sam%20Lee&accountId=a9&governorate=%D8%A8%D8%BA%D8%AF%D8%A7%D8%AF&city=Karkh%20%26%20Rusafa"
        "&branchId=b1&salesmanId=s1&costCentreId=cc1&sort=reference";
    const auto report = [&](Ops::VoucherReportQuery query) {
        return sentQuery(server, client(), &api::Client::voucherReport,
                         Ops::VoucherReport::Input{.path = company, .query = query});
    };
    const auto file = [&](Ops::VoucherReportFileQuery query) {
        return sentQuery(server, client(), &api::Client::voucherReportFile,
                         Ops::VoucherReportFile::Input{.path = company, .query = query});
    };
    // With only the kind set, no other key appears, not even an empty one.
    EXPECT_EQ(report({S::VoucherKind::receipt}), "kind=receipt");
    EXPECT_EQ(report(every), everySent);
    // VoucherSort::null is a real value of the enumeration and is sent as the word null; it
    // differs from an unset sort, which sends nothing, as in the first check.
    EXPECT_EQ(report({.kind = S::VoucherKind::receipt, .sort = S::VoucherSort::null}),
              "kind=receipt&sort=null");

    // The report's filters are flattened: they come first under their own names, with no "report"
    // key, followed by isCollection when set, the format and the language.
    EXPECT_EQ(file({.report = {S::VoucherKind::payment},
                    .format = S::ReportFormat::csv,
                    .language = S::FileLanguage::en}),
              "kind=payment&format=csv&language=en");
    // The whole filter string is reused as the start of the expected query, and isCollection=false
    // is sent because false is a value, not an absence.
    EXPECT_EQ(file({every, false, S::ReportFormat::xlsx, S::FileLanguage::ar}),
              everySent + "&isCollection=false&format=xlsx&language=ar");
    EXPECT_EQ(file({.report = {S::VoucherKind::receipt},
                    .isCollection = true,
                    .format = S::ReportFormat::pdf,
                    .language = S::FileLanguage::ar}),
              "kind=receipt&isCollection=true&format=pdf&language=ar");
}
// Rendered files take the case of the content type that arrives and pass their bytes on unread; JSON is
// acceptable only for the error cases.
TEST_F(TreasuryTest, FileRepliesTakeTheCaseOfTheirContentType) {
    using Kind = api::FileBody::Kind;
    // Each row pairs the content type of a reply with the kind expected. The two nullopt values
    // mean different things: a reply with no content type is taken as a PDF, while a JSON reply
    // has no kind, as it is not a file.
    const std::vector<FileKindRow> rows = {
        {"text/csv", Kind::csv},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet},
        {std::nullopt, Kind::pdf},
        {"application/json", std::nullopt},
    };
    // The length is given because the bytes hold a zero: without it the string would stop after
    // "%PDF", 4 bytes and not 6. The last byte, 0xFF, is not valid UTF-8, so treating the content
    // as text would show.
    const std::string content("%PDF\x00\xff", 6);
    // Kept as a variable because it is used twice, in the table and in the getter check at the
    // end.
    const Ops::VoucherFile::Input fileInput{.path = voucher,
                                            .query = {S::ReportFormat::csv, S::FileLanguage::en}};
    const std::vector<FileOperation> operations = {
        fileOperation("voucherReportFile", &api::Client::voucherReportFile,
                      Ops::VoucherReportFile::Input{.path = company,
                                                    .query = {.report = {S::VoucherKind::receipt},
                                                              .format = S::ReportFormat::pdf,
                                                              .language = S::FileLanguage::ar}}),
        fileOperation("voucherSheet", &api::Client::voucherSheet,
                      Ops::VoucherSheet::Input{.path = company,
                                               .query = {S::VoucherKind::receipt, S::FileLanguage::ar}}),
        fileOperation("voucherFile", &api::Client::voucherFile, fileInput),
        fileOperation("printCheques", &api::Client::printCheques, Ops::PrintCheques::Input{.path = voucher}),
    };
    expectFileKinds(server, client(), operations, rows, content, journals::renderedFileMaxBytes);

    // One more csv reply, to show what happens when the caller asks the body for a kind it does
    // not hold.
    server.enqueue(ScriptedReply::file("text/csv", content));
    const auto csv = run(outputOf(client(), &api::Client::voucherFile, fileInput));
    // Only UnexpectedResponseBody is caught; any other exception leaves the test body and
    // GoogleTest reports it as a failure.
    try {
        csv.ok().body.pdf();
        // Reached only if pdf() returns. ADD_FAILURE records the failure without throwing, so the
        // handler below is not entered by it.
        ADD_FAILURE() << "the pdf getter answered a csv body";
    } catch (const api::UnexpectedResponseBody &e) {
        // The exception names the type of the getter that was called, application/pdf, and not the
        // text/csv that arrived.
        EXPECT_EQ(e.expectedContentType, QStringLiteral("application/pdf"));
    }
}
} // namespace
