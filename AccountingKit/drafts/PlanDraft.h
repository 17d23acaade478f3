// The editable instalment payment plan: the plan as it is sent when saved, and the three texts with which
// the card asks the server for a schedule (the first due day, the number of instalments, the amount of one).
// It checks nothing: the card checks the texts before it asks, the server checks the plan.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "plans/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct PlanDraft {
    Components::Schemas::PaymentPlanInput plan;
    std::optional<QString> startsOn; // a day's ISO text
    std::optional<QString> count;    // decimal digits
    std::optional<QString> part;     // decimal text

    // A new plan of that day: no account, amount "0", nothing else.
    explicit PlanDraft(const Day &date);
    // A saved plan. The three texts describe its lines, whatever the view's own start and count say.
    explicit PlanDraft(const Components::Schemas::PaymentPlanView &view);

    // The amount less the down payment, unrounded; an unreadable amount and an absent or unreadable down
    // payment count as 0.
    Decimal rest() const;
    QList<Components::Schemas::PlanLine> lines() const; // empty when the plan has none

    // Takes over a schedule from the server. An empty schedule empties the lines and keeps the three texts.
    void use(QList<Components::Schemas::PlanLine> schedule);

    bool operator==(const PlanDraft &) const = default;

private:
    void describeLines();
};

} // namespace kit
