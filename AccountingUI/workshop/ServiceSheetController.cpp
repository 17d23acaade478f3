/*
 * Edits one service sheet as a ServiceSheetDraft, which also works out the labour, parts and net
 * figures shown on the card. The fields and both row editors built in makePages read and write
 * that draft, and save checks it before sending its input. Part rows carry only a code, a name and
 * a price, so the full part is kept by code in a table that completing or showing a row fills and
 * that writing the rows back depends on. Closing goes through closeSheet, which asks first, and
 * then closeJob, which calls the server and shows the closed sheet.
 */
#include "AccountingUI/workshop/ServiceSheetController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/works/Figures.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/workshop/Workshop.h"

#include <QApplication>
#include <QTime>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;
using Member = std::optional<QString> S::ServiceSheetInput::*;

// Leaves out group accounts, so neither the customer nor the technician can be chosen from them.
QList<S::AccountInfo> postingAccounts(const kit::CompanyBooks &books) {
    QList<S::AccountInfo> out;
    for (const S::AccountInfo &account : books.accounts())
        if (!account.isGroup)
            out.append(account);
    return out;
}

} // namespace

ServiceSheetController::ServiceSheetController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               std::optional<S::ServiceSheetView> view, QWidget *parent)
    : CardController(openBooks, view, view ? kit::ServiceSheetDraft(*view) : freshDraft(*openBooks), parent) {
}

kit::ServiceSheetDraft ServiceSheetController::freshDraft(const kit::CompanyBooks &books) {
    // The clock is read once, so the hour and minute belong together; two readings around 07:59
    // could give 07:00 or 08:59.
    const QTime now = QTime::currentTime();
    return kit::ServiceSheetDraft(books.workingDay(),
                                  QString::asprintf("%02d:%02d", now.hour(), now.minute()));
}

// Looks up the item for the typed code and returns the finished row of code, name and price. The
// part is also stored in the known table, without which the rows' setter would drop the row.
QCoro::Task<QStringList> ServiceSheetController::completePart(QStringList row) {
    QPointer<ServiceSheetController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    S::ItemView item = co_await confirmedItem(confirmation, row.value(0), held);
    // A price already in the row wins; otherwise the item's sale price is used, or "0" if it has
    // none. A blank price on an item sold at 25 thus becomes 25, while a typed 20 stays 20.
    const QString price = !row.value(2).isEmpty() ? row.value(2) : item.card.prices.sale.value_or(u"0"_s);
    const kit::MaintenancePart part{item.id, item.card.code, item.card.name, item.card.nameEn, u"1"_s, price};
    // The card may have gone during the lookup. The row is still returned, since it is built from
    // this coroutine's own values.
    if (self)
        self->known.insert(part.code, part);
    co_return QStringList{part.code, kit::Texts::shared().name(part.name, part.nameEn), price};
}

QString ServiceSheetController::screenTitle() const {
    return numberedTitle(u"map.10.08"_s, saved ? std::optional(saved->number) : std::nullopt);
}

std::optional<Place> ServiceSheetController::place() const {
    return documentPlace(u"serviceSheet"_s, saved ? std::optional(saved->id) : std::nullopt);
}

