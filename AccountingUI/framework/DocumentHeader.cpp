/*
 * Turns the text of a document's header fields into draft values, throwing a kit::ServerError with
 * a code where the text is refused, and turns numbers back into field text. A document's number
 * lives in two places, the draft's own and the server's proposal, and a new document that merely
 * shows the proposal holds none of its own. After a change of day numberAfterNewDay runs first and
 * showNumberForNewYear then shows what it left. The rest builds the pickers of active stores and
 * cost centres and clears a header row.
 */
#include "AccountingUI/framework/DocumentHeader.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/TypedNumber.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

kit::Day typedDay(const QString &typed) {
    const std::optional<kit::Day> day = kit::Day::fromTyped(typed);
    // Thrown before the caller stores anything, so the draft keeps its former day.
    if (!day)
        throw kit::ServerError(u"client.dateInvalid"_s);
    return *day;
}

bool numberAfterNewDay(std::optional<qint64> &number, const std::optional<kit::Day> &before,
                       const kit::Day &after, bool isSaved, const std::optional<qint64> &suggested) {
    // With no day before, the year counts as new. True is returned even where a typed number
    // stays, so the caller still asks for a proposal.
    if (before && before->year() == after.year())
        return false;
    // A number of another year no longer holds; one the user typed on a new document stays.
    if (isSaved || number == suggested)
        number.reset();
    return true;
}

void showNumberForNewYear(QLineEdit *field, const std::optional<qint64> &number, bool isSaved,
                          std::optional<qint64> &suggested) {
    // A saved document's field goes blank until the new proposal comes; a new document shows the
    // old one meanwhile.
    if (isSaved)
        suggested.reset();
    field->setText(shownNumber(number, suggested));
}

bool keepsSavedNumber(const QString &savedDay, const std::optional<kit::Day> &date) {
    // An unreadable saved day or an empty date keeps nothing.
    const std::optional<kit::Day> saved = kit::Day::fromIso(savedDay);
    return saved && date && saved->year() == date->year();
}

// With 12 proposed, a new document typed 12 gives none and typed 15 gives 15; a saved one typed 12
// keeps 12.
std::optional<qint64> typedNumber(const QString &typed, bool isSaved, const std::optional<qint64> &suggested,
                                  const QString &invalid) {
    if (kit::drafts::trimmedSpaces(kit::Digits::latin(typed)).isEmpty())
        return std::nullopt;
    const std::optional<qint64> number = typedDocumentNumber(typed);
    if (!number)
        throw kit::ServerError(invalid);
    // The proposed number is the server's to give: a new document keeps none.
    if (!isSaved && suggested == number)
        return std::nullopt;
    return number;
}

QString shownNumber(const std::optional<qint64> &number, const std::optional<qint64> &suggested) {
    if (number)
        return QString::number(*number);
    return suggested ? QString::number(*suggested) : QString();
}

kit::Discount typedDiscount(const QString &typed, const kit::Decimal &total) {
    const std::optional<kit::Discount> given = kit::Discount::fromTyped(typed);
    if (!given)
        throw kit::ServerError(u"client.amountInvalid"_s);
    // A total of zero refuses no discount here; on a total of 200, one worth 200 passes and 250 is
    // refused.
    if (total > kit::Decimal(0) && given->of(total) > total)
        throw kit::ServerError(u"invoice.discountInvalid"_s);
    return *given;
}

std::optional<kit::Decimal> typedTaxPercent(const QString &typed) {
    QString text = typed;
    // 0x066A is the Arabic percent sign. " 14 % " is read as 14, and a lone "%" as no rate.
    const auto isTrimmed = [](QChar c) { return c.isSpace() || c == u'%' || c == QChar(0x066A); };
    while (!text.isEmpty() && isTrimmed(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isTrimmed(text.back()))
        text.chop(1);
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<kit::Decimal> rate = kit::Amount::parse(text);
    if (!rate)
        throw kit::ServerError(u"client.amountInvalid"_s);
    if (*rate > kit::Decimal(100))
        throw kit::ServerError(u"invoice.taxInvalid"_s);
    return rate;
}

bool takesPick(QWidget *field, AccountField *picker, std::optional<S::AccountInfo> &into) {
    if (field != picker)
        return false;
    // Must come before account() is read, so that the typed text counts.
    picker->commit();
    into = picker->account();
    return true;
}

StorePick *activeStorePick(const QList<S::StoreInfo> &stores, const QString &unknown) {
    QList<S::StoreInfo> active;
    for (const S::StoreInfo &store : stores)
        if (store.isActive)
            active.append(store);
    // No parent is given: the caller places the picker and owns it.
    return new StorePick(
        active, [](const S::StoreInfo &s) { return QString::number(s.number); },
        [](const S::StoreInfo &s) { return std::pair(s.nameAr, s.nameEn); },
        [](const S::StoreInfo &s) { return kit::Texts::shared().name(s.nameAr, s.nameEn); }, unknown);
}

CentrePick *activeCentrePick(const QList<S::CostCentreInfo> &centres, const QString &unknown) {
    QList<S::CostCentreInfo> active;
    for (const S::CostCentreInfo &centre : centres)
        if (centre.isActive)
            active.append(centre);
    return new CentrePick(
        active, [](const S::CostCentreInfo &c) { return c.code; },
        [](const S::CostCentreInfo &c) { return std::pair(c.nameAr, c.nameEn); },
        [](const S::CostCentreInfo &c) { return kit::Texts::shared().name(c.nameAr, c.nameEn); }, unknown);
}

void emptyHeadRow(QWidget *row, const QList<QWidget *> &kept, PickFieldBase *oldPicker) {
    if (QLayout *old = row->layout()) {
        while (QLayoutItem *item = old->takeAt(0)) {
            // A kept widget loses only its layout item and stays the row's child.
            if (QWidget *view = item->widget(); view && !kept.contains(view)) {
                view->hide();
                view->deleteLater();
            }
            delete item;
        }
        // Qt installs no new layout on a widget that still has one.
        delete old;
    }
    if (oldPicker) {
        oldPicker->popup->hide();
        oldPicker->hide();
        oldPicker->nameLabel->hide();
        // Deletion waits for the event loop, so nameLabel can still be reached below; hiding first
        // takes both off the screen at once.
        oldPicker->deleteLater();
        oldPicker->nameLabel->deleteLater();
    }
}

} // namespace ui
