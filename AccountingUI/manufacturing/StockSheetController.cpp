/*
 * Shows one stock sheet as a card: a head with number and days, a text of group quantities, and
 * two line editors for what goes in and what comes out. The fields read and write the draft
 * directly, while the title, place and groups come from the saved sheet. Saving and the right to
 * edit come from the shared SheetCard base; stepping, deletion, the list and the printing commands
 * are supplied here. The two field makers at the top take plain pointers, so other cards can use
 * them on their own drafts.
 */
#include "AccountingUI/manufacturing/StockSheetController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/manufacturing/ManufacturingReportController.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

using K = CardField::Kind;

// The field keeps the bare pointer, so the number must outlive the field.
FieldRef sheetNumberField(std::optional<qint32> *number) {
    return std::make_shared<CardField>(
        u"production.number"_s, K::count,
        [number] { return *number ? std::optional(QString::number(**number)) : std::nullopt; },
        [number](std::optional<QString> value) {
            bool read = false;
            // Text that is no whole number, or one too large for the type, clears the number just
            // as an empty cell does: "12" is kept, "12a" is not.
            const qint32 typed = value ? value->toInt(&read) : 0;
            *number = read ? std::optional(typed) : std::nullopt;
        });
}

// Keeps a bare pointer to the date, which must outlive the field.
FieldRef sheetDayField(QString *date) {
    return std::make_shared<CardField>(
        u"production.date"_s, K::day, [date] { return std::optional(*date); },
        [date](std::optional<QString> value) {
            if (value)
                *date = *value;
        });
}

// The books are passed on by copy, not moved: another argument of the same call reads the working
// day from them, and the order in which arguments are evaluated is not fixed.
StockSheetController::StockSheetController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                           std::optional<S::StockSheetView> view, QWidget *parent)
    : SheetCard(openBooks, view,
                view ? kit::StockSheetDraft(*view) : kit::StockSheetDraft(openBooks->workingDay()), parent) {}

QString StockSheetController::screenTitle() const {
    const QString title = t(u"map.4.13");
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

// A sheet not yet saved has a place without an id.
std::optional<Place> StockSheetController::place() const {
    return documentPlace(u"stockSheet"_s, saved ? std::optional(saved->id) : std::nullopt);
}

// Empty during editing and for a new sheet, since the groups belong to the saved sheet and would
// not follow edits in the draft. Two groups read like "A 12  ·  B 5".
QString StockSheetController::groupsText() const {
    if (isEditing || !saved)
        return {};
    QStringList groups;
    for (const S::StockSheetGroup &group : saved->groups)
        groups.append(group.name + u' ' + kit::Amount::show(kit::Amount::api(group.quantity)));
    return groups.join(u"  \u00B7  "_s);
}

QList<CardPage> StockSheetController::makePages() {
    auto packedOn = std::make_shared<CardField>(
        u"stockSheet.packedOn"_s, K::day, [this] { return draft.packedOn; },
        [this](std::optional<QString> value) { draft.packedOn = std::move(value); });
    // The setter does nothing because the text is derived from the saved sheet and has no value of
    // its own to store.
    auto groups = std::make_shared<CardField>(
        u"stockSheet.groups"_s, K::fixed, [this] { return std::optional(groupsText()); },
        [](std::optional<QString>) {});
    // The flag given to makeLinesEditor tells the two sides apart: false for the lines in, true
    // for the lines out.
    return {{{},
             {{sheetNumberField(&draft.number), sheetDayField(&draft.date), packedOn}, {groups}},
             {makeLinesEditor(u"stockSheet.in"_s, false), makeLinesEditor(u"stockSheet.out"_s, true)}}};
}

std::optional<kit::StockSheetDraft> StockSheetController::newDraft() {
    return kit::StockSheetDraft(books->workingDay());
}

// Starts from the saved sheet's id; from a new sheet there is no starting point and the step goes
// out without one.
QCoro::Task<S::StockSheetView> StockSheetController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::StockSheetView found =
        co_await books->stockSheet(stepFor<S::ManufacturingStep>(direction), std::move(from));
    co_return found;
}

// The view is taken by value, so its id stays valid while the deletion is awaited.
QCoro::Task<void> StockSheetController::remove(S::StockSheetView view) {
    co_await books->deleteStockSheet(view.id);
}

void StockSheetController::openList() {
    ManufacturingReportController::open(this, books, S::ManufacturingReport::stockSheets);
}

CommandList StockSheetController::moreCommands() {
    QPointer<StockSheetController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const auto shown = [self] { return self && self->showsSavedSheet(); };
    // Gives an empty id when the screen has closed or nothing is saved.
    const auto savedId = [self] { return self && self->saved ? self->saved->id : QString(); };
    const auto lineItem = [self] { return self && self->selectedItemId().has_value(); };
    const auto openItem = [self]() -> QCoro::Task<void> {
        if (self)
            self->openSelectedItem();
        return noWork();
    };
    return {stockSheetPreview(this, held, savedId, shown), stockSheetPrint(this, held, savedId, shown),
            documentCommand(DocumentCommand::item, lineItem, openItem)};
}

// The twin is built from the saved sheet, or as a new one when there is none. It is also given the
// items already known here.
StockSheetController::CardController *StockSheetController::makeTwin() {
    auto *twin = new StockSheetController(books, saved);
    twin->known = known;
    return twin;
}

} // namespace ui