QList<CardPage> ServiceSheetController::makePages() {
    // One helper for the sheet's optional texts: the member pointer says which of them the field
    // reads and writes.
    const auto text = [this](const QString &label, K kind, Member member) {
        return makeField(
            label, std::move(kind), [this, member] { return draft.sheet.*member; },
            [this, member](std::optional<QString> value) { draft.sheet.*member = std::move(value); });
    };
    const auto amount = [](const QString &label, std::function<kit::Decimal()> figure) {
        // The figure is worked out each time the field is read, so it follows the draft and is
        // never stored.
        FieldRef shown = fixedField(label, [figure] { return kit::Amount::show(figure()); });
        shown->alignAsFigure(); // shown, not typed, yet a figure as the amounts beside it
        return shown;
    };
    const QList<S::AccountInfo> accounts = postingAccounts(*books);
    auto date = makeField(
        u"service.date"_s, K::day, [this] { return std::optional(draft.sheet.date); },
        [this](std::optional<QString> value) {
            if (value)
                draft.sheet.date = *value;
        });
    auto number = fixedField(u"service.number"_s,
                             [this] { return saved ? QString::number(saved->number) : QString(); });
    auto customer = makeField(
        u"service.customer"_s, K::accountOf(accounts),
        [this] {
            // The sheet holds the customer as a plain text, where empty means none. The getter and
            // setter translate between the two, and save refuses the empty one.
            return draft.sheet.customerId.isEmpty() ? std::nullopt : std::optional(draft.sheet.customerId);
        },
        [this](std::optional<QString> value) { draft.sheet.customerId = value.value_or(QString()); });
    auto discount = makeField(
        u"service.discount"_s, K::text, [this] { return draft.discountText(); },
        [this](std::optional<QString> value) { draft.setDiscountText(value); });

    auto works = std::make_shared<RowsEditor>(
        u"service.works"_s,
        QList<RowsEditor::Column>{{u"service.work"_s, K::text, 520}, {u"service.value"_s, K::amount, 120}},
        [this] {
            QList<QStringList> rows;
            // A sheet without a works list shows as no rows.
            for (const S::ServiceWork &work : draft.sheet.works.value_or(QList<S::ServiceWork>()))
                rows.append({work.text, work.amount});
            return rows;
        },
        [this](QList<QStringList> rows) {
            QList<S::ServiceWork> kept;
            kept.reserve(rows.size());
            // A work left without a value is stored with "0", so each line carries an amount.
            for (const QStringList &row : rows)
                kept.append({row.value(0), row.value(1).isEmpty() ? u"0"_s : row.value(1)});
            draft.sheet.works = std::move(kept);
        });
    auto parts = std::make_shared<RowsEditor>(
        u"service.parts"_s,
        QList<RowsEditor::Column>{
            {u"item.code"_s, K::code, 130, false,
             [held = books](QString typed) { return itemsFirstPage(std::move(typed), held); }},
            {u"item.name"_s, K::text, 390, true},
            {u"service.value"_s, K::amount, 120}},
        [this] {
            const kit::Texts &texts = kit::Texts::shared();
            QList<QStringList> rows;
            for (const kit::MaintenancePart &part : std::as_const(draft.parts)) {
                // Showing the parts also records them, so the rows of a loaded sheet can be
                // written back without looking up each item again.
                known.insert(part.code, part);
                rows.append({part.code, texts.name(part.name, part.nameEn), part.price});
            }
            return rows;
        },
        [this](QList<QStringList> rows) {
            QList<kit::MaintenancePart> kept;
            for (const QStringList &row : rows) {
                // The code is the only link from a row to its part. A row whose code has not been
                // shown or completed on this card, such as an empty one, is left out of the draft.
                const auto part = known.constFind(row.value(0));
                if (part == known.cend())
                    continue;
                // The line starts as a copy of the known part and takes only its price from the
                // row. Two rows with the same code can therefore have different prices, and the
                // name cell is never read back.
                kit::MaintenancePart line = *part;
                line.price = row.value(2);
                kept.append(std::move(line));
            }
            draft.parts = std::move(kept);
        });
    QPointer<ServiceSheetController> self(this);
    parts->complete = [self](QStringList row) -> QCoro::Task<QStringList> {
        // With the card gone there is no table to record the part in, so the row is refused with
        // its code in the error.
        if (!self)
            throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, row.value(0)}});
        return self->completePart(std::move(row));
    };
    return {{{},
             {{date, text(u"service.time"_s, K::time, &S::ServiceSheetInput::time), number},
              {customer},
              {text(u"service.technician"_s, K::accountOf(accounts), &S::ServiceSheetInput::technicianId)},
              {text(u"service.device"_s, K::text, &S::ServiceSheetInput::device)},
              {text(u"service.complaint"_s, K::text, &S::ServiceSheetInput::complaint)},
              {text(u"service.notes"_s, K::text, &S::ServiceSheetInput::notes)},
              {},
              {amount(u"service.labour"_s, [this] { return draft.labour(); }),
               amount(u"service.partsTotal"_s, [this] { return draft.partsTotal(); }),
               amount(u"service.total"_s, [this] { return draft.labour() + draft.partsTotal(); })},
              {discount, amount(u"service.net"_s, [this] { return draft.net(); })}},
             {works, parts}}};
}

kit::ServiceSheetDraft ServiceSheetController::draftFrom(const S::ServiceSheetView &view) {
    return kit::ServiceSheetDraft(view);
}

std::optional<kit::ServiceSheetDraft> ServiceSheetController::newDraft() {
    return freshDraft(*books);
}

