/*
 * Builds the search form of an invoice list and turns what was typed back into a search. The
 * constructor fills the controls from the opening search, which stays unchanged as a const member;
 * accepted() starts from a copy of it and overwrites the criteria from the controls. Number and
 * accounts remain plain text until then, so wrong input surfaces on confirm as an exception
 * instead of while typing. Two fields exist for some invoice kinds only and are null otherwise, so
 * code that touches them checks first.
 */
#include "AccountingUI/invoices/InvoiceSearchView.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/StorePicker.h"
#include "AccountingUI/framework/TypedNumber.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Entry 0 stands for no restriction and the values follow in table order, so a value sits at its
// enum number plus one: value 2 is selected at index 3. This holds only while the enumerators
// count from zero in the same order as the table's wires.
template <class Value>
void fillChoice(QComboBox *choice, const QString &prefix, std::optional<Value> chosen) {
    kit::Texts &t = kit::Texts::shared();
    choice->addItem(t(u"report.all"));
    for (const QString &wire : api::tableOf<Value>().wires)
        choice->addItem(t(prefix + wire));
    choice->setCurrentIndex(chosen ? static_cast<int>(*chosen) + 1 : 0);
}

// Undoes the shift made by fillChoice: index 3 gives value 2, while index 0 and Qt's -1 for no
// selection both fall below zero and give none. The upper bound keeps the cast within the table.
template <class Value> std::optional<Value> chosenValue(const QComboBox *choice) {
    const int at = choice->currentIndex() - 1;
    if (at < 0 || at >= api::tableOf<Value>().wires.size())
        return std::nullopt;
    return static_cast<Value>(at);
}

} // namespace

// The initializers read the search member, not the parameter it was moved from; this relies on
// search being declared before the fields. The accounts are copied because two fields may need
// them, the stores moved because one does.
InvoiceSearchView::InvoiceSearchView(QWidget *parent, kit::InvoiceSearch given, S::InvoiceKind listKind,
                                     QList<S::StoreInfo> stores, QList<S::AccountInfo> accounts,
                                     Done finished)
    : SearchSheet(parent, 460, std::move(finished)), search(std::move(given)), kind(listKind),
      numberField(new QLineEdit),
      referenceField(listKind == S::InvoiceKind::purchaseReturn ? nullptr : new QLineEdit(search.reference)),
      fromField(new DateField(search.from)), toField(new DateField(search.to)),
      partyField(new AccountText(accounts)),
      salesmanField(kit::isSale(listKind) ? new AccountText(accounts) : nullptr),
      storePicker(new StorePicker(std::move(stores))), paymentChoice(new QComboBox),
      statusChoice(new QComboBox), textField(new QLineEdit(search.text)) {
    kit::Texts &t = kit::Texts::shared();
    if (search.number)
        numberField->setText(QString::number(*search.number));
    keepLeftToRight(numberField);
    fields()->addRow(t(u"invoice.number"), numberField);
    if (referenceField) {
        keepLeftToRight(referenceField);
        fields()->addRow(
            t(kind == S::InvoiceKind::purchase ? u"invoice.supplierNumber" : u"invoice.orderNumber"),
            referenceField);
    }
    fields()->addRow(t(u"report.from"), fromField);
    fields()->addRow(t(u"report.to"), toField);
    // Only the code goes in as text; accepted() resolves it to an account again.
    if (search.account)
        partyField->setText(search.account->code);
    partyField->addTo(fields(), t(kit::isSale(kind) ? u"invoice.customer" : u"invoice.supplier"));
    if (salesmanField) {
        if (search.salesman)
            salesmanField->setText(search.salesman->code);
        salesmanField->addTo(fields(), t(u"invoice.salesman"));
    }
    storePicker->setStore(search.storeId);
    fields()->addRow(t(u"invoice.store"), storePicker);
    fillChoice(paymentChoice, u"logValue."_s, search.payment);
    fields()->addRow(t(u"invoice.paymentMode"), paymentChoice);
    fillChoice(statusChoice, u"invoice.state."_s, search.status);
    fields()->addRow(t(u"journal.status"), statusChoice);
    fields()->addRow(t(u"invoice.searchText"), textField);
    applyLayoutDirection(this);
    numberField->setFocus(Qt::OtherFocusReason);
}

// The sign counts towards the length, so "-1234567" is refused while "1234567" is read. The length
// is tested after trimming, so blanks around a number do not count.
std::optional<qint64> InvoiceSearchView::typedNumber(const QString &typed) {
    const QString plain = kit::drafts::trimmedSpaces(kit::Digits::latin(typed));
    if (plain.isEmpty())
        return std::nullopt;
    // Eight characters or more is no invoice number, whatever it reads as.
    const std::optional<qint32> number = plain.size() < 8 ? typedWholeNumber(plain) : std::nullopt;
    if (!number)
        throw kit::ServerError(u"invoice.numberInvalid"_s);
    return *number;
}

kit::InvoiceSearch InvoiceSearchView::accepted() const {
    kit::InvoiceSearch result = search;
    // A field that does not read is the one the sheet focuses with its error.
    const auto resolved = [](AccountText *in) { return in->resolve(); };
    result.number = readField(numberField, [](QLineEdit *in) { return typedNumber(in->text()); });
    result.account = readField(partyField, resolved);
    // Without the field the result has no salesman, even if the opening search carried one.
    result.salesman = salesmanField ? readField(salesmanField, resolved) : std::nullopt;
    result.from = readField(fromField, &DateField::searchedDay);
    result.to = readField(toField, &DateField::searchedDay);
    result.storeId = storePicker->store();
    result.payment = chosenValue<S::PaymentMode>(paymentChoice);
    result.status = chosenValue<S::InvoiceStatus>(statusChoice);
    result.text = kit::drafts::trimmedSpaces(textField->text());
    // Digits are made Latin here but not in the free text above, which is only trimmed.
    result.reference =
        referenceField ? kit::drafts::trimmedSpaces(kit::Digits::latin(referenceField->text())) : QString();
    return result;
}

} // namespace ui
