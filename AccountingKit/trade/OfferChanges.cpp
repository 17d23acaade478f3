/*
 * Works out the smallest set of changes between the saved offers and the edited lines. Saved
 * offers are indexed by their whole content; each line uses up one equal offer or is put among
 * those to send. Offers left over are then removed, unless a line still carries their id.
 */
#include "AccountingKit/trade/OfferChanges.h"

#include "AccountingKit/ServerError.h"

#include <QHash>
#include <QSet>

namespace kit {
namespace S = Components::Schemas;

S::OfferInput offerInput(const S::OfferView &view) {
    return {view.itemId,  view.quantity, view.price, view.startDate,
            view.endDate, view.id,       view.code,  view.costCentreId};
}

S::OfferChanges offerChanges(const QList<S::OfferView> &saved, const QList<S::OfferInput> &lines) {
    QList<S::OfferInput> inputs;
    inputs.reserve(saved.size());
    for (const S::OfferView &view : saved)
        inputs.append(offerInput(view));
    return offerChanges(inputs, lines);
}

S::OfferChanges offerChanges(const QList<S::OfferInput> &saved, const QList<S::OfferInput> &lines) {
    // The saved offers not yet matched, by their input.
    QHash<S::OfferInput, QList<qsizetype>> unmatched;
    unmatched.reserve(saved.size());
    // Indexes go in from the highest down, so removeLast hands out the lowest first: two equal
    // offers at 0 and 1 are stored as [1, 0], and one line leaves 1 over.
    for (qsizetype i = saved.size() - 1; i >= 0; --i)
        unmatched[saved.at(i)].append(i);

    S::OfferChanges changes;
    QSet<QString> kept;
    for (const S::OfferInput &line : lines) {
        if (line.id)
            kept.insert(*line.id);
        auto match = unmatched.find(line);
        if (match != unmatched.end() && !match->isEmpty())
            match->removeLast();
        else
            changes.offers.append(line);
    }

    QList<qsizetype> left;
    for (const QList<qsizetype> &indexes : std::as_const(unmatched))
        left.append(indexes);
    // QHash has no fixed order; sorting keeps the removals in the saved order.
    std::sort(left.begin(), left.end());
    for (const qsizetype i : left) {
        const S::OfferInput &offer = saved.at(i);
        if (!offer.id)
            throw ServerError(QStringLiteral("client.offerWithoutId"),
                              {{QStringLiteral("code"), offer.code.value_or(QString())}});
        if (!kept.contains(*offer.id))
            changes.removed.append(*offer.id);
    }
    return changes;
}

} // namespace kit
