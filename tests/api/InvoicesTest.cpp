// The invoices' own operations over the loopback server (list, step, card, number, approval and void): the
// request each one sends and the case each reply becomes, the records their replies decode into, the bare
// next number and what a reply must hold to be read. The papers, lookups and attachments are in
// InvoicePapersTest.cpp; the queries, uploads and downloads in InvoicesRepliesTest.cpp.
#include "api/InvoicesRows.h"

using namespace invoices_testing;

namespace {

// Each Call below turns a client into the name of the case its reply became. The table then pairs
// it with the expected method, path, query and body, a scripted reply and the expected case, so
// one call can serve several rows with different replies.
TEST_F(InvoicesTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // Only the filters set here may show up in the query: the rows expect exactly kind, page and
    // pageSize, in that order.
    const Call list = [](api::Client c) {
        return caseOf(
            c, &api::Client::listInvoices,
            Ops::ListInvoices::Input{.path = company,
                                     .query = {.kind = S::InvoiceKind::sale, .page = 1, .pageSize = 100}});
    };
    // The three values become kind=sale, go=first and status=held after /step. The same call also
    // serves the 404 row, where running out of invoices is a case of its own and not an exception.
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
    // The kind travels in the query as kind=saleReturn. The body is the plain input and does not
    // name it.
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createInvoice,
                      Ops::CreateInvoice::Input{
                          .path = company, .query = {S::InvoiceKind::saleReturn}, .body = {input()}});
    };
    // The query is filled by position, kind first and then date, and is written as
    // kind=purchaseReturn&date=2025-01-31.
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextInvoiceNumber,
            Ops::NextInvoiceNumber::Input{
                .path = company, .query = {S::InvoiceKind::purchaseReturn, QStringLiteral("2025-01-31")}});
    };
    // The outer braces make the body and the inner ones the versioned record in it, so 3 and the
    // input are written as "version" and "invoice".
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateInvoice,
                      Ops::UpdateInvoice::Input{.path = invoice, .body = {{3, input()}}});
    };
    const Call approve = [](api::Client c) {
        return caseOf(c, &api::Client::approveInvoice,
                      Ops::ApproveInvoice::Input{.path = invoice, .body = {{7}}});
    };
    // A null QString is still a given reason: the row expects "reason":"" in the body, not a
    // missing key.
    const Call voidIt = [](api::Client c) {
        return caseOf(c, &api::Client::voidInvoice,
                      Ops::VoidInvoice::Input{.path = invoice, .body = {{3, QString()}}});
    };
    // Wraps the same inputJson that create sends bare, so a change to input() reaches both
    // expectations through one text.
    const std::string update3 = R"({"version":3,"invoice":)" + inputJson + "}";
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    // A reply gets a named case only for a status its operation declares. Create answered 200 is
    // "ok", but 201 with the very same body is "undocumented", as are 204, 402 and 501 in the rows
    // below, while 404, 409 and 422 have cases of their own.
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
    });
}

// The server answers with whatever was queued, so each reply is enqueued before the call that is
// to receive it.
TEST_F(InvoicesTest, RepliesDecodeIntoTheirRecords) {
    server.enqueue(ScriptedReply::json(200, viewJson));
    // ok() gives the output of the 200 case and throws for another case, so a wrong status fails
    // here before a field is compared.
    const S::InvoiceView view =
        run(outputOf(client(), &api::Client::getInvoice, Ops::GetInvoice::Input{.path = invoice}))
            .ok()
            .body.json;
    EXPECT_EQ(view.kind, S::InvoiceKind::sale);
    EXPECT_EQ(view.party->nameAr, QStringLiteral("زبون"));
    EXPECT_EQ(view.electronic->state, S::ElectronicState::sent);
    // An assertion that stops the test, because first() on an empty list is not allowed.
    ASSERT_EQ(view.lines.size(), 1);
    // Amounts stay text: "12.50" keeps its last zero, which a number would lose.
    EXPECT_EQ(view.lines.first().price, QStringLiteral("12.50"));
    EXPECT_EQ(view.expenses.first().debit, QStringLiteral("5"));

    server.enqueue(ScriptedReply::json(200, linesFileJson));
    const S::InvoiceLinesFile file =
        run(outputOf(client(), &api::Client::readInvoiceLines, Ops::ReadInvoiceLines::Input{.path = company}))
            .ok()
            .body.json;
    EXPECT_EQ(file.lines.size(), 1);
    ASSERT_EQ(file.errors.size(), 1);
    // The row number comes from the reply's own "row":3. It is not the position in the errors
    // list, which holds a single entry.
    EXPECT_EQ(file.errors.first().row, 3);

    server.enqueue(ScriptedReply::json(200, itemJson));
    // Only the date is set and the path keeps its defaults, since this step looks at the decoded
    // reply and not at the request.
    const S::InvoiceItem item = run(outputOf(client(), &api::Client::invoiceItem,
                                             Ops::InvoiceItem::Input{.query = {.date = QStringLiteral("d")}}))
                                    .ok()
                                    .body.json;
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(item.offers, (QList<S::OfferPrice>{{QStringLiteral("10"), QStringLiteral("9")}}));
}

