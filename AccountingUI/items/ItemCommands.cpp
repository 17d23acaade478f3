// The item card's commands, in the order the toolbar and the menu show them, and the screens and sheets
// they open.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/LogFilter.h"
#include "AccountingKit/stock/ItemCards.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/items/ItemSheets.h"
#include "AccountingUI/items/LabelsController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

// Builds the commands as small closures around a QPointer to the controller, so that a command
// kept after the card is gone does nothing. Whether a command is enabled is worked out when its
// closure is called, not when the list is built.
CommandList ItemController::commands() {
    QPointer<ItemController> self(this);
    // The conditions build on each other: shown needs idle, and manage needs shown plus the
    // permission. idle comes first wherever self is used directly afterwards, because it also
    // proves that the controller still exists.
    auto idle = [self] { return self && !self->isBusy; };
    auto shown = [self, idle] { return idle() && !self->isEditing && self->saved; };
    auto may = [self](const char16_t *key) { return self && self->store->can(QString::fromUtf16(key)); };
    auto manage = [shown, may] { return shown() && may(u"items.manage"); };
    // Adapts a coroutine method to a command. The method's own task is returned, so the caller can
    // wait for the work to end.
    auto task = [self](QCoro::Task<void> (ItemController::*action)()) {
        return [self, action]() -> QCoro::Task<void> { return self ? (self.data()->*action)() : noWork(); };
    };
    // The same for methods that return nothing: they run at once and noWork() stands in for the
    // task.
    auto plain = [self](void (ItemController::*action)()) {
        return [self, action]() -> QCoro::Task<void> {
            if (self)
                (self.data()->*action)();
            return noWork();
        };
    };
    // Steps asked for by the user are not quiet, unlike the step cancelEditing() makes by itself.
    auto going = [self](S::ItemStep step) {
        return [self, step]() -> QCoro::Task<void> { return self ? self->go(step, false) : noWork(); };
    };

    // This command and search below both run openList(); only this one is given the function key
    // here.
    Command view = documentCommand(DocumentCommand::view, idle, plain(&ItemController::openList));
    view.key = functionKey(5);
    Command search = documentCommand(DocumentCommand::search, idle, plain(&ItemController::openList));
    Command codesCommand{.id = u"codes"_s, .icon = u"barcode"_s, .key = functionKey(7)};
    // A new item has no saved view but can already be given codes, so editing is enough. Only a
    // blank card outside editing has the command disabled.
    codesCommand.isEnabled = [self, idle] { return idle() && (self->isEditing || self->saved); };
    codesCommand.run = plain(&ItemController::showCodes);
    Command labels{.id = u"labels"_s, .icon = u"barcode.viewfinder"_s, .inToolbar = false};
    labels.isEnabled = shown;
    labels.run = [self]() -> QCoro::Task<void> {
        // Tested again at run time, since the item or app may have gone after the command was last
        // seen enabled.
        if (self && self->saved && self->app)
            self->app->openLabels({LabelsController::line(*self->saved, QString())});
        return noWork();
    };
    Command recipe{.id = u"rawMaterials"_s, .icon = u"square.stack.3d.down.right"_s, .inToolbar = false};
    recipe.isEnabled = [self, shown, may] {
        // shown() has to come first, as it proves that saved holds a value before it is read. An
        // item whose kind is not set passes the comparison and counts as one that can have raw
        // materials.
        return shown() && self->saved->card.kind != S::ItemKind::service && may(u"manufacturing.view");
    };
    recipe.run = [self]() -> QCoro::Task<void> {
        if (self && self->saved && self->app)
            self->app->openRecipe(*self->saved);
        return noWork();
    };
    Command offers{.id = u"offers"_s, .icon = u"gift"_s, .inToolbar = false};
    offers.isEnabled = [shown, may] { return shown() && may(u"sales.view"); };
    offers.run = [self]() -> QCoro::Task<void> {
        if (self && self->saved && self->app)
            self->app->openOffers(self->saved->id);
        return noWork();
    };
    // Asks only for a loaded picture, so enlarging also works during an edit or while a job runs.
    auto hasPicture = [self] { return self && self->picture.has_value(); };
    Command addPictureCommand{.id = u"addPicture"_s, .icon = u"photo.badge.plus"_s, .inToolbar = false};
    addPictureCommand.isEnabled = manage;
    addPictureCommand.run = task(&ItemController::addPicture);
    Command enlargeCommand{.id = u"enlargePicture"_s, .icon = u"plus.magnifyingglass"_s, .inToolbar = false};
    enlargeCommand.isEnabled = hasPicture;
    enlargeCommand.run = plain(&ItemController::enlarge);
    Command deletePictureCommand{
        .id = u"deletePicture"_s, .icon = u"photo.badge.minus"_s, .inToolbar = false};
    // Adding needs only manage; deleting also needs a picture that has been read, so it stays
    // disabled until loadPicture() has brought one.
    deletePictureCommand.isEnabled = [manage, hasPicture] { return manage() && hasPicture(); };
    deletePictureCommand.run = task(&ItemController::deletePicture);
    Command movement{.id = u"itemMovement"_s, .icon = u"arrow.left.arrow.right"_s, .key = functionKey(12)};
    // Unlike the commands built on shown, this one and the history stay available during an edit:
    // they work from the stored item's id, which the draft does not affect.
    movement.isEnabled = [self, idle, may] { return idle() && self->saved && may(u"stock.view"); };
    movement.run = plain(&ItemController::openMovement);
    Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false};
    history.isEnabled = [self, idle, may] { return idle() && self->saved && may(u"audit.view"); };
    history.run = plain(&ItemController::openHistory);

    CommandList list = {
        view,
        documentCommand(DocumentCommand::first, idle, going(S::ItemStep::first)),
        documentCommand(DocumentCommand::previous, idle, going(S::ItemStep::previous)),
        documentCommand(DocumentCommand::next, idle, going(S::ItemStep::next)),
        documentCommand(DocumentCommand::last, idle, going(S::ItemStep::last)),
        std::nullopt,
        search,
        codesCommand,
        documentCommand(
            DocumentCommand::cancel, [self, idle] { return idle() && self->isEditing; },
            task(&ItemController::cancelEditing)),
        documentCommand(
            DocumentCommand::save,
            [self, idle, may] { return idle() && may(u"items.manage") && self->isEditing; },
            task(&ItemController::saveCard)),
        documentCommand(DocumentCommand::remove, manage, task(&ItemController::confirmDelete)),
        documentCommand(DocumentCommand::edit, manage, plain(&ItemController::edit)),
        documentCommand(
            DocumentCommand::create, [idle, may] { return idle() && may(u"items.manage"); },
            task(&ItemController::newRecord)),
        labels,
        recipe,
        offers,
        addPictureCommand,
        enlargeCommand,
        deletePictureCommand,
    };
    // Adds one discount command for each of these four kinds of list. The kind's wire name
    // completes the id, which keeps the four ids apart.
    for (const S::ItemListKind kind : {S::ItemListKind::_type, S::ItemListKind::group,
                                       S::ItemListKind::family1, S::ItemListKind::family2}) {
        Command discountCommand{
            .id = u"discount."_s + api::wire(kind), .icon = u"percent"_s, .inToolbar = false};
        // No item has to be shown, since the discount goes to a list entry. Editing rules it out
        // because applyDiscount() reads the shown item again, and that would replace the draft.
        discountCommand.isEnabled = [self, idle, may] {
            return idle() && may(u"items.manage") && !self->isEditing;
        };
        // kind is captured by value, so each command keeps its own kind after the loop has moved
        // on.
        discountCommand.run = [self, kind]() -> QCoro::Task<void> {
            if (self)
                self->showDiscount(kind);
            return noWork();
        };
        list.append(discountCommand);
    }
    list << movement << history;
    return list;
}

