// A small factory on the loopback server for the manufacturing screens: products and materials that the
// item lookups find by code, what the recipes say of each (its unit and cost), the products' recipes and
// the company's stores; a saved production order.
#pragma once

#include "AccountingUI/cards/CardController.h"
#include "core/Coding.h"
#include "ui/WorkshopSupport.h"

#include <QComboBox>
#include <QLineEdit>

#include <cctype>
#include <string>
#include <vector>

namespace ui_testing {

struct FactoryItem {
    std::string id, code, name, unit, cost;
};

// The products "P1" (p1, with a recipe) and "P2" (p2, without one); the materials "M1" (m1, kg at 4), "M2"
// (m2, pieces at 1.5) and "M3" (m3, no unit, at 0.5).
const std::vector<FactoryItem> &factoryItems();

// By id, or by code in any letter case, as the server finds codes.
const FactoryItem *factoryItem(const std::string &key, bool byCode);

std::string productionItemJson(const FactoryItem &item);

std::string recipeLineJson(const FactoryItem &item, const std::string &quantity);

// The recipe of P1: 2.5 of M1 and 1 of M2 for each chair.
std::string chairRecipeJson();

std::string storeJson(const std::string &id, int number, const std::string &name, bool active);

// The items by code and id, the recipes' materials and the recipes themselves; nothing else.
std::optional<testing_support::ScriptedReply> factoryReply(const testing_support::RecordedRequest &r);

// Order 17: four chairs of 2.5 kg of wood each with 10 % waste, from store s1 into the given store.
std::string productionJson(const std::string &status, const std::string &store = "s1",
                           const std::string &expenses = "[]");

Components::Schemas::ProductionView productionView(const std::string &json);

// A card's field by its label, and the text it shows (a choice's title).
ui::CardField *cardField(ui::CardBase &card, const QString &label);

QString cardText(ui::CardBase &card, const QString &label);

} // namespace ui_testing
