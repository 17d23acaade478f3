// A whole number typed into a form field.
#pragma once

#include "AccountingKit/Decimal.h"

#include <QString>

#include <optional>

namespace ui {

// The whole text, its Arabic-Indic digits made Latin, as a signed 32-bit number: an optional "+" or "-",
// then digits only. Blanks anywhere, any other character and a number out of range give none.
std::optional<qint32> typedWholeNumber(const QString &typed);

// A document number typed into a search form (blanks around it trimmed, Arabic-Indic digits made Latin):
// none when blank; fewer than eight characters of an optional sign and digits, else the error `invalid`.
std::optional<qint64> typedSearchNumber(const QString &typed, QStringView invalid = u"invoice.numberInvalid");

// An amount bound typed into a report's options: none when blank; "client.amountInvalid" for a text that
// reads as no amount.
std::optional<kit::Decimal> typedSearchAmount(const QString &typed);

// A document's own number as typed into its number field (blanks around it trimmed, Arabic-Indic digits
// made Latin): digits only, at most seven of them, above zero; none for anything else.
std::optional<qint64> typedDocumentNumber(const QString &typed);

} // namespace ui
