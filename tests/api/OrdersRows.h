// The orders, customer prices and item offers operations' fixture, identifiers and replies, shared by their
// two test units.
#pragma once

#include "core/Pipeline.h"
#include "orders/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

#include <QJsonArray>

namespace orders_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// It adds nothing to ApiFixture; the separate name gives these tests their own suite, and TEST_F
// requires the class to carry that name.
class OrdersTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// An unescaped "#" would begin a fragment and cut the rest of the path off. Expected paths show it
// as o%237.
inline const Ops::OrderPath order{company.workspaceId, company.companyId, QStringLiteral("o#7")};
// An unescaped "?" would begin the query early. Expected paths show it as a%3F9.
inline const Ops::CustomerPricesPath customer{company.workspaceId, company.companyId, QStringLiteral("a?9")};
// Written out by hand and not computed from `company`, so that the escaping itself is tested: the
// space becomes %20 and the slash %2F. Change the two together.
inline const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

// Amounts are strings while version and number are JSON numbers. The tests read the tax and the
// party's code from here, and rely on voidedAt and became being absent.
inline const std::string orderViewJson =
    R"({"id":"o#7","version":4,"kind":"quotation","status":"open","date":"2024-03-01","number":17,)"
    R"("paymentMode":"credit","party":{"id":"a1","code":"2101","nameAr":"Customer"},)"
    R"("taxTreatment":"taxed","pricesIncludeTax":false,"total":"100.000","discount":"0",)"
    R"("discountIsPercent":false,"discountAmount":"0","net":"100.000","tax":"15.000","grandTotal":"115.000",)"
    R"("author":"sam","createdAt":"2024-03-01T09:00:00.000Z","lines":[{"itemId":"i1","code":"A1",)"
    R"("name":"Bolt","quantity":"10","bonus":"0","price":"10","taxPercent":"15","total":"100.000",)"
    R"("purchasePrice":"7","salePrice":"10","taxBySalePrice":true}]})";
// Voided and converted at once on purpose: the row-state test needs both to hold.
inline const std::string orderPageJson =
    R"({"totalCount":1,"grandTotal":"115.000","items":[{"id":"o1","kind":"delivery","status":"voided",)"
    R"("date":"2024-03-01","number":1,"net":"100","tax":"15","grandTotal":"115","isConverted":true,)"
    R"("author":"sam"}]})";
inline const std::string profitJson =
    R"({"net":"100","cost":"70","profit":"30","percent":"30",)"
    R"("lines":[{"code":"A1","name":"Bolt","pieces":"10","net":"100","cost":"70",)"
    R"("profit":"30"}]})";
inline const std::string pricesJson =
    R"([{"itemId":"i1","code":"A1","name":"Bolt","price":"9.5","discount":"0","discountIsPercent":false,)"
    R"("salePrice":"10"}])";
// It splices in pricesJson, which therefore has to be defined above it.
inline const std::string priceFileJson =
    R"({"prices":)" + pricesJson + R"(,"errors":[{"row":4,"code":"item.unknown","args":{"code":"Z9"}}]})";
// The first offer lacks a cost and the second an id; tests address them by position.
inline const std::string offersJson =
    R"([{"id":"f1","itemId":"i1","code":"A1","name":"Bolt","quantity":"12","price":"8","startDate":"2024-03-01",)"
    R"("endDate":"2024-03-31","purchasePrice":"7","salePrice":"10"},{"itemId":"i2","code":"B2","name":"Nut",)"
    R"("quantity":"6","price":"1","startDate":"2024-03-01","endDate":"2024-03-31","purchasePrice":"0.5",)"
    R"("cost":"0.6","salePrice":"1.2"}])";
inline const std::string offerFileJson = R"({"offers":)" + offersJson + R"(,"errors":[]})";

// The typed twin of orderInputJson below. The request rows compare what this produces with that
// text, so a field added or changed here must be changed there too.
inline S::OrderInput orderInput() {
    S::OrderInput input{QStringLiteral("2024-03-01"), {{QStringLiteral("i1"), QStringLiteral("10")}}};
    input.partyAccountId = QStringLiteral("a1");
    input.tax = S::TaxTreatment::zeroRated;
    input.clientRequestId = QStringLiteral("0b9d1f3e-5a47-4c2a-9d61-8f0e2b7c4a10");
    return input;
}
inline const std::string orderInputJson =
    R"({"date":"2024-03-01","lines":[{"itemId":"i1","quantity":"10"}],"partyAccountId":"a1",)"
    R"("tax":"zeroRated","clientRequestId":"0b9d1f3e-5a47-4c2a-9d61-8f0e2b7c4a10"})";

// Price and dates are fixed, so that offers differ in item, quantity and id alone. Without an id
// the key is not sent.
inline S::OfferInput offer(const char *itemId, const char *quantity,
                           std::optional<QString> id = std::nullopt) {
    return {QString::fromLatin1(itemId),  QString::fromLatin1(quantity), QStringLiteral("8"),
            QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),  std::move(id)};
}

// Built from the prefix, so that the rows in the tables write just the part of the path after the
// company.
inline const RowsUnder row(prefix);

} // namespace orders_testing
