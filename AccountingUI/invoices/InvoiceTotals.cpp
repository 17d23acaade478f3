// The invoice's totals: the sums shown (the saved invoice's own figures while it is only shown, the
// draft's while it is typed), the quantities, a purchase's profit and expenses, the cash paid and the
// change of a quick sale.
#include "AccountingUI/invoices/InvoiceParts.h"

#include "AccountingUI/framework/TradeTexts.h"

namespace ui {

using namespace invoice_parts;

kit::InvoiceDraft::Sums InvoiceController::currentSums() const {
    // A purchase shows each line's cost, which takes the whole spread; elsewhere the totals are kept
    // running, so a keystroke in a long invoice does not sum it all again.
    if (!saved || isEditing)
        return keepsRunningSums() ? running.totals(draft) : draft.sums();
    kit::InvoiceDraft::Sums sums;
    sums.total = kit::Amount::api(saved->total);
    sums.lineDiscounts = kit::Amount::api(saved->lineDiscounts);
    sums.discount = kit::Amount::api(saved->discountAmount);
    sums.net = kit::Amount::api(saved->net);
    sums.tax = kit::Amount::api(saved->tax);
    for (const S::InvoiceLineView &line : saved->lines)
        sums.lines.append({kit::Amount::api(line.net), kit::Amount::api(line.tax)});
    return sums;
}

bool InvoiceController::keepsRunningSums() const {
    return (!saved || isEditing) && (kind != Kind::purchase || isQuick);
}

void InvoiceController::showTotals() {
    shownSums = currentSums();
    total->setText(shown(shownSums.total));
    lineDiscounts->setText(shown(shownSums.lineDiscounts));
    discount->setText(shown(shownSums.discount));
    net->setText(shown(shownSums.net));
    tax->setText(shown(shownSums.tax));
    grandTotal->setText(shown(shownSums.grandTotal()));
    large->setText(shown(shownSums.grandTotal()));
    expenses->setText(shown(draft.expensesTotal()));
    if (!keepsRunningSums())
        running.totals(draft); // for the quantities
    QString counted = shown(running.quantity());
    if (const kit::Decimal bonus = running.bonus(); bonus > kit::Decimal(0))
        counted += u" + "_s + shown(bonus);
    quantities->setText(counted);
    if (kind == Kind::purchase) {
        const kit::InvoiceDraft::Profit made = draft.profit(shownSums);
        QString text = shown(made.amount);
        if (made.percent)
            text += u"  "_s + percentText(*made.percent);
        profit->setText(text);
    }
    if (draft.payment == S::PaymentMode::cash && editedField() != cashField)
        cashField->setText(shown(shownSums.grandTotal()));
    if (!isEditing && saved && saved->received)
        change->setText(shown(kit::Amount::api(saved->change)));
    else
        change->clear();
}

} // namespace ui
