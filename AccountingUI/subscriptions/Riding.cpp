/*
 * Small helpers for the subscription screens. They turn a card's direction into the step the
 * server is asked for, filter the cached accounts down to those a rider field may offer, and bring
 * the wanted report forward or open it.
 */
#include "AccountingUI/subscriptions/Riding.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/subscriptions/SubscriptionReportController.h"

namespace S = Components::Schemas;

namespace ui {

// The last direction leaves the switch and shares the closing return, so the function returns a
// step on each path. A new enumerator without a case would also step to the last record.
S::SubscriptionStep subscriptionStep(CardBase::Direction direction) {
    switch (direction) {
    case CardBase::Direction::first:
        return S::SubscriptionStep::first;
    case CardBase::Direction::previous:
        return S::SubscriptionStep::previous;
    case CardBase::Direction::next:
        return S::SubscriptionStep::next;
    case CardBase::Direction::last:
        break;
    }
    return S::SubscriptionStep::last;
}

QList<S::AccountInfo> riderAccounts(const kit::CompanyBooks &books) {
    QList<S::AccountInfo> out;
    for (const S::AccountInfo &account : books.accounts())
        if (!account.isGroup)
            out.append(account);
    return out;
}

// Nothing happens without an app or its open books. An open report matches when both its class and
// its kind agree, so a daily sheet does not stand in for the subscriptions list.
void showSubscriptionReport(ScreenController *from, const std::shared_ptr<kit::CompanyBooks> &books,
                            S::SubscriptionReport kind) {
    if (!from->app || !from->app->openBooks())
        return;
    if (from->app->bringForward([kind](const ScreenController *screen) {
            const auto *report = qobject_cast<const SubscriptionReportController *>(screen);
            return report && report->report == kind;
        }))
        return;
    from->app->push(new SubscriptionReportController(books, kind, kit::SubscriptionOptions()));
}

} // namespace ui
