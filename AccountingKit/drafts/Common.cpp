/*
 * Gives the drafts their common steps between typed text, saved records and what is sent. Texts
 * are trimmed or turned into absent values, saved names are resolved against the company's lists,
 * and numbers are checked before they are narrowed. Invalid input leaves as a ServerError with a
 * message key, while an absent value stays an empty optional. The functions share no state, so
 * they may be called in any order.
 */
#include "AccountingKit/drafts/Common.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"

#include <QUuid>

#include <limits>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace kit::drafts {

namespace {

// Unicode classes the tab as a control character, not as a space separator, so it needs its own
// test.
bool isSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString newRequestId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString trimmedSpaces(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSpace(text.at(first)))
        ++first;
    // The bound is `first`, not 0, so a text of blanks ends with a length of zero instead of a
    // negative one.
    while (last > first && isSpace(text.at(last - 1)))
        --last;
    return text.sliced(first, last - first).toString();
}

bool isBlank(QStringView text) {
    for (QChar c : text)
        if (!isSpace(c))
            return false;
    return true;
}

std::optional<QString> trimmedOrAbsent(QStringView text) {
    QString trimmed = trimmedSpaces(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> typedOrAbsent(const QString &text) {
    if (isBlank(text))
        return std::nullopt;
    return text;
}

std::optional<QString> nonEmpty(const QString &text) {
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

S::AccountInfo accountOf(const S::AccountName &name, const QList<S::AccountInfo> &accounts) {
    if (std::optional<S::AccountInfo> known = withId(accounts, std::optional<QString>(name.id)))
        return *known;
    S::AccountInfo made;
    made.id = name.id;
    made.code = name.code;
    made.nameAr = name.nameAr;
    made.nameEn = name.nameEn;
    made._type = S::AccountType::general;
    made._class = S::AccountClass::assets;
    made.isGroup = false;
    made.isActive = false;
    return made;
}

std::optional<S::AccountInfo> accountOf(const std::optional<S::AccountName> &name,
                                        const QList<S::AccountInfo> &accounts) {
    if (!name)
        return std::nullopt;
    return accountOf(*name, accounts);
}

Decimal amountOr(const std::optional<QString> &text, QStringView absent) {
    // Amount::api works both ways: a text gives a Decimal, a Decimal gives the text to send.
    return text ? Amount::api(*text) : Amount::api(absent);
}

std::optional<qint32> wireNumber(const std::optional<qint64> &number) {
    if (!number)
        return std::nullopt;
    // Compared while still 64 bits wide, because the cast below would wrap: 4294967297 would
    // become document number 1.
    if (*number < std::numeric_limits<qint32>::min() || *number > std::numeric_limits<qint32>::max())
        throw ServerError(u"client.numberTooLarge"_s);
    return qint32(*number);
}

PickedCode pickedCode(const S::ItemView &item, QStringView typed, const QList<S::ItemListInfo> &units) {
    PickedCode picked;
    const QString wanted = trimmedSpaces(Digits::latin(typed));
    for (const S::ItemCodeInfo &entry : item.codes)
        if (entry.kind == S::ItemCodeKind::barcode && entry.code == wanted) {
            // Points into item.codes, so the result must not outlive the item, nor be used after
            // its codes change.
            picked.barcode = &entry;
            break;
        }
    picked.pieces = picked.barcode ? amountOr(picked.barcode->quantity, u"1") : Decimal(1);
    picked.code = picked.barcode ? picked.barcode->code : item.card.code;
    // The barcode's own unit wins; the card's unit serves when there is no barcode or it names
    // none.
    const std::optional<QString> unitId =
        picked.barcode && picked.barcode->unitId ? picked.barcode->unitId : item.card.unitId;
    if (const std::optional<S::ItemListInfo> found = withId(units, unitId))
        picked.unit = found->name;
    return picked;
}

QMap<QString, QString> lineArgument(qsizetype index) {
    return {{u"line"_s, QString::number(index + 1)}};
}

QList<Decimal> spread(const Decimal &amount, const QList<Decimal> &weights) {
    Decimal whole;
    for (const Decimal &weight : weights)
        whole += weight;
    QList<Decimal> shares(weights.size());
    if (whole.isZero())
        return shares;
    Decimal running;
    Decimal given;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        running += weights[i];
        // Rounds the running total, not each share, so rounding errors do not add up. Spreading 10
        // over the weights 1, 1, 1 gives running targets 3.333, 6.667 and 10, hence shares 3.333,
        // 3.334 and 3.333; rounding each share alone would give 9.999.
        const Decimal target = Amount::round(amount * running / whole);
        shares[i] = target - given;
        given = target;
    }
    return shares;
}

void checkListed(qsizetype count) {
    if (count == 0)
        throw ServerError(u"client.nothingAvailable"_s);
    if (count > ListedGoods::most)
        throw ServerError(u"invoice.tooManyRows"_s, {{u"max"_s, QString::number(ListedGoods::most)}});
}

} // namespace kit::drafts