// The list opens only if app reports open books; otherwise the command quietly does nothing.
void ItemController::openList() {
    if (app && app->openBooks())
        app->openItemList();
}

void ItemController::openMovement() {
    if (saved && app)
        app->openItemMovement(saved->id);
}

void ItemController::openHistory() {
    if (!saved || !app || !books)
        return;
    // Narrows the log to this item by its id; the three filters before it stay empty.
    const kit::LogFilter filter(std::nullopt, std::nullopt, std::nullopt, saved->id, false);
    openLog(this, filter, screenTitle());
}

// Opens the codes sheet for the draft's codes, together with the units a code can refer to. It
// returns as soon as the sheet is open; the answer arrives later through the callback.
void ItemController::showCodes() {
    // One sheet at a time: a second request while a sheet is up is ignored.
    if (presentsSheet(this))
        return;
    QList<S::ItemListInfo> units;
    for (const S::ItemListInfo &entry : std::as_const(lists))
        if (entry.kind == S::ItemListKind::unit)
            units.append(entry);
    QPointer<ItemController> self(this);
    // While a job runs the codes are shown, not edited: the save on its way brings them back.
    auto *sheet = new ItemCodesSheet(this, codes, units, isEditing && !isBusy,
                                     [self](std::optional<QList<S::ItemCodeInfo>> answer) {
                                         // The answer is passed on as an optional, so it is
                                         // codesChanged() that deals with a sheet closed without a
                                         // result.
                                         if (self)
                                             self->codesChanged(std::move(answer));
                                     });
    // open() does not block, so the sheet cannot be freed here; it deletes itself once it has
    // finished.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
}

// Offers the entries of one kind of list for a bulk discount, and hands the form the entry that
// the shown card itself has in that list.
void ItemController::showDiscount(S::ItemListKind kind) {
    if (presentsSheet(this))
        return;
    QList<S::ItemListInfo> entries;
    for (const S::ItemListInfo &entry : std::as_const(lists))
        if (entry.kind == kind)
            entries.append(entry);
    QPointer<ItemController> self(this);
    // Cancelling closes the sheet directly. Applying leaves that to applyDiscount(), which does so
    // only after the store has answered, so a refused discount does not close the form.
    auto cancel = [self] { dismissAllSheets(self.data()); };
    auto apply = [self](QString listId, kit::Decimal percent) -> QCoro::Task<void> {
        return self ? self->applyDiscount(std::move(listId), percent) : noWork();
    };
    FormSheet *sheet = makeDiscountForm(this, kind, entries, kit::listEntry(card, kind), cancel, apply);
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
}

} // namespace ui
