// What every document draft shares: its request identifier, the accounts and records it resolves from a
// saved document, the texts it trims, and the 32-bit numbers it sends.
#pragma once

#include "AccountingKit/Decimal.h"
#include "accounts/Records.h"
#include "items/Records.h"
#include "records/Shared.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <cstring>
#include <optional>

namespace kit {

// The most rows a document made from a list takes.
namespace ListedGoods {
inline constexpr qsizetype most = 1000;
}

} // namespace kit

namespace kit::drafts {

// The upper-case text of a new random UUID, 36 characters.
QString newRequestId();

// The same bits: a quick test that a kept figure was not touched (1.5 and 1.50 are not identical).
inline bool identical(const Decimal &a, const Decimal &b) {
    return std::memcmp(&a, &b, sizeof(Decimal)) == 0;
}

// Tabs and the space separators at both ends removed; line breaks stay.
QString trimmedSpaces(QStringView text);
bool isBlank(QStringView text);
// Trimmed, or absent when nothing is left.
std::optional<QString> trimmedOrAbsent(QStringView text);
// As typed, or absent when blank.
std::optional<QString> typedOrAbsent(const QString &text);
// As typed, or absent when empty.
std::optional<QString> nonEmpty(const QString &text);

// The company's account of that identifier; when the list lacks it (removed since), an inactive general
// account made from the saved name, so that the document still shows it.
Components::Schemas::AccountInfo accountOf(const Components::Schemas::AccountName &name,
                                           const QList<Components::Schemas::AccountInfo> &accounts);
std::optional<Components::Schemas::AccountInfo>
accountOf(const std::optional<Components::Schemas::AccountName> &name,
          const QList<Components::Schemas::AccountInfo> &accounts);

// The first record of the list with that `id`; none for an absent identifier.
template <class T> std::optional<T> withId(const QList<T> &list, const std::optional<QString> &id) {
    if (!id)
        return std::nullopt;
    for (const T &entry : list)
        if (entry.id == *id)
            return entry;
    return std::nullopt;
}

// An optional amount text, absent read as `absent`.
Decimal amountOr(const std::optional<QString> &text, QStringView absent = u"0");

// A document number as it travels; one outside the signed 32-bit range is refused with a clear error
// rather than cut down to another document's number.
std::optional<qint32> wireNumber(const std::optional<qint64> &number);

// What the code the user typed picks of an item: the first barcode equal to it (digits made Latin, blanks
// trimmed), the pieces it stands for (absent is 1; without a barcode, one piece under the card's code), and
// the name of its unit among `units`.
struct PickedCode {
    const Components::Schemas::ItemCodeInfo *barcode = nullptr; // into the item
    Decimal pieces;
    QString code;
    QString unit;
};
PickedCode pickedCode(const Components::Schemas::ItemView &item, QStringView typed,
                      const QList<Components::Schemas::ItemListInfo> &units);

// A line's item and names from a saved or listed record.
template <class Line, class Record> void takeItem(Line &line, const Record &record) {
    line.itemId = record.itemId;
    line.code = record.code;
    line.name = record.name;
    line.nameEn = record.nameEn;
    line.unit = record.unit.value_or(QString());
}

// The plain sum of one amount over the rows.
template <class Row> Decimal sumOf(const QList<Row> &rows, Decimal Row::*amount) {
    Decimal sum;
    for (const Row &row : rows)
        sum += row.*amount;
    return sum;
}

// The index of the first other line (another `id`) of the same item; none for a line without one.
template <class Line> std::optional<qsizetype> otherLine(const QList<Line> &lines, const Line &line) {
    if (!line.itemId)
        return std::nullopt;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].itemId == line.itemId && lines[i].id != line.id)
            return i;
    return std::nullopt;
}

// The row's 1-based position as the "line" argument of an error.
QMap<QString, QString> lineArgument(qsizetype index);

// The shares of `amount` in proportion to the weights, each exact to 3 decimals: they add up to the rounded
// amount, the last taking the remainder. All zero when the weights add up to zero.
QList<Decimal> spread(const Decimal &amount, const QList<Decimal> &weights);

// A document made from a list takes at least one and at most ListedGoods::most entries.
void checkListed(qsizetype count);

} // namespace kit::drafts
