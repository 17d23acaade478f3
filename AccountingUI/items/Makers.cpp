// The items family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/items/ItemListController.h"
#include "AccountingUI/items/ItemListEntriesController.h"
#include "AccountingUI/items/ItemPricesController.h"
#include "AccountingUI/items/LabelsController.h"
#include "AccountingUI/items/PriceCheckController.h"
#include "AccountingUI/items/StoresController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

ScreenController *itemListEntries(const Books &books, ScreenKind kind) {
    return new ItemListEntriesController(books, kind);
}

// The import kinds open a list of every item; the file is asked for once the list is on top.
ScreenController *itemList(const Books &books, ScreenKind) {
    // Both import kinds get the same list, so the kind is not needed here; it matters in the
    // opened callback, which tells a price import from an item import.
    return itemListScreen(books);
}

} // namespace

// Adds this family's entries to the shared tables, where a kind that already has a maker gets the
// new one. The screens table builds a screen from its kind, the documents table loads a saved
// record by name, and the opened table runs a step after the screen is shown.
void addItemsMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Items.
        {ScreenKind::item, screenOf<ItemController>},
        {ScreenKind::itemImport, itemList},
        {ScreenKind::priceImport, itemList},
        {ScreenKind::itemPrices, screenOf<ItemPricesController>},
        {ScreenKind::priceCheck, screenOf<PriceCheckController>},
        {ScreenKind::stores, screenOf<StoresController>},
        {ScreenKind::labels,
         [](const Books &books, ScreenKind) -> ScreenController * {
             // With no lines given, the sheet starts with its single empty line.
             return new LabelsController(books, {});
         }},
        {ScreenKind::units, itemListEntries},
        {ScreenKind::groups, itemListEntries},
        {ScreenKind::origins, itemListEntries},
        {ScreenKind::itemTypes, itemListEntries},
        {ScreenKind::families1, itemListEntries},
        {ScreenKind::families2, itemListEntries},
        {ScreenKind::colours, itemListEntries},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Items.
        {u"item"_s, openSaved<ItemController, Components::Schemas::ItemView, &kit::CompanyBooks::item>},
    });
    // The import kinds ask for the file once the list is on top.
    for (const ScreenKind kind : {ScreenKind::itemImport, ScreenKind::priceImport})
        makers.opened.insert(kind, [kind](ScreenController *top) {
            // The cast gives null if another kind of screen is on top, and then no file is asked
            // for.
            if (auto *list = qobject_cast<ItemListController *>(top))
                list->chooseImportFile(kind == ScreenKind::priceImport);
        });
}

// A default search is passed, so the list opens without a filter set here.
ScreenController *itemListScreen(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ItemListController(books, kit::ItemSearch());
}

bool isItemList(const ScreenController *screen) {
    return qobject_cast<const ItemListController *>(screen) != nullptr;
}

// Lines without an item are dropped by the sheet, and those with a price of 0 get theirs fetched,
// so a caller may pass lines that are not priced yet.
ScreenController *labelsScreen(const std::shared_ptr<kit::CompanyBooks> &books,
                               const QList<LabelSheetLine> &lines) {
    return new LabelsController(books, lines);
}

} // namespace ui
