// What the header fields of the document screens (invoices, orders, stock vouchers) share: the rules of
// the date and the number with the server's proposal, of an order discount over the lines' total and of
// one tax percent for the whole document, and the pickers of the active stores and cost centres.
#pragma once

#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/framework/PickField.h"
#include "accounts/Records.h"
#include "items/Records.h"

#include <optional>

class QLineEdit;

namespace ui {

// The day typed into a date field; "client.dateInvalid" for a text that makes none.
kit::Day typedDay(const QString &typed);

// The number after the date moved from `before` to `after`: kept within one year; otherwise a saved
// document's number goes, and a new one keeps only a number the user typed (not the proposal). True when
// a number is to be proposed again.
bool numberAfterNewDay(std::optional<qint64> &number, const std::optional<kit::Day> &before,
                       const kit::Day &after, bool isSaved, const std::optional<qint64> &suggested);

// After numberAfterNewDay asked for a new proposal: the number field shows at once what the document now
// has, so that taking the field does not bring back a number of the year the document left. A saved
// document's proposal (the number it was saved with) no longer holds; a new one's stays until the next.
void showNumberForNewYear(QLineEdit *field, const std::optional<qint64> &number, bool isSaved,
                          std::optional<qint64> &suggested);
// Whether a saved document keeps the number it was saved with: its date is still in the year of the day
// it was saved on (`savedDay`, its ISO text). One moved into another year is numbered as a new one.
bool keepsSavedNumber(const QString &savedDay, const std::optional<kit::Day> &date);
// The number typed into a document's number field: none for an empty field, and none for the proposal
// typed on a document without a number of its own (`isSaved` false: the server gives that one);
// `invalid`, the screen's own code, for anything but one to seven digits above zero.
std::optional<qint64> typedNumber(const QString &typed, bool isSaved, const std::optional<qint64> &suggested,
                                  const QString &invalid);
// The number field's text: the number, else the proposal, else nothing.
QString shownNumber(const std::optional<qint64> &number, const std::optional<qint64> &suggested);

// The order discount typed: "client.amountInvalid" for a text that is none, "invoice.discountInvalid" when
// it comes to more than a total above zero (with no lines any discount is taken).
kit::Discount typedDiscount(const QString &typed, const kit::Decimal &total);

// One tax percent for the whole document, blanks, "%" and "٪" around it ignored: none for an empty text,
// "client.amountInvalid" for what is no amount, "invoice.taxInvalid" above 100.
std::optional<kit::Decimal> typedTaxPercent(const QString &typed);

class AccountField;

// A picker's text taken into the draft's value `into`; true when `field` is that picker.
bool takesPick(QWidget *field, AccountField *picker, std::optional<Components::Schemas::AccountInfo> &into);
template <class Item> bool takesPick(QWidget *field, PickField<Item> *picker, std::optional<Item> &into) {
    if (field != picker)
        return false;
    picker->commit();
    into = picker->item();
    return true;
}

using StorePick = PickField<Components::Schemas::StoreInfo>;
using CentrePick = PickField<Components::Schemas::CostCentreInfo>;

// A picker of the active stores among `stores`, by number and names; `unknown` is the screen's code for a
// text that names none.
StorePick *activeStorePick(const QList<Components::Schemas::StoreInfo> &stores, const QString &unknown);
// A picker of the active cost centres, by code and names.
CentrePick *activeCentrePick(const QList<Components::Schemas::CostCentreInfo> &centres,
                             const QString &unknown);

// Empties a heading row built again (its store picker made anew once the stores are read): the views of
// `kept` stay for the new layout, the captions and the old picker go.
void emptyHeadRow(QWidget *row, const QList<QWidget *> &kept, PickFieldBase *oldPicker);

} // namespace ui
