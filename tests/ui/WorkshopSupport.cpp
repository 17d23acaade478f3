/*
 * Answers the item lookups of the workshop tests from a fixed set of items and counts what was
 * asked. The two JSON builders make a full item and a search summary by joining strings; shopReply
 * picks between them by path and query. It keeps no state, so equal requests get equal answers in
 * any order.
 */
#include "ui/WorkshopSupport.h"

namespace ui_testing {

// The arguments go into the JSON unescaped, so they must hold no quotes or backslashes. An empty
// sale gives "prices":{}, an item without a sale price.
std::string itemJson(const std::string &id, const std::string &code, const std::string &name,
                     const std::string &sale) {
    std::string prices = sale.empty() ? "{}" : R"({"sale":")" + sale + R"("})";
    return R"({"id":")" + id +
           R"(","number":1,"version":1,"purchaseWithTax":"0","codes":[],"card":{"code":")" + code +
           R"(","name":")" + name + R"(","nameEn":")" + name + R"( EN","prices":)" + prices + "}}";
}

std::string summaryJson(const std::string &id, const std::string &code, bool active) {
    return R"({"id":")" + id + R"(","version":1,"code":")" + code + R"(","name":"صنف )" + code +
           R"(","isActive":)" + (active ? "true" : "false") + R"(,"prices":{}})";
}

std::optional<testing_support::ScriptedReply> shopReply(const testing_support::RecordedRequest &r) {
    using testing_support::ScriptedReply;
    const std::string items = ReportBooks::base + "/items";
    // A prefix test: "/items/i1" passes, while "/item-lists" does not and is left unanswered here.
    if (r.method != "GET" || r.path.rfind(items, 0) != 0)
        return std::nullopt;
    if (r.path == items + "/by-code") {
        // The whole raw query is compared, so a second parameter beside the code would end in the
        // 404 below.
        if (r.query == "code=100" || r.query == "code=A-100")
            return ScriptedReply::json(200, itemJson("i1", "100", "زيت", "12.5"));
        if (r.query == "code=200")
            return ScriptedReply::json(200, itemJson("i2", "200", "فحمات", ""));
        if (r.query == "code=secret")
            return ScriptedReply::error(403, "auth.forbidden");
        return ScriptedReply::error(404, "item.unknown");
    }
    if (r.path == items + "/i1")
        return ScriptedReply::json(200, itemJson("i1", "100", "زيت", "12.5"));
    if (r.path == items + "/i2")
        return ScriptedReply::json(200, itemJson("i2", "200", "فحمات", ""));
    if (r.path == items) {
        std::string found;
        // The inactive i9 comes first, so taking the first match blindly would pick the wrong
        // item.
        if (r.query.find("text=brk") != std::string::npos)
            found = summaryJson("i9", "900", false) + "," + summaryJson("i2", "200", true);
        else if (r.query.find("text=oil") != std::string::npos)
            found = summaryJson("i1", "100", true) + "," + summaryJson("i2", "200", true);
        else if (r.query.find("text=dead") != std::string::npos)
            found = summaryJson("i9", "900", false);
        return ScriptedReply::json(200, R"({"totalCount":2,"items":[)" + found + "]}");
    }
    return std::nullopt;
}

// Compares plain text, not path segments: "/item" counts "/items/i1" and "/item-lists" alike.
int requestsUnder(const ReportBooks &data, const std::string &path) {
    int count = 0;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.path.rfind(path, 0) == 0)
            ++count;
    return count;
}

} // namespace ui_testing
