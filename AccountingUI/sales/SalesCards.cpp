/*
 * Serves the sales-paper cards with free functions that keep no state between calls. A card's
 * direction becomes the server's step, the papers report is reused before a new one is made, and a
 * typed customer code ends as one account or as a thrown kit::ServerError.
 */
#include "AccountingUI/sales/SalesCards.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/sales/SalesPapersController.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

S::InvoiceStep paperStep(CardBase::Direction direction) {
    switch (direction) {
    case CardBase::Direction::first:
        return S::InvoiceStep::first;
    case CardBase::Direction::previous:
        return S::InvoiceStep::previous;
    case CardBase::Direction::next:
        return S::InvoiceStep::next;
    case CardBase::Direction::last:
        break;
    }
    return S::InvoiceStep::last;
}

void showSalesPapers(ScreenController *from, S::SalesPaper paper) {
    if (!from->app)
        return;
    const std::shared_ptr<kit::CompanyBooks> books = from->app->openBooks();
    if (!books)
        return;
    // The paper is compared as well as the class, because one class lists all kinds: an open
    // routes report must not come forward for exchanges.
    if (from->app->bringForward([paper](const ScreenController *screen) {
            const auto *report = qobject_cast<const SalesPapersController *>(screen);
            return report && report->paper == paper;
        }))
        return;
    from->app->push(new SalesPapersController(books, paper));
}

QList<S::AccountInfo> leafAccounts(const kit::CompanyBooks &books) {
    QList<S::AccountInfo> leaves;
    for (const S::AccountInfo &account : books.accounts())
        if (!account.isGroup)
            leaves.append(account);
    return leaves;
}

S::AccountInfo lookUpAccount(const QString &typed, const kit::AccountSearch &search) {
    if (std::optional<S::AccountInfo> exact = search.exact(typed))
        return *exact;
    // An exact code has already won by now, so only other text can be ambiguous. Empty text skips
    // the search and ends in the refusal. Two matches are enough to tell one account from several.
    const QList<S::AccountInfo> found = typed.isEmpty() ? QList<S::AccountInfo>() : search.find(typed, 2);
    if (found.isEmpty())
        throw kit::ServerError(search.refusal(typed));
    if (found.size() > 1)
        throw kit::ServerError(u"client.chooseAccount"_s);
    return found.front();
}

} // namespace ui
