/*
 * Fills the plan record from a day or a saved view, and rewrites the three request texts from the
 * plan's lines whenever it takes lines over.
 */
#include "AccountingKit/drafts/PlanDraft.h"

#include "AccountingKit/drafts/Common.h"

namespace S = Components::Schemas;

namespace kit {

PlanDraft::PlanDraft(const Day &date) {
    plan.date = date.iso();
    plan.amount = QStringLiteral("0");
}

PlanDraft::PlanDraft(const S::PaymentPlanView &view) {
    // Values are matched by position, so their order must follow the fields of PaymentPlanInput.
    plan = {view.date,        view.accountId,     view.amount,          view.lines,
            view.downPayment, view.mobile,        view.guaranteeAmount, view.guaranteeNumber,
            view.guaranteeOn, view.guarantorName, view.guarantorMobile, view.notes};
    describeLines();
}

Decimal PlanDraft::rest() const {
    return Amount::api(plan.amount) - drafts::amountOr(plan.downPayment);
}

QList<S::PlanLine> PlanDraft::lines() const {
    return plan.lines.value_or(QList<S::PlanLine>());
}

void PlanDraft::use(QList<S::PlanLine> schedule) {
    plan.lines = std::move(schedule);
    describeLines();
}

// Only the first line gives the day and amount: lines of 100, 100 and 50 give count "3" and part
// "100".
void PlanDraft::describeLines() {
    const QList<S::PlanLine> all = lines();
    if (all.isEmpty())
        return;
    startsOn = all.first().dueOn;
    count = QString::number(all.size());
    part = all.first().amount;
}

} // namespace kit
