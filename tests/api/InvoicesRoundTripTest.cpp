// Every key of the invoice records survives a round trip: read as the server writes it, written back whole.
#include "core/Coding.h"
#include "invoices/Records.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace S = Components::Schemas;

namespace {

using reply_edits::object;

// Every key a record has on the wire, written out in full: a misspelt key or a wrong type loses the value.
TEST(InvoicesRecordsTest, EveryKeySurvivesARoundTrip) {
    // The record type lives only inside roundTrip, so rows for eight different records fit in one
    // vector and one loop can check them all.
    struct Row {
        const char *name;
        // Takes the JSON text and gives back the object written from the decoded record, so the
        // loop never names a record type.
        std::function<QJsonObject(const QByteArray &)> roundTrip;
        const char *json;
        // Counts top-level keys only. A nested object or list is one key: the "item" row has 5,
        // and the quantity and price inside its offers are not counted.
        qsizetype keyCount;
    };
    // The record argument serves only to name a type. Its value is never read: decltype takes the
    // type alone, which is why the inner lambda needs no capture.
    const auto through = [](auto record) {
        return [](const QByteArray &text) {
            // The text passes through the typed record on its way back to JSON, so a key the
            // record does not know cannot reach the result.
            return api::toJson(api::decodeJson<decltype(record)>(text)).toObject();
        };
    };
    // Adjacent raw strings join into one text, so the comma between two keys has to stand inside a
    // piece. A key added to a record needs both its value here and a higher count at the end of
    // its row.
    const std::vector<Row> rows = {
        {"view", through(S::InvoiceView{}),
         R"({"id":"i7","version":4,"kind":"saleReturn","status":"voided","date":"2024-03-05","number":17,)"
         R"("reference":"R-7","storeId":"st1","costCentreId":"cc1","paymentMode":"card",)"
         R"("party":{"id":"c9","code":"1201","nameAr":"زبون","nameEn":"Customer"},"partyName":"Ali",)"
         R"("salesman":{"id":"s1","code":"3","nameAr":"بائع"},"cashAccount":{"id":"k1","code":"1","nameAr":"صندوق"},)"
         R"("cardAccount":{"id":"b1","code":"2","nameAr":"بنك"},"cashAmount":"10","received":"50","change":"5",)"
         R"("area":"abroad","taxTreatment":"zeroRated","taxPercent":"15","pricesIncludeTax":true,)"
         R"("isWholesale":true,"rememberPrices":false,"notes":"n","originalId":"i3","originalNumber":3,)"
         R"("total":"25","lineDiscounts":"1","discount":"10","discountIsPercent":true,"discountAmount":"2.5",)"
         R"("net":"22.5","tax":"0","grandTotal":"22.5","voidReason":"dup","author":"sam",)"
         R"("createdAt":"2024-03-05T09:00:00.000Z","postedAt":"2024-03-05T10:00:00.000Z",)"
         R"("voidedAt":"2024-03-06T11:00:00.000Z","electronic":{"state":"refused","number":"E-1","isTotal":true,)"
         R"("qrCode":"q","message":"m","problem":"einvoice.refused","sentAt":"2024-03-05T09:01:00.000Z"},)"
         R"("lines":[{"itemId":"it1","code":"1001","name":"شاي","nameEn":"Tea","unit":"box","quantity":"2",)"
         R"("bonus":"1","price":"12.5","salePrice":"15","discount":"1","discountIsPercent":false,)"
         R"("discountAmount":"1","taxPercent":"0","total":"25","net":"24","tax":"0","unitCost":"8"}],)"
         R"("expenses":[{"account":{"id":"e1","code":"5","nameAr":"شحن"},"debit":"5","credit":"0","notes":"x"}]})",
         43},
        {"summary", through(S::InvoiceSummary{}),
         R"({"id":"i1","kind":"purchase","status":"held","date":"2024-03-05","number":1,"reference":"r",)"
         R"("storeId":"st1","paymentMode":"credit","party":{"id":"v1","code":"2201","nameAr":"مورد"},)"
         R"("partyName":"p","total":"1","discountAmount":"0","net":"1","tax":"0","grandTotal":"1","notes":"n",)"
         R"("author":"sam","createdAt":"2024-03-05T09:00:00.000Z"})",
         18},
        {"page", through(S::InvoicePage{}),
         R"({"totalCount":0,"net":"0","tax":"0","grandTotal":"0","items":[]})", 5},
        {"input", through(S::InvoiceInput{}),
         R"({"date":"2024-03-05","storeId":"st1","lines":[{"itemId":"it1","quantity":"2","price":"12.5",)"
         R"("code":"1001","bonus":"0","discount":"5","discountIsPercent":true,"taxPercent":"15","salePrice":"15"}],)"
         R"("number":18,"reference":"R","paymentMode":"card","partyAccountId":"c9","partyName":"Ali",)"
         R"("salesmanId":"s1","costCentreId":"cc1","cashAmount":"10","cashAccountId":"k1","cardAccountId":"b1",)"
         R"("area":"local","tax":"exempt","taxPercent":"0","pricesIncludeTax":false,"discount":"0",)"
         R"("discountIsPercent":false,"isWholesale":false,"rememberPrices":true,"notes":"n","originalId":"i3",)"
         R"("expenses":[{"accountId":"e1","debit":"5","credit":"0","notes":"x"}],"hold":true,)"
         R"("allowOverLimit":false,"orderId":"o1","stockVoucherId":"sv1",)"
         R"("clientRequestId":"5f0c7c1e-2a4b-4a57-9a51-0d2b8c8f3e11","received":"50"})",
         30},
        {"party", through(S::InvoiceParty{}),
         R"({"tax":"variable","salesman":{"id":"s1","code":"3","nameAr":"بائع"},"mobile":"07","address":"a",)"
         R"("taxNumber":"t","creditLimit":"1000","balance":"-3","paysCash":true})",
         8},
        {"item", through(S::InvoiceItem{}),
         R"({"available":"4","price":"9","discount":"1","discountIsPercent":false,)"
         R"("offers":[{"quantity":"10","price":"8.5"}]})",
         5},
        {"lines file", through(S::InvoiceLinesFile{}),
         R"({"lines":[],"errors":[{"row":2,"code":"c","args":{"x":"y"}}]})", 2},
        {"profit", through(S::InvoiceProfit{}),
         R"({"net":"25","cost":"20","profit":"5","percent":"20","lines":[{"code":"1001","name":"شاي",)"
         R"("nameEn":"Tea","pieces":"3","net":"25","cost":"20","profit":"5"}]})",
         5},
    };
    for (const Row &r : rows) {
        // All rows fail on the same few lines, so the trace is what tells which record a failure
        // belongs to.
        SCOPED_TRACE(r.name);
        // The try sits inside the loop so that a record that fails to decode does not keep the
        // later rows from running.
        try {
            const QJsonObject written = r.roundTrip(QByteArray(r.json));
            // Objects compare by key and value whatever the order of keys in the text, and types
            // count too: "10" as text differs from the number 10.
            EXPECT_EQ(written, object(r.json));
            // Equality alone cannot notice a key missing from the row's own text, as both sides
            // would lack it. Without "notes" the summary row would still compare equal, but it
            // would hold 17 keys instead of 18. A key written twice in the text also lowers the
            // count.
            EXPECT_EQ(written.size(), r.keyCount);
        } catch (const api::DecodingError &e) {
            // Records the failure and goes on to the next row. An exception of another type is not
            // caught here and ends the whole test.
            ADD_FAILURE() << e.what();
        }
    }
}

} // namespace
