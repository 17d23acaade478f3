/*
 * Builds a job card draft from a day or from a saved card, and turns it back into a request. The
 * parts are kept apart from the card until input() joins them.
 */
#include "AccountingKit/works/JobCardDraft.h"

#include "AccountingKit/works/Figures.h"

namespace S = Components::Schemas;

namespace kit {

JobCardDraft::JobCardDraft(const Day &receivedOn) {
    card.receivedOn = receivedOn.iso();
    card._type = S::JobType::periodic; // what the card shows chosen is what it sends
    card.plan = S::JobPlan{};
}

JobCardDraft::JobCardDraft(const S::JobCardView &view) {
    card.customerId = view.customer.id;
    card.receivedOn = view.receivedOn;
    card.motorcycleId = view.motorcycleId;
    card._type = view._type;
    card.appointmentOn = view.appointmentOn;
    card.broughtInOn = view.broughtInOn;
    card.isFinished = view.isFinished;
    card.odometer = view.odometer;
    card.cost = view.cost;
    card.isRecall = view.isRecall;
    card.condition1 = view.condition1;
    card.condition2 = view.condition2;
    card.note1 = view.note1;
    card.note2 = view.note2;
    card.plan = view.plan;
    card.request1 = view.request1;
    card.request2 = view.request2;
    // Quantity and price are copied as the texts received, so an unedited part is sent back
    // unchanged.
    parts.reserve(view.parts.size());
    for (const S::JobPartView &part : view.parts)
        parts.append({part.itemId, part.code, part.name, part.nameEn, part.quantity, part.price});
}

S::JobCardInput JobCardDraft::input() const {
    // Works on a copy, so the draft is not changed and input() can be called again after a
    // refusal.
    S::JobCardInput sent = card;
    QList<S::JobPartInput> lines;
    lines.reserve(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i)
        lines.append(
            {parts[i].itemId, works::lineFigure(parts[i].quantity, i), works::lineFigure(parts[i].price, i)});
    sent.parts = std::move(lines);
    return sent;
}

} // namespace kit
