// The invoice operations' fixture, identifiers and replies, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "invoices/Operations.h"
#include "support/ApiFixture.h"
#include "support/FileReplies.h"
#include "support/OperationProbes.h"

#include <limits>

namespace invoices_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Adds nothing to its base but a suite name. Test units linked together must share this one class,
// because GoogleTest fails tests that use one suite name with different fixture classes.
class InvoicesTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// An unescaped # would start the fragment of a URL and cut off what follows, so the rows expect
// this identifier as i%237.
inline const Ops::InvoicePath invoice{company.workspaceId, company.companyId, QStringLiteral("i#7")};
inline const Ops::InvoiceAttachmentsPath attachments{company.workspaceId, company.companyId,
                                                     QStringLiteral("i#7")};
// The ? in the last identifier would start the query if it were left as it is.
inline const Ops::InvoiceAttachmentPath attachment{company.workspaceId, company.companyId,
                                                   QStringLiteral("i#7"), QStringLiteral("at?1")};
// Written by hand, not built from company, so that it checks the client's escaping: "w 1" becomes
// w%201, and the slash in "c/1" becomes %2F instead of opening another path segment.
inline const std::string companyPrefix = "/api/v1/workspaces/w%201/companies/c%2F1";
// Reads companyPrefix while it is being initialised, so it has to stay below it. The JSON texts
// joined from other texts depend on their order in the same way.
inline const std::string prefix = companyPrefix + "/invoices";

inline const std::string accountJson = R"({"id":"c9","code":"1201","nameAr":"زبون"})";
// The amounts agree: 2 at 12.50 make 25.00, and 15 percent of that is 3.75.
inline const std::string lineJson =
    R"({"itemId":"it1","code":"1001","name":"Tea","quantity":"2","bonus":"0","price":"12.50",)"
    R"("discount":"0","discountIsPercent":false,"discountAmount":"0","taxPercent":"15","total":"25.00",)"
    R"("net":"25.00","tax":"3.75"})";
// The view's own total comes before the lines, which hold the same "total":"25.00". The test that
// corrupts the total replaces the first match and relies on this order.
inline const std::string viewJson =
    R"({"id":"i#7","version":4,"kind":"sale","status":"waiting","date":"2024-03-05","number":17,)"
    R"("storeId":"st1","paymentMode":"credit","party":)" +
    accountJson +
    R"(,"cashAmount":"0","change":"0","area":"local","taxTreatment":"taxed","pricesIncludeTax":false,)"
    R"("isWholesale":false,"rememberPrices":true,"total":"25.00","lineDiscounts":"0","discount":"0",)"
    R"("discountIsPercent":false,"discountAmount":"0","net":"25.00","tax":"3.75","grandTotal":"28.75",)"
    R"("author":"sam","createdAt":"2024-03-05T09:00:00.000Z",)"
    R"("electronic":{"state":"sent","number":"E-17","isTotal":false,"sentAt":"2024-03-05T09:01:00Z"},)"
    R"("lines":[)" +
    lineJson + R"(],"expenses":[{"account":)" + accountJson + R"(,"debit":"5","credit":"0"}]})";
inline const std::string pageJson =
    R"({"totalCount":1,"net":"25.00","tax":"3.75","grandTotal":"28.75","items":[{"id":"i1","kind":"sale",)"
    R"("status":"posted","date":"2024-03-05","number":1,"storeId":"st1","paymentMode":"cash","total":"25",)"
    R"("discountAmount":"0","net":"25","tax":"3.75","grandTotal":"28.75","author":"sam",)"
    R"("createdAt":"2024-03-05T09:00:00Z"}]})";
inline const std::string profitJson =
    R"({"net":"25","cost":"20","profit":"5","lines":[{"code":"1001","name":"Tea","pieces":"2","net":"25",)"
    R"("cost":"20","profit":"5"}]})";
inline const std::string partyJson =
    R"({"tax":"exporter","balance":"-150.5","creditLimit":"1000","paysCash":false})";
inline const std::string itemJson =
    R"({"available":"40","discount":"0","discountIsPercent":false,"offers":[{"quantity":"10","price":"9"}]})";
inline const std::string linesFileJson =
    R"({"lines":[)" + lineJson + R"(],"errors":[{"row":3,"code":"x.y","args":{}}]})";
inline const std::string attachmentJson =
    R"({"id":"at?1","fileName":"scan.pdf","kind":"pdf","bytes":3,"sha256":"ab","addedAt":"2024-03-01T09:00:00Z",)"
    R"("addedBy":"sam"})";

// Builds a fresh record on each call. Its JSON form is inputJson, so the two have to change
// together.
inline S::InvoiceInput input() {
    // Filled by position: date, store, then lines of item, quantity and price. Reordering those
    // members would move the values.
    S::InvoiceInput in{QStringLiteral("2024-03-05"),
                       QStringLiteral("st1"),
                       {{QStringLiteral("it1"), QStringLiteral("2"), QStringLiteral("12.5")}}};
    in.paymentMode = S::PaymentMode::cash;
    // Zero, an empty list and false are set on purpose: they must still be written, while members
    // left unset leave no key.
    in.cashAmount = QStringLiteral("0");
    in.expenses = QList<S::InvoiceExpenseInput>{};
    in.allowOverLimit = false;
    return in;
}
inline const std::string inputJson =
    R"({"date":"2024-03-05","storeId":"st1",)"
    R"("lines":[{"itemId":"it1","quantity":"2","price":"12.5"}],)"
    R"("paymentMode":"cash","cashAmount":"0","expenses":[],"allowOverLimit":false})";

// Built on prefix, so a row gives only what follows /invoices, such as "/step?kind=sale" or
// "?kind=sale".
inline const RowsUnder row(prefix);

// Parentheses choose the count constructor: 777 bytes, each of value 7. Braces would ask for a
// list of two characters.
inline const std::string sheet(777, '\x07');

} // namespace invoices_testing
