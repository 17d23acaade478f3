/*
 * Builds the search form of an order list and turns its fields back into a search. The constructor
 * fills the fields from the search the sheet was opened with, and accepted() reads them again on
 * confirm, leaving the original untouched. The kind affects just the captions of the number and
 * the party.
 */
#include "AccountingUI/orders/OrderSearchView.h"

#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/TypedNumber.h"
#include "AccountingUI/orders/OrderListController.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// The parameter given is moved from at once, so the fields are filled from the member search. This
// relies on search being declared before the fields in the class, since members are initialised in
// the order of declaration.
OrderSearchView::OrderSearchView(QWidget *parent, kit::OrderSearch given, S::OrderKind listKind,
                                 QList<S::AccountInfo> accounts, Done finished)
    : SearchSheet(parent, 460, std::move(finished)), search(std::move(given)), kind(listKind),
      numberField(new QLineEdit), fromField(new DateField(search.from)), toField(new DateField(search.to)),
      partyField(new AccountText(accounts)), salesmanField(new AccountText(accounts)),
      convertedChoice(new QComboBox), textField(new QLineEdit(search.text)) {
    kit::Texts &t = kit::Texts::shared();
    if (search.number)
        numberField->setText(QString::number(*search.number));
    keepLeftToRight(numberField);
    fields()->addRow(t(u"order.number."_s + api::wire(kind)), numberField);
    fields()->addRow(t(u"report.from"), fromField);
    fields()->addRow(t(u"report.to"), toField);
    if (search.account)
        partyField->setText(search.account->code);
    partyField->addTo(fields(), t(OrderListController::partyKey(kind)));
    if (search.salesman)
        salesmanField->setText(search.salesman->code);
    salesmanField->addTo(fields(), t(u"invoice.salesman"));
    convertedChoice->addItems({t(u"report.all"), t(u"action.yes"), t(u"action.no")});
    // The index follows the order in which the choices were added: 0 for all, 1 for yes, 2 for no.
    // accepted() maps the same positions back, so a reordered list must be changed in both places.
    convertedChoice->setCurrentIndex(!search.isConverted ? 0 : *search.isConverted ? 1 : 2);
    fields()->addRow(t(u"order.converted"), convertedChoice);
    fields()->addRow(t(u"order.searchText"), textField);
    applyLayoutDirection(this);
    numberField->setFocus(Qt::OtherFocusReason);
}

kit::OrderSearch OrderSearchView::accepted() const {
    // Starting from a copy keeps whatever the search holds that this form has no field for.
    kit::OrderSearch result = search;
    // A field that does not read is the one the sheet focuses with its error.
    const auto resolved = [](AccountText *in) { return in->resolve(); };
    result.number = readField(numberField, [](QLineEdit *in) { return typedSearchNumber(in->text()); });
    result.account = readField(partyField, resolved);
    result.salesman = readField(salesmanField, resolved);
    result.from = readField(fromField, &DateField::searchedDay);
    result.to = readField(toField, &DateField::searchedDay);
    // Any index other than 1 or 2 leaves the condition unset.
    const int converted = convertedChoice->currentIndex();
    result.isConverted = converted == 1   ? std::optional(true)
                         : converted == 2 ? std::optional(false)
                                          : std::nullopt;
    result.text = kit::drafts::trimmedSpaces(textField->text());
    return result;
}

} // namespace ui