QCoro::Task<S::ServiceSheetView> ServiceSheetController::save() {
    // Both checks run before anything is sent, so a refused sheet leaves the server and the draft
    // as they were.
    if (draft.sheet.customerId.isEmpty())
        throw kit::ServerError(u"client.chooseAccount"_s);
    // An amount off larger than the sheet would leave a net below zero.
    const kit::Decimal total = draft.labour() + draft.partsTotal();
    // Only a discount given as an amount is compared with the total, and a missing percent flag
    // counts as an amount. With labour 200 and parts 100, a discount of 350 is refused, while 300
    // passes and leaves nothing to pay.
    if (!draft.sheet.discountIsPercent.value_or(false) &&
        kit::works::figureOrZero(draft.sheet.discount.value_or(QString())) > total)
        throw kit::ServerError(u"client.discountInvalid"_s);
    S::ServiceSheetInput input = draft.input();
    std::optional<S::ServiceSheetView> over = saved;
    S::ServiceSheetView stored = co_await books->save(std::move(input), std::move(over));
    co_return stored;
}

QCoro::Task<S::ServiceSheetView> ServiceSheetController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::ServiceSheetView found = co_await books->serviceSheet(maintenanceStep(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> ServiceSheetController::remove(S::ServiceSheetView view) {
    co_await books->deleteServiceSheet(view.id);
}

QString ServiceSheetController::deleteQuestion() const {
    return t(u"service.deleteQuestion");
}

// Three cases: a sheet not saved yet reads as new, a closed one as closed, and an open saved one
// shows nothing.
QString ServiceSheetController::placeText(const std::optional<S::ServiceSheetView> &view) const {
    if (!view)
        return t(u"journal.status.new");
    return view->isClosed ? t(u"service.closed") : QString();
}

void ServiceSheetController::openList() {
    showMaintenanceReport(this, books, S::MaintenanceReport::serviceSheets);
}

bool ServiceSheetController::mayEdit() const {
    return books->can(u"maintenance.manage"_s);
}

void ServiceSheetController::edit() {
    // A closed sheet never reaches the base class's edit; the user gets the error and a beep
    // instead.
    if (saved && saved->isClosed) {
        ScreenController::show(std::make_exception_ptr(kit::ServerError(u"maintenance.closed"_s)));
        QApplication::beep();
        return;
    }
    CardController::edit();
}

CommandList ServiceSheetController::moreCommands() {
    QPointer<ServiceSheetController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const auto shown = [self] { return self && !self->isBusy && !self->isEditing && self->saved; };
    const auto savedId = [self] { return self && self->saved ? self->saved->id : QString(); };
    Command close{.id = u"closeFile"_s, .icon = u"lock"_s};
    close.isEnabled = [self, shown] {
        // shown() comes first because it proves that both the card and its saved sheet exist
        // before they are used.
        return shown() && !self->saved->isClosed && self->books->can(u"maintenance.manage"_s);
    };
    close.run = [self]() -> QCoro::Task<void> { return self ? self->closeSheet() : noWork(); };
    return {close, serviceSheetPreview(this, held, savedId, shown),
            serviceSheetPrint(this, held, savedId, shown)};
}

QCoro::Task<void> ServiceSheetController::closeJob() {
    QPointer<ServiceSheetController> self(this);
    // Needs a saved sheet, which closeSheet has checked. The copy keeps the request independent of
    // the card during the wait.
    S::ServiceSheetView sheet = *saved;
    S::ServiceSheetView closed = co_await books->closeServiceSheet(std::move(sheet));
    if (!self)
        co_return;
    show(closed);
    refreshFields();
}

QCoro::Task<void> ServiceSheetController::closeSheet() {
    // Does nothing for an unsaved or already closed sheet, so the question is not even asked.
    if (!saved || saved->isClosed)
        co_return;
    QPointer<ServiceSheetController> self(this);
    const bool yes = co_await confirmDestructive(this, t(u"service.closeQuestion"), t(u"action.closeFile"));
    // The card stays alive to other events while the question is open, so its existence and its
    // saved sheet are tested again after the answer.
    if (!self || !yes || !saved)
        co_return;
    const std::function<QCoro::Task<void>()> job = [this] { return closeJob(); };
    co_await runBusy(job);
}

ServiceSheetController::CardController *ServiceSheetController::makeTwin() {
    auto *twin = new ServiceSheetController(books, saved);
    // The twin gets the parts already known, so it can resolve the same codes; its item
    // confirmation stays its own.
    twin->known = known;
    return twin;
}

} // namespace ui