// The next number is a bare JSON number; text or a fraction fails the call.
TEST_F(InvoicesTest, NextNumberIsABareNumber) {
    // Makes a new call each time, so that each queued body is met by a request of its own.
    const auto next = [this] {
        return outputOf(
            client(), &api::Client::nextInvoiceNumber,
            Ops::NextInvoiceNumber::Input{.path = company,
                                          .query = {S::InvoiceKind::purchase, QStringLiteral("2025-01-31")}});
    };
    server.enqueue(ScriptedReply::json(200, "42"));
    EXPECT_EQ(run(next()).ok().body.json, 42);
    // A negative number is read like any other; the sign is not an error.
    server.enqueue(ScriptedReply::json(200, "-7"));
    EXPECT_EQ(run(next()).ok().body.json, -7);
    // The last body is a whole number but one more than 2147483647, the largest signed 32-bit
    // value, so it has to fail as well instead of wrapping round.
    for (const char *body : {R"("42")", "42.5", "2147483648"}) {
        SCOPED_TRACE(body);
        server.enqueue(ScriptedReply::json(200, body));
        const std::exception_ptr thrown = failure(next());
        const auto *error = api::errorAs<api::ClientError>(thrown);
        // Stops the test on null, because the next check reads through the pointer.
        ASSERT_NE(error, nullptr);
        // The decoding error does not arrive bare: the client wraps it in a ClientError, and the
        // cause is found in underlying.
        EXPECT_NE(api::errorAs<api::DecodingError>(error->underlying), nullptr);
    }
}

// JSON replies take JSON with any parameters, or no Content-Type at all; another concrete type fails the
// call, and so does a reply whose record does not decode.
TEST_F(InvoicesTest, JsonRepliesMustBeJsonOfTheirRecord) {
    const auto get = [this] {
        return outputOf(client(), &api::Client::getInvoice, Ops::GetInvoice::Input{.path = invoice});
    };
    // Covers a parameter after the type, a type in capitals, and an empty optional, which stands
    // for a reply without the header.
    for (const std::optional<std::string> &type :
         {std::optional<std::string>("application/json; charset=utf-8"),
          std::optional<std::string>("APPLICATION/JSON"), std::optional<std::string>()}) {
        SCOPED_TRACE(type.value_or("(none)"));
        ScriptedReply reply = ScriptedReply::json(200, viewJson);
        // Replaces the type that json() set, so the three replies differ in nothing but their
        // header.
        reply.contentType = type;
        server.enqueue(reply);
        EXPECT_EQ(run(get()).ok().body.json.id, QStringLiteral("i#7"));
    }
    // The body is still a valid invoice, so only the content type can make this call fail.
    ScriptedReply html = ScriptedReply::json(200, viewJson);
    html.contentType = "text/html";
    server.enqueue(html);
    std::exception_ptr thrown = failure(get());
    EXPECT_NE(api::errorAs<api::UnacceptableContentType>(api::errorAs<api::ClientError>(thrown)->underlying),
              nullptr);

    // Works on a copy, as viewJson is shared and constant.
    std::string corrupt = viewJson;
    // The 15 is the length of "total":"25.00" with its quotes. The replacement drops the quotes
    // round the amount, so the JSON stays well formed but the field is a number where text is
    // expected.
    corrupt.replace(corrupt.find(R"("total":"25.00")"), 15, R"("total":25.00)");
    server.enqueue(ScriptedReply::json(200, corrupt));
    thrown = failure(get());
    const auto *decoding =
        api::errorAs<api::DecodingError>(api::errorAs<api::ClientError>(thrown)->underlying);
    ASSERT_NE(decoding, nullptr);
    // The path names the view's own field, which shows that the first match was the outer total
    // and not the one inside the lines.
    EXPECT_EQ(decoding->path, QStringLiteral("total"));

    // Without the error middleware a refusal keeps its JSON error, and asking it for the invoice fails.
    server.enqueue(ScriptedReply::error(404, "notFound"));
    // A 404 is an ordinary output here: run returns it, and the failure comes only when the wrong
    // case is asked for.
    const Ops::GetInvoice::Output missing = run(get());
    EXPECT_EQ(missing.notFound().body.json.code, QStringLiteral("notFound"));
    try {
        missing.ok();
        ADD_FAILURE() << "ok answered a notFound output";
    } catch (const api::UnexpectedResponseStatus &e) {
        // Names the case that was asked for, "ok", and not the one the output holds.
        EXPECT_EQ(e.expectedStatus, QStringLiteral("ok"));
    }
}

} // namespace
