// The order's header fields and the draft: which fields the keyboard goes through for each kind, how a
// field's text is checked and taken into the draft and how the draft is shown in the fields, what may be
// edited, the number the server proposes, a quotation customer's defaults, the choice bars' picks and the
// prices-with-tax box.
#include "AccountingUI/orders/OrderController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "invoices/Records.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Reduces an account to its id, so that two parties compare by identity alone. Two missing
// accounts compare equal, which lets commitHeader treat "none before, none now" as no change.
std::optional<QString> idOf(const std::optional<S::AccountInfo> &account) {
    return account ? std::optional(account->id) : std::nullopt;
}

} // namespace

AccountField *OrderController::makeAccountField() const {
    auto *field = new AccountField(books->accounts());
    field->setFixedSize(100, 24);
    field->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    field->nameLabel->setMaximumWidth(220);
    return field;
}

CentrePick *OrderController::makeCentreField() const {
    CentrePick *field = activeCentrePick(books->costCentres(), u"invoice.costCentreUnknown"_s);
    field->setFixedWidth(80);
    field->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return field;
}

QLabel *OrderController::makeLabel() {
    auto *label = new QLabel;
    // QLabel guesses the format by default and would render a text that looks like markup; a name
    // such as "<b>A</b>" has to appear as it was entered.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Lists the fields of all kinds together, including those the current kind does not place.
// showHeaderFields walks this list, so a hidden field follows the draft as well.
QList<QWidget *> OrderController::headerFieldsInOrder() const {
    return {dateField,     numberField,    storeField,   partyField,    salesmanField,
            centreField,   attentionField, subjectField, invoiceField,  termsField,
            deliveryField, validityField,  notesField,   discountField, taxField};
}

// Picks the upper fields by kind. A supplier order in books with cost centres gives date, number,
// party, salesman, attention, subject, terms, centre; a quotation gives the same without the
// terms, which extraHeaderFields adds for it.
QList<QWidget *> OrderController::headerFields() const {
    const bool centres = !books->costCentres().isEmpty();
    QList<QWidget *> fields{dateField, numberField};
    if (isDelivery()) {
        fields += {storeField, partyField, attentionField, invoiceField};
        if (centres)
            fields.append(centreField);
        fields.append(salesmanField);
        return fields;
    }
    fields += {partyField, salesmanField, attentionField, subjectField};
    if (kind == S::OrderKind::supplierOrder)
        fields.append(termsField);
    if (centres)
        fields.append(centreField);
    return fields;
}

// The remaining fields, to be read together with headerFields: no field is in both lists for the
// same kind. The tax percent is offered only while the treatment is taxed, the same condition
// under which showHeaderFields unlocks it.
QList<QWidget *> OrderController::extraHeaderFields() const {
    if (isDelivery())
        return {notesField};
    QList<QWidget *> fields;
    if (isQuotation())
        fields += {termsField, deliveryField, validityField};
    fields += {notesField, discountField};
    if (draft.goods.treatment == S::TaxTreatment::taxed)
        fields.append(taxField);
    return fields;
}

// Takes one field into the draft, and does nothing unless the order is being edited and isQuiet is
// off. Fields with checks or side effects have their own branch and return; the plain texts fall
// through to the table at the end.
void OrderController::commitHeader(QWidget *field) {
    if (!isEditing || isQuiet)
        return;
    kit::InvoiceDraft &goods = draft.goods;
    if (field == dateField) {
        const kit::Day day = typedDay(dateField->text());
        // An unchanged day ends here, so passing through the date field neither touches the number
        // nor asks the server again.
        const std::optional<kit::Day> before = goods.date;
        if (before == day)
            return;
        // The day must be in the draft before suggestNumber starts, because that method asks for
        // the draft's day and drops an answer once the draft has a different one.
        goods.date = day;
        if (numberAfterNewDay(goods.number, before, day, saved.has_value(), suggested)) {
            showNumberForNewYear(numberField, goods.number, saved.has_value(), suggested);
            suggestNumber();
        }
        return;
    }
    if (field == numberField) {
        // Only an order that was saved before can keep its saved number; for a new one this is
        // false without looking at the dates.
        const bool keeps = saved && keepsSavedNumber(saved->date, goods.date);
        goods.number = typedNumber(numberField->text(), keeps, suggested, u"invoice.numberInvalid"_s);
        // With no number in the draft, the field goes back to showing the proposal, if there is
        // one.
        if (!goods.number)
            numberField->setText(shownNumber(goods.number, suggested));
        numberField->setModified(false); // taken: what it shows is the draft's
        return;
    }
    if (field == storeField) {
        storeField->commit();
        goods.store = storeField->item();
        return;
    }
    if (field == partyField) {
        partyField->commit();
        // The old id comes from the draft and has to be read before the next line overwrites the
        // party.
        const std::optional<QString> before = idOf(goods.party);
        goods.party = partyField->account();
        // Defaults are fetched only when a quotation's customer really changes. Committing the
        // same customer again would otherwise replace a tax or salesman the user has since set.
        if (isQuotation() && before != idOf(goods.party))
            applyPartyDefaults();
        return;
    }
    if (field == salesmanField) {
        salesmanField->commit();
        goods.salesman = salesmanField->account();
        salesmanField->setModified(false);
        return;
    }
    if (field == centreField) {
        centreField->commit();
        goods.costCentre = centreField->item();
        return;
    }
    if (field == discountField) {
        // The typed discount is judged against the current sum of the lines, and the field is then
        // rewritten from what the draft took.
        goods.discount = typedDiscount(discountField->text(), lineSums().total);
        discountField->setText(goods.discount.shown());
        return;
    }
    if (field == taxField) {
        goods.taxPercent = typedTaxPercent(taxField->text());
        // The tax column shows the order's percent.
        refreshAll();
        return;
    }
    // The texts are taken as typed.
    const QList<std::pair<QLineEdit *, QString *>> texts{{attentionField, &draft.attention},
                                                         {subjectField, &draft.subject},
                                                         {invoiceField, &draft.invoiceNumber},
                                                         {termsField, &draft.paymentTerms},
                                                         {deliveryField, &draft.deliveryTime},
                                                         {validityField, &draft.validity},
                                                         {notesField, &goods.notes}};
    for (const auto &[edit, member] : texts)
        if (field == edit)
            *member = edit->text();
}

// The opposite direction of commitHeader: one field is filled from the draft, whatever it showed
// before. Callers that must spare unfinished typing check for it first, as showHeaderFields does.
void OrderController::showHeader(QWidget *field) {
    const kit::InvoiceDraft &goods = draft.goods;
    if (!field)
        return;
    if (field == dateField)
        dateField->setDay(goods.date);
    else if (field == numberField)
        numberField->setText(shownNumber(goods.number, suggested));
    else if (field == storeField)
        storeField->setItem(goods.store);
    else if (field == partyField)
        partyField->setAccount(goods.party);
    else if (field == salesmanField)
        salesmanField->setAccount(goods.salesman);
    else if (field == centreField)
        centreField->setItem(goods.costCentre);
    else if (field == discountField)
        discountField->setText(goods.discount.shown());
    else if (field == taxField)
        taxField->setText(goods.taxPercent ? kit::Amount::api(*goods.taxPercent) : QString());
    else if (field == attentionField)
        attentionField->setText(draft.attention);
    else if (field == subjectField)
        subjectField->setText(draft.subject);
    else if (field == invoiceField)
        invoiceField->setText(draft.invoiceNumber);
    else if (field == termsField)
        termsField->setText(draft.paymentTerms);
    else if (field == deliveryField)
        deliveryField->setText(draft.deliveryTime);
    else if (field == validityField)
        validityField->setText(draft.validity);
    else if (field == notesField)
        notesField->setText(goods.notes);
}

void OrderController::showHeaderFields() {
    const QLineEdit *typing = editedField();
    for (QWidget *field : headerFieldsInOrder()) {
        auto *line = qobject_cast<QLineEdit *>(field);
        // Typing there stays; a field the keys only moved into shows the draft, ready to be typed over.
        if (!line || keepsTyping(line, typing))
            continue;
        // Read before showHeader replaces the text, since selectIfEntered needs the earlier text.
        const QString before = line->text();
        showHeader(line);
        selectIfEntered(line, before);
        line->setReadOnly(!isEditing);
    }
    const bool taxed = draft.goods.treatment == S::TaxTreatment::taxed;
    // Has to follow the loop, which unlocks each field it shows while editing. On a zero-rated
    // order being edited, the loop opens the tax field and this line locks it again.
    if (!keepsTyping(taxField, typing))
        taxField->setReadOnly(!isEditing || !taxed);
    if (payment) {
        payment->setValue(draft.goods.payment);
        payment->setEnabled(isEditing);
    }
    if (treatment) {
        treatment->setValue(draft.goods.treatment);
        treatment->setEnabled(isEditing);
    }
    if (includeTax) {
        // setChecked does not emit clicked, the signal that ticked is connected to, so showing the
        // draft is not mistaken for a change by the user.
        includeTax->setChecked(draft.goods.pricesIncludeTax);
        includeTax->setEnabled(isEditing);
    }
    if (allItems)
        allItems->setEnabled(isEditing);
}

// Asks the server for the next number only when the draft has a day and no number, but refreshes
// the number field in both cases. If the day goes from 31 December to 1 January during the wait,
// the answer for December is dropped and the later call brings its own.
QCoro::Task<void> OrderController::suggestNumber() {
    const std::optional<kit::Day> on = draft.goods.date;
    if (on && !draft.goods.number) {
        // The screen can be destroyed during the wait; the pointer is then null, and no member may
        // be touched after co_await before it is checked.
        QPointer<OrderController> self(this);
        std::optional<qint64> next;
        try {
            next = co_await books->nextOrderNumber(kind, *on);
        } catch (...) {
            next.reset(); // only a hint
        }
        if (!self)
            co_return;
        // An answer for a day or an order no longer shown is no proposal.
        if (!isEditing || draft.goods.number || draft.goods.date != on)
            co_return;
        suggested = next;
    }
    showUnlessTyped(numberField, editedField(),
                    [this] { numberField->setText(shownNumber(draft.goods.number, suggested)); });
}

// Fetches the customer's tax and salesman and puts them into the draft. If customer A is picked
// and then B, A's late answer fails the round and id checks and changes nothing.
QCoro::Task<void> OrderController::applyPartyDefaults() {
    if (!draft.goods.party)
        co_return;
    QPointer<OrderController> self(this);
    const QString asked = draft.goods.party->id;
    const quint64 round = draftReads.renew();
    // Kept as a local so that it lasts until the coroutine ends, whichever co_return it leaves by.
    const DraftReads::Run running = draftReads.run();
    // What the user gives after choosing the customer (a salesman) lands over its defaults.
    const InputGate::Wait waiting = InputGate::wait(this, InputGate::Why::party);
    std::optional<S::InvoiceParty> found;
    try {
        S::InvoiceParty answer = co_await books->invoiceParty(asked);
        found = std::move(answer);
    } catch (...) {
        co_return; // the defaults are a help, not a must
    }
    if (!self || !isEditing || !draftReads.isCurrent(round) || idOf(draft.goods.party) != asked)
        co_return;
    // A default the customer lacks leaves the draft's own value in place.
    if (found->tax)
        draft.goods.use(*found->tax);
    // The salesman is matched by id against the books' accounts, and the account found there goes
    // into the draft. One that is not listed leaves the salesman as it was.
    if (found->salesman)
        for (const S::AccountInfo &account : books->accounts())
            if (account.id == found->salesman->id) {
                draft.goods.salesman = account;
                break;
            }
    showHeaderFields();
    refreshAll();
}

void OrderController::paymentPicked(S::PaymentMode mode) {
    draft.goods.payment = mode;
    headerChanged();
}

void OrderController::treatmentPicked(S::TaxTreatment picked) {
    draft.goods.treatment = picked;
    headerChanged();
}

// Unlike the two bars, whose callbacks check isEditing before calling, the box is connected
// directly, so the check is made here.
void OrderController::ticked() {
    if (!includeTax || !isEditing)
        return;
    draft.goods.pricesIncludeTax = includeTax->isChecked();
    headerChanged();
}

// The common end of each pick, called once the draft holds the new value. onChange comes last, so
// its receiver finds the fields, isChanged and the totals already up to date.
void OrderController::headerChanged() {
    showHeaderFields();
    // The tax column follows the treatment and the prices.
    refreshAll();
    isChanged = true;
    showTotals();
    if (onChange)
        onChange();
}

} // namespace ui
