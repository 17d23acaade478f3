/*
 * Plays the part of a small factory's server: one fixed list of items feeds both the JSON builders
 * and the replies to requests. factoryReply looks an item up by code or id and wraps what the
 * builders make of it; a request it does not know gets no value, which leaves it to the caller.
 * The builders join text without escaping, so names and codes must hold no quotes or backslashes.
 * The last helpers go the other way and read a card's fields by their labels.
 */
#include "ui/ManufacturingSupport.h"

namespace ui_testing {

// Built once and never changed, so the pointers factoryItem gives out stay valid for the rest of
// the run.
const std::vector<FactoryItem> &factoryItems() {
    static const std::vector<FactoryItem> items = {
        {"p1", "P1", "كرسي", "قطعة", "0"}, {"p2", "P2", "طاولة", "", "0"},
        {"m1", "M1", "خشب", "كغ", "4"},    {"m2", "M2", "مسامير", "علبة", "1.5"},
        {"m3", "M3", "غراء", "", "0.5"},
    };
    return items;
}

// By code only the key is raised to capitals, so "m1" finds "M1" and a code stored in small
// letters would never be found. An id must match exactly. Null when nothing matches.
const FactoryItem *factoryItem(const std::string &key, bool byCode) {
    std::string wanted = key;
    if (byCode)
        for (char &c : wanted)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const FactoryItem &item : factoryItems())
        if ((byCode ? item.code : item.id) == wanted)
            return &item;
    return nullptr;
}

// An item without a unit leaves the property out altogether rather than sending an empty one.
std::string productionItemJson(const FactoryItem &item) {
    return R"({"id":")" + item.id + R"(","code":")" + item.code + R"(","name":")" + item.name +
           R"(","nameEn":")" + item.code + R"( EN")" +
           (item.unit.empty() ? "" : R"(,"unit":")" + item.unit + "\"") + "}";
}

std::string recipeLineJson(const FactoryItem &item, const std::string &quantity) {
    return R"({"item":)" + productionItemJson(item) + R"(,"quantity":")" + quantity + R"(","cost":")" +
           item.cost + R"("})";
}

// Both ids must stay in the list, as the pointers are used unchecked. At the listed costs a chair
// takes 2.5 × 4 + 1 × 1.5 = 11.5 of materials.
std::string chairRecipeJson() {
    return "[" + recipeLineJson(*factoryItem("m1", false), "2.5") + "," +
           recipeLineJson(*factoryItem("m2", false), "1") + "]";
}

std::string storeJson(const std::string &id, int number, const std::string &name, bool active) {
    return R"({"id":")" + id + R"(","number":)" + std::to_string(number) + R"(,"nameAr":")" + name +
           R"(","nameEn":")" + name + R"( EN","branchId":"b1","isActive":)" + (active ? "true" : "false") +
           "}";
}

std::optional<testing_support::ScriptedReply> factoryReply(const testing_support::RecordedRequest &r) {
    using testing_support::ScriptedReply;
    if (r.method != "GET")
        return std::nullopt;
    const std::string items = ReportBooks::base + "/items";
    const std::string recipes = ReportBooks::base + "/recipes/";
    // Whatever follows "code=" is taken as the code, so it has to be the only parameter.
    if (r.path == items + "/by-code" && r.query.rfind("code=", 0) == 0) {
        if (const FactoryItem *item = factoryItem(r.query.substr(5), true))
            return ScriptedReply::json(200, itemJson(item->id, item->code, item->name, ""));
        return ScriptedReply::error(404, "item.unknown");
    }
    if (r.path == items)
        return ScriptedReply::json(200, R"({"totalCount":0,"items":[]})");
    // Tested before the recipes themselves, whose shorter prefix would match this path too. The 10
    // skipped below is the length of "materials/".
    if (r.path.rfind(recipes + "materials/", 0) == 0) {
        if (const FactoryItem *item = factoryItem(r.path.substr(recipes.size() + 10), false))
            return ScriptedReply::json(200, recipeLineJson(*item, "1"));
        return ScriptedReply::error(404, "notFound");
    }
    // Any other known id, a material's included, falls to the next test and gets an empty recipe.
    if (r.path == recipes + "p1")
        return ScriptedReply::json(200, chairRecipeJson());
    if (r.path.rfind(recipes, 0) == 0 && factoryItem(r.path.substr(recipes.size()), false))
        return ScriptedReply::json(200, "[]");
    return std::nullopt;
}

// The figures agree: 4 × 2.5 = 10, with 10 % waste 11, at a cost of 4 makes 44, and 44 / 4 = 11 a
// piece. The expenses go in as raw JSON and do not change the totals.
std::string productionJson(const std::string &status, const std::string &store, const std::string &expenses) {
    return R"({"id":"pr1","version":2,"status":")" + status + R"(","date":"2026-03-05","number":17,"item":)" +
           productionItemJson(*factoryItem("p1", false)) +
           R"(,"quantity":"4","materialStoreId":"s1","storeId":")" + store +
           R"(","byTotal":false,"author":"Lina","materials":[{"item":)" +
           productionItemJson(*factoryItem("m1", false)) +
           R"(,"perUnit":"2.5","quantity":"11","damagePercent":"10","cost":"4","total":"44"}],"expenses":)" +
           expenses + R"(,"materialsTotal":"44","expensesTotal":"0","total":"44","unitCost":"11"})";
}

Components::Schemas::ProductionView productionView(const std::string &json) {
    return api::decodeJson<Components::Schemas::ProductionView>(QByteArray::fromStdString(json));
}

ui::CardField *cardField(ui::CardBase &card, const QString &label) {
    for (ui::CardField *field : card.allFields())
        if (field->label == label)
            return field;
    return nullptr;
}

// A choice is tried before a line edit. A missing field also gives an empty text, so this cannot
// tell it from an empty field.
QString cardText(ui::CardBase &card, const QString &label) {
    ui::CardField *field = cardField(card, label);
    if (!field)
        return {};
    if (QComboBox *box = field->comboBox())
        return box->currentText();
    return field->lineEdit() ? field->lineEdit()->text() : QString();
}

} // namespace ui_testing
