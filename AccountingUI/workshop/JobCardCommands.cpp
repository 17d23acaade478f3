// The job card's own commands: its customer, the sales invoice it becomes and its three papers.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/works/Figures.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/workshop/JobCardController.h"
#include "AccountingUI/workshop/Workshop.h"
#include "AccountingUI/workshop/WorkshopCustomerController.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// The preview, print and sale commands all rest on this test. While a job runs or the fields are
// being edited, the draft may differ from the stored card, so they stay off until both have ended.
bool JobCardController::showsSavedCard() const {
    return !isBusy && !isEditing && saved.has_value();
}

// The commands are kept and run after this call has returned, so their lambdas hold a QPointer and
// test it before touching the screen.
CommandList JobCardController::moreCommands() {
    QPointer<JobCardController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const auto shown = [self] { return self && self->showsSavedCard(); };
    // Read when a paper is asked for, not when the list is built, so it follows the card on screen
    // at that time. It is empty while nothing is saved.
    const auto savedId = [self] { return self && self->saved ? self->saved->id : QString(); };
    Command customer{.id = u"addCustomer"_s, .icon = u"person.badge.plus"_s, .key = functionKey(7)};
    customer.isEnabled = [self] { return self && !self->isBusy; };
    customer.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openCustomer();
        return noWork();
    };
    Command sale{.id = u"toSale"_s, .icon = u"cart"_s};
    // shown() has to stand first: it proves that both the screen and its saved card exist before
    // the later terms dereference them.
    sale.isEnabled = [self, shown] {
        return shown() && !self->saved->parts.isEmpty() && self->books->can(u"sales.manage"_s);
    };
    sale.run = [self]() -> QCoro::Task<void> { return self ? self->toSale() : noWork(); };
    return {customer,
            sale,
            jobCardPreview(this, held, savedId, shown),
            jobCardPrint(this, held, savedId, S::JobPaper::card, shown),
            jobCardPrint(this, held, savedId, S::JobPaper::parts, shown),
            jobCardPrint(this, held, savedId, S::JobPaper::receipt, shown)};
}

void JobCardController::openCustomer() {
    if (!app || !app->openBooks())
        return;
    // The id comes from the draft, not from the saved card, so a customer just chosen opens before
    // the card is stored. Text that matched no customer leaves the id empty and leads to a new
    // customer.
    const QString id = draft.card.customerId;
    if (!id.isEmpty()) {
        // The shell brings an open screen of the customer forward from any tab, else loads it.
        app->showDocument(u"workshopCustomer"_s, id);
        return;
    }
    auto *fresh = new WorkshopCustomerController(books);
    fresh->isEditing = true; // a new customer, not the last one stored
    app->push(fresh);
}

// The card is taken by value because the coroutine suspends at each request, and the screen may
// move to another card meanwhile.
QCoro::Task<kit::InvoiceDraft> JobCardController::salesInvoice(S::JobCardView card) {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    // Every figure reads before anything is fetched: no line is made at zero.
    QList<std::pair<kit::Decimal, kit::Decimal>> figures;
    // figures gets one pair per part, in the same order, so index i means the same part in both
    // loops. If the second of two parts has a blank price, this throws at i = 1 and no request has
    // been sent.
    for (qsizetype i = 0; i < card.parts.size(); ++i) {
        const S::JobPartView &part = card.parts[i];
        const std::optional<kit::Decimal> quantity = kit::works::figureOf(part.quantity);
        const std::optional<kit::Decimal> price = kit::works::figureOf(part.price);
        // A blank figure is no figure here either.
        if (!quantity || !price || part.quantity.trimmed().isEmpty() || part.price.trimmed().isEmpty())
            throw kit::ServerError(u"client.lineFigureInvalid"_s, kit::drafts::lineArgument(i));
        figures.append({*quantity, *price});
    }
    const QList<S::ItemListInfo> lists = co_await held->itemLists();
    QList<S::ItemListInfo> units;
    for (const S::ItemListInfo &list : lists)
        if (list.kind == S::ItemListKind::unit)
            units.append(list);
    kit::InvoiceDraft invoice(S::InvoiceKind::sale, held->workingDay(), std::nullopt);
    if (held->company().cashByDefault == false)
        invoice.payment = S::PaymentMode::credit;
    invoice.partyName = card.customer.name;
    invoice.notes = numberedTitle(u"map.4.47"_s, card.number);
    invoice.lines.clear();
    // Items are fetched one after another, which keeps the lines in the card's order. A fetch that
    // throws ends the whole call, so no half-filled invoice is returned.
    for (qsizetype i = 0; i < card.parts.size(); ++i) {
        const S::JobPartView &part = card.parts[i];
        const S::ItemView item = co_await held->item(part.itemId);
        kit::InvoiceDraft::Line line(item, part.code, units, S::InvoiceKind::sale, false);
        line.quantity = figures[i].first;
        line.price = figures[i].second;
        invoice.lines.append(std::move(line));
    }
    co_return invoice;
}

QCoro::Task<void> JobCardController::saleJob() {
    QPointer<JobCardController> self(this);
    // Dereferenced without a test: toSale() has already made sure that a saved card exists.
    S::JobCardView card = *saved;
    kit::InvoiceDraft invoice = co_await salesInvoice(std::move(card));
    if (self && self->app)
        self->app->openSalesInvoice(invoice);
}

QCoro::Task<void> JobCardController::toSale() {
    if (!saved || isBusy)
        co_return;
    // job lives in this coroutine's frame, so it stays valid until runBusy has finished with it.
    const std::function<QCoro::Task<void>()> job = [this] { return saleJob(); };
    co_await runBusy(job);
}

} // namespace ui
