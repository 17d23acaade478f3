#include "AccountingKit/works/ServiceSheetDraft.h"

namespace S = Components::Schemas;

namespace kit {

namespace {
constexpr QChar arabicPercent(0x066A);

bool isPercent(const S::ServiceSheetInput &sheet) {
    return sheet.discountIsPercent.value_or(false);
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
    S::ServiceSheetInput sent = sheet;
    QList<S::ServicePartInput> lines;
    lines.reserve(parts.size());
    for (const MaintenancePart &part : parts)
        lines.append({part.itemId, part.price});
    sent.parts = std::move(lines);
    return sent;
}

Decimal ServiceSheetDraft::labour() const {
    Decimal sum;
    for (const S::ServiceWork &work : sheet.works.value_or(QList<S::ServiceWork>()))
        sum += Amount::api(work.amount);
    return sum;
}

Decimal ServiceSheetDraft::partsTotal() const {
    Decimal sum;
    for (const MaintenancePart &part : parts)
        sum += Amount::api(part.price);
    return sum;
}

Decimal ServiceSheetDraft::net() const {
    const Decimal gross = labour() + partsTotal();
    const Decimal discount = Amount::api(sheet.discount.value_or(QStringLiteral("0")));
    if (isPercent(sheet))
        return gross - Amount::round(gross * discount / Decimal(100));
    return gross - discount;
}

std::optional<QString> ServiceSheetDraft::discountText() const {
    if (!sheet.discount)
        return std::nullopt;
    const Decimal discount = Amount::api(*sheet.discount);
    if (discount.isZero())
        return std::nullopt;
    if (isPercent(sheet))
        return Amount::api(discount) + u'%';
    return Amount::show(discount);
}

void ServiceSheetDraft::setDiscountText(const std::optional<QString> &text) {
    QString typed = text.value_or(QString());
    const bool percent = typed.contains(u'%') || typed.contains(arabicPercent);
    typed.remove(u'%');
    typed.remove(arabicPercent);
    sheet.discount = Amount::api(Amount::parse(typed).value_or(Decimal()));
    sheet.discountIsPercent = percent;
}

} // namespace kit
