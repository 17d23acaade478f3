/*
 * Keeps a service sheet's figures as text and works out its money from them on request. A saved
 * view is copied into `sheet` and `parts`, and input() joins the two again. labour() and
 * partsTotal() feed net(), which shares its reading of the discount with discountText(), while
 * setDiscountText() turns typed text into the two discount fields.
 */
#include "AccountingKit/works/ServiceSheetDraft.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/works/Figures.h"

namespace S = Components::Schemas;

namespace kit {

namespace {
// An absent discount reads as 0 and an absent kind as a plain amount, so callers need not check
// either field.
Discount discountOf(const S::ServiceSheetInput &sheet) {
    return Discount(works::figureOrZero(sheet.discount.value_or(QStringLiteral("0"))),
                    sheet.discountIsPercent.value_or(false));
}
} // namespace

ServiceSheetDraft::ServiceSheetDraft(const Day &date, std::optional<QString> time) {
    sheet.date = date.iso();
    sheet.time = std::move(time);
}

ServiceSheetDraft::ServiceSheetDraft(const S::ServiceSheetView &view) {
    sheet.date = view.date;
    sheet.customerId = view.customerId;
    sheet.time = view.time;
    sheet.technicianId = view.technicianId;
    sheet.device = view.device;
    sheet.complaint = view.complaint;
    sheet.notes = view.notes;
    sheet.works = view.works;
    sheet.discount = view.discount;
    sheet.discountIsPercent = view.discountIsPercent;
    parts.reserve(view.parts.size());
    for (const S::ServicePartView &part : view.parts)
        parts.append({part.itemId, part.code, part.name, part.nameEn, QStringLiteral("1"), part.amount});
}

S::ServiceSheetInput ServiceSheetDraft::input() const {
    // The figures are rewritten in a copy, so a line refused halfway leaves the draft as it was
    // typed.
    S::ServiceSheetInput sent = sheet;
    if (sent.works)
        for (qsizetype i = 0; i < sent.works->size(); ++i) {
            S::ServiceWork &work = (*sent.works)[i];
            work.amount = works::lineFigure(work.amount, i, QStringLiteral("client.workAmountInvalid"));
        }
    QList<S::ServicePartInput> lines;
    lines.reserve(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i)
        lines.append({parts[i].itemId, works::lineFigure(parts[i].price, i)});
    sent.parts = std::move(lines);
    return sent;
}

Decimal ServiceSheetDraft::labour() const {
    Decimal sum;
    for (const S::ServiceWork &work : sheet.works.value_or(QList<S::ServiceWork>()))
        sum += works::figureOrZero(work.amount);
    return sum;
}

Decimal ServiceSheetDraft::partsTotal() const {
    Decimal sum;
    for (const MaintenancePart &part : parts)
        sum += works::figureOrZero(part.price);
    return sum;
}

Decimal ServiceSheetDraft::net() const {
    // Labour of 100 and parts of 50 with a 10 percent discount give a gross of 150, a discount of
    // 15 and a net of 135.
    const Decimal gross = labour() + partsTotal();
    return gross - discountOf(sheet).of(gross);
}

std::optional<QString> ServiceSheetDraft::discountText() const {
    if (!sheet.discount)
        return std::nullopt;
    const QString shown = discountOf(sheet).shown();
    if (shown.isEmpty())
        return std::nullopt;
    return shown;
}

void ServiceSheetDraft::setDiscountText(const std::optional<QString> &text) {
    // Absent text is read as blank. Both fields are assigned only after the reading succeeds, and
    // together, since 10 means one thing as an amount and another as a percentage.
    const std::optional<Discount> typed = Discount::fromTyped(text.value_or(QString()));
    if (!typed)
        throw ServerError(QStringLiteral("client.discountInvalid"));
    sheet.discount = Amount::api(typed->value);
    sheet.discountIsPercent = typed->isPercent;
}

} // namespace kit
