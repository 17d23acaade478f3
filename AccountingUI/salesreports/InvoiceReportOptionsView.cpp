/*
 * Builds the criteria sheet of an invoice report and turns its controls back into options. The
 * constructor picks up to three forms from the report's sheet shape, and each form fills its
 * controls from `started`, which never changes. The choice lists at the top serve both directions:
 * one helper fills a combo box from a list, the other reads the chosen value back from the same
 * list by position. On submit, `applied()` copies `started` and overwrites just what has a
 * control, so a criterion the report leaves out passes through unchanged. The named maps `typed`,
 * `flags` and `listPickers` tie the form builders to that reading step.
 */
#include "AccountingUI/salesreports/InvoiceReportOptionsView.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/StorePicker.h"
#include "AccountingUI/framework/TypedNumber.h"
#include "AccountingUI/salesreports/InvoiceReportKinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using R = S::InvoiceReport;

// Each entry pairs a text key with the value it stands for. The order is the order in the box, and
// `picked()` turns a position back into a value by it.
template <class Value> using Choices = QList<std::pair<QString, Value>>;

// Filling and reading the box both go through this one list, so a new mode added here is shown and
// read back without further change.
const Choices<S::PaymentMode> &payments() {
    static const Choices<S::PaymentMode> choices = {{u"logValue.cash"_s, S::PaymentMode::cash},
                                                    {u"logValue.credit"_s, S::PaymentMode::credit},
                                                    {u"logValue.card"_s, S::PaymentMode::card}};
    return choices;
}

const Choices<S::TradeArea> &areas() {
    static const Choices<S::TradeArea> choices = {{u"logValue.local"_s, S::TradeArea::local},
                                                  {u"logValue.abroad"_s, S::TradeArea::abroad}};
    return choices;
}

const Choices<S::TaxTreatment> &treatments() {
    // The text keys are made from the wire names, so a treatment added to this list also needs a
    // text under "taxTreatment." followed by its wire name. The lambda runs once, at the first
    // call.
    static const Choices<S::TaxTreatment> choices = [] {
        Choices<S::TaxTreatment> all;
        for (S::TaxTreatment each :
             {S::TaxTreatment::taxed, S::TaxTreatment::notSubject, S::TaxTreatment::zeroRated,
              S::TaxTreatment::exempt, S::TaxTreatment::exported})
            all.append({u"taxTreatment."_s + api::wire(each), each});
        return all;
    }();
    return choices;
}

// Yes comes first: position 1 reads as true, position 2 as false, and position 0 ("all") as no
// value. The list is built anew at each call, so the calls in `partyForm()` and `applied()` must
// keep the same order of arguments.
Choices<bool> yesNo(const QString &yes, const QString &no) {
    return {{yes, true}, {no, false}};
}

// "All" first (no value), then the choices.
template <class Value> QComboBox *picker(const Choices<Value> &choices, const std::optional<Value> &current) {
    // The first item added to an empty box becomes the current one, so "all" stays chosen when
    // there is no current value or it is not among the choices.
    kit::Texts &t = kit::Texts::shared();
    auto *box = new QComboBox;
    box->addItem(t(u"report.all"));
    for (const auto &[key, value] : choices) {
        box->addItem(t(key));
        if (current && *current == value)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// Undoes `picker()`: the box has one item more than the list, hence the minus one. With
// `payments()`, index 2 gives position 1, which is credit; index 0 gives -1 and so no value, as
// does a box with nothing selected.
template <class Value> std::optional<Value> picked(const QComboBox *box, const Choices<Value> &choices) {
    const int at = box->currentIndex() - 1;
    if (at < 0 || at >= choices.size())
        return std::nullopt;
    return choices[at].second;
}

// The layout makes both fields children of the row, so whoever owns the row owns them too; the
// callers keep plain pointers in `typed`.
QWidget *rangeRow(QLineEdit *from, QLineEdit *to) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(from);
    layout->addWidget(new QLabel(u"-"_s));
    layout->addWidget(to);
    return row;
}

// Margins are dropped because the forms stand side by side in a row that sets its own spacing.
QFormLayout *newForm(QWidget *holder) {
    auto *form = new QFormLayout(holder);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return form;
}

// Decides whether `itemForm()` creates the tax percent, the exemption flag and the line discount
// flag. `applied()` does not ask again; it goes by whether those controls exist.
bool hasTaxGroup(R report) {
    return report == R::lines || report == R::items || report == R::classes || report == R::netSales ||
           report == R::classDays || report == R::itemYear || report == R::losses;
}

} // namespace

// The width is taken from the parameter `kind`, since the base is constructed before the member
// `report` has its value. The two lambdas merely capture `this` here; they use `answer` and the
// controls when called, by which time the constructor must have finished.
InvoiceReportOptionsView::InvoiceReportOptionsView(QWidget *parent, S::InvoiceReport kind,
                                                   kit::InvoiceReportOptions options,
                                                   QList<S::StoreInfo> stores, QList<S::ItemListInfo> lists,
                                                   std::shared_ptr<kit::CompanyBooks> openBooks, Done done)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.search"), u"action.show"_s, optionsSheetShape(kind).width,
          [this] { return submit(); }, [this] { answer(std::nullopt); }),
      report(kind), started(std::move(options)), books(std::move(openBooks)), answer(std::move(done)) {
    // The sheet deletes itself once the dialog has finished, so a pointer to it or to its controls
    // must not be kept beyond that.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    const OptionsSheetShape sheet = optionsSheetShape(report);
    auto *row = new QWidget;
    auto *forms = new QHBoxLayout(row);
    forms->setContentsMargins(0, 0, 0, 0);
    forms->setSpacing(24);
    // The forms share the width equally and keep to the top, so a short form is not stretched to
    // the height of a long one. `partyForm()` and `removedLinesForm()` both set `author`; a shape
    // with both would leave `applied()` reading the later field alone.
    if (sheet.partyForm)
        forms->addWidget(partyForm(stores), 1, Qt::AlignTop);
    if (sheet.removedLinesForm)
        forms->addWidget(removedLinesForm(), 1, Qt::AlignTop);
    if (sheet.itemForm)
        forms->addWidget(itemForm(lists), 1, Qt::AlignTop);
    fields()->addRow(row);
}

// A kind left out of this list gets no picker, and `applied()` then keeps whatever `started` holds
// for it.
const QList<S::ItemListKind> &InvoiceReportOptionsView::listOrder() {
    using L = S::ItemListKind;
    static const QList<L> order = {L::unit, L::origin, L::_type, L::group, L::family1, L::family2, L::colour};
    return order;
}

// The name is the key by which `applied()` finds the field again, and its presence in `typed`
// tells that the form was built. Both places must spell it alike.
QLineEdit *InvoiceReportOptionsView::typedField(const QString &name) {
    auto *field = new QLineEdit;
    keepLeftToRight(field);
    typed.insert(name, field);
    return field;
}

// The name does double duty: after "invoiceReport." it is the key of the caption, and alone it is
// the key in `flags`. It must also match an entry of `flagFields` in `applied()`, or the tick is
// never read.
QCheckBox *InvoiceReportOptionsView::flag(const QString &name, bool on) {
    auto *box = new QCheckBox(kit::Texts::shared()(u"invoiceReport."_s + name));
    box->setChecked(on);
    flags.insert(name, box);
    return box;
}

// Adds the rows from top to bottom and returns early for reports that take fewer criteria.
// Controls not reached stay null, which is how `applied()` knows to leave their options alone.
QWidget *InvoiceReportOptionsView::partyForm(const QList<S::StoreInfo> &stores) {
    kit::Texts &t = kit::Texts::shared();
    auto *holder = new QWidget;
    QFormLayout *form = newForm(holder);
    account = new AccountText(books->accounts());
    // The field holds the account's code as text; `applied()` resolves that text to an account
    // again, even when the user has not touched it.
    account->setText(started.account ? started.account->code : QString());
    account->addTo(form, t(u"invoice.accountName"));
    const QList<S::AccountInfo> salesmen = books->salesmen();
    // Without salesmen there is no box, and a salesman already in the options is kept. With a box,
    // an id that is not in the list leaves "all" chosen, so submitting clears it.
    if (!salesmen.isEmpty()) {
        salesman = new QComboBox;
        salesman->addItem(t(u"report.all"));
        for (const S::AccountInfo &each : salesmen) {
            salesman->addItem(t.name(each.nameAr, each.nameEn), each.id);
            if (started.salesmanId == each.id)
                salesman->setCurrentIndex(salesman->count() - 1);
        }
        form->addRow(t(u"invoice.salesman"), salesman);
    }
    store = new StorePicker(stores);
    store->setStore(started.storeId);
    form->addRow(t(u"invoice.store"), store);
    // The salesmen report ends at account, salesman and store.
    if (report == R::salesmen)
        return holder;
    author = new QLineEdit(started.author);
    form->addRow(t(u"invoiceReport.user"), author);
    // The profit report adds the user and stops there, so it has no payment, number, amount, place
    // or tax criteria in this form.
    if (report == R::profit)
        return holder;
    payment = picker(payments(), started.payment);
    form->addRow(t(u"invoice.paymentMode"), payment);
    // These two and the two amount fields below are created together, and `applied()` relies on
    // it: it tests for "numberFrom" alone before reading all four.
    QLineEdit *numberFrom = typedField(u"numberFrom"_s);
    QLineEdit *numberTo = typedField(u"numberTo"_s);
    // An unset bound leaves its field blank, and a blank field reads back as no bound, so either
    // end of a range may stay open.
    if (started.numberFrom)
        numberFrom->setText(QString::number(*started.numberFrom));
    if (started.numberTo)
        numberTo->setText(QString::number(*started.numberTo));
    form->addRow(t(u"invoice.number"), rangeRow(numberFrom, numberTo));
    QLineEdit *amountFrom = typedField(u"amountFrom"_s);
    QLineEdit *amountTo = typedField(u"amountTo"_s);
    if (started.amountFrom)
        amountFrom->setText(kit::Amount::show(*started.amountFrom));
    if (started.amountTo)
        amountTo->setText(kit::Amount::show(*started.amountTo));
    form->addRow(t(u"invoice.grandTotal"), rangeRow(amountFrom, amountTo));
    city = new QLineEdit(started.city);
    form->addRow(t(u"details.city"), city);
    governorate = new QLineEdit(started.governorate);
    form->addRow(t(u"details.governorate"), governorate);
    area = picker(areas(), started.area);
    form->addRow(t(u"invoiceReport.area"), area);
    tax = picker(treatments(), started.tax);
    form->addRow(t(u"invoice.tax"), tax);
    prices = picker(yesNo(u"invoiceReport.pricesWithTax"_s, u"invoiceReport.pricesWithoutTax"_s),
                    started.pricesIncludeTax);
    form->addRow(t(u"invoiceReport.prices"), prices);
    saleSize = picker(yesNo(u"invoiceReport.wholesale"_s, u"invoiceReport.retail"_s), started.isWholesale);
    form->addRow(t(u"invoiceReport.saleSize"), saleSize);
    // The test uses the paper kind the sheet was opened with. Where the row is absent, `converted`
    // stays null and `isConverted` passes through as it came.
    if (isConvertible(started.kind) && (report == R::invoices || report == R::lines || report == R::items)) {
        converted = picker(yesNo(u"action.yes"_s, u"action.no"_s), started.isConverted);
        form->addRow(t(u"order.converted"), converted);
    }
    form->addRow(flag(u"hasNotes"_s, started.hasNotes));
    form->addRow(flag(u"hasDiscount"_s, started.hasDiscount));
    form->addRow(flag(u"withoutCostCentre"_s, started.withoutCostCentre));
    form->addRow(flag(u"held"_s, started.held));
    return holder;
}

// Reuses `author` for the cashier, so the text ends up in the same option as the user of the party
// form. The supervisor exists for the removed lines report alone.
QWidget *InvoiceReportOptionsView::removedLinesForm() {
    kit::Texts &t = kit::Texts::shared();
    auto *holder = new QWidget;
    QFormLayout *form = newForm(holder);
    author = new QLineEdit(started.author);
    form->addRow(t(u"invoiceReport.cashier"), author);
    if (report == R::removedLines) {
        supervisor = new QLineEdit(started.supervisor);
        form->addRow(t(u"invoiceReport.supervisor"), supervisor);
    }
    return holder;
}

QWidget *InvoiceReportOptionsView::itemForm(const QList<S::ItemListInfo> &lists) {
    kit::Texts &t = kit::Texts::shared();
    auto *holder = new QWidget;
    QFormLayout *form = newForm(holder);
    itemText = new QLineEdit(started.itemText);
    form->addRow(t(u"item.name"), itemText);
    supplier = new AccountText(books->accounts());
    supplier->setText(started.supplier ? started.supplier->code : QString());
    supplier->addTo(form, t(u"invoice.supplier"));
    // One picker per kind, filled by going through the whole of `lists` and skipping the other
    // kinds. Item data carries the list's id, which is what the options store; the name is for
    // display.
    for (S::ItemListKind kind : listOrder()) {
        auto *box = new QComboBox;
        box->addItem(t(u"report.all"));
        const auto chosen = started.lists.constFind(kind);
        for (const S::ItemListInfo &list : lists) {
            if (list.kind != kind)
                continue;
            box->addItem(list.name, list.id);
            // The end test must come before the dereference: a kind without an entry in
            // `started.lists` has nothing to compare and stays at "all".
            if (chosen != started.lists.cend() && *chosen == list.id)
                box->setCurrentIndex(box->count() - 1);
        }
        listPickers.insert(kind, box);
        form->addRow(t(u"item."_s + api::wire(kind)), box);
    }
    // The typed field "tax" is the percent; the member `tax` is the party form's box of tax
    // treatments. They fill different options, `taxPercent` and `tax`.
    if (hasTaxGroup(report)) {
        QLineEdit *percent = typedField(u"tax"_s);
        if (started.taxPercent)
            percent->setText(kit::Amount::show(*started.taxPercent));
        form->addRow(t(u"item.taxPercent"), percent);
        form->addRow(flag(u"taxExempt"_s, started.taxExempt));
        form->addRow(flag(u"hasLineDiscount"_s, started.hasLineDiscount));
    }
    if (report == R::profit)
        form->addRow(flag(u"withoutTaxedBySale"_s, started.withoutTaxedBySale));
    return holder;
}

// Any blank around the text goes first, as the other report forms read their bounds.
std::optional<qint64> InvoiceReportOptionsView::typedNumber(const QString &text) {
    return typedSearchNumber(text.trimmed());
}

std::optional<kit::Decimal> InvoiceReportOptionsView::typedAmount(const QString &text) {
    return typedSearchAmount(text.trimmed());
}

// Starts from `started`, not from empty options, so whatever has no control here, such as the
// paper kind, survives. It changes nothing in the sheet's stored options, so after a failed check
// it can simply run again.
kit::InvoiceReportOptions InvoiceReportOptionsView::applied() const {
    kit::InvoiceReportOptions copy = started;
    // The choices and flags first: they cannot fail.
    if (salesman)
        copy.salesmanId = salesman->currentIndex() > 0
                              ? std::optional<QString>(salesman->currentData().toString())
                              : std::nullopt;
    if (store)
        copy.storeId = store->store();
    if (author)
        copy.author = author->text();
    if (supervisor)
        copy.supervisor = supervisor->text();
    if (payment)
        copy.payment = picked(payment, payments());
    if (city)
        copy.city = city->text();
    if (governorate)
        copy.governorate = governorate->text();
    if (area)
        copy.area = picked(area, areas());
    if (tax)
        copy.tax = picked(tax, treatments());
    // Position alone decides the value; the two texts are passed again just to build the list in
    // the order the form used.
    if (prices)
        copy.pricesIncludeTax =
            picked(prices, yesNo(u"invoiceReport.pricesWithTax"_s, u"invoiceReport.pricesWithoutTax"_s));
    if (saleSize)
        copy.isWholesale = picked(saleSize, yesNo(u"invoiceReport.wholesale"_s, u"invoiceReport.retail"_s));
    if (converted)
        copy.isConverted = picked(converted, yesNo(u"action.yes"_s, u"action.no"_s));
    using O = kit::InvoiceReportOptions;
    // Maps each flag's name to the option it sets. A name without a box yields null from `flags`
    // and is skipped: a report without the tax group has no "taxExempt" box, so `copy.taxExempt`
    // keeps the value from `started`.
    static const QList<std::pair<QString, bool O::*>> flagFields = {
        {u"hasNotes"_s, &O::hasNotes},
        {u"hasDiscount"_s, &O::hasDiscount},
        {u"withoutCostCentre"_s, &O::withoutCostCentre},
        {u"held"_s, &O::held},
        {u"taxExempt"_s, &O::taxExempt},
        {u"hasLineDiscount"_s, &O::hasLineDiscount},
        {u"withoutTaxedBySale"_s, &O::withoutTaxedBySale}};
    for (const auto &[name, field] : flagFields)
        if (const QCheckBox *box = flags.value(name))
            copy.*field = box->isChecked();
    if (itemText)
        copy.itemText = itemText->text();
    // Choosing "all" removes the kind from the map instead of storing an empty id, so a kind
    // present in the map means a list was chosen.
    for (auto picker = listPickers.cbegin(); picker != listPickers.cend(); ++picker) {
        if (picker.value()->currentIndex() > 0)
            copy.lists.insert(picker.key(), picker.value()->currentData().toString());
        else
            copy.lists.remove(picker.key());
    }
    // Then the typed values, in the order the checks run; one that does not read takes the focus.
    const auto number = [this](const QString &name) {
        // An unknown name would give a null field here, which is why the callers below check
        // `typed` first.
        QLineEdit *field = typed.value(name);
        return readField(field, [](QLineEdit *in) { return typedNumber(in->text()); });
    };
    const auto amount = [this](const QString &name) {
        QLineEdit *field = typed.value(name);
        return readField(field, [](QLineEdit *in) { return typedAmount(in->text()); });
    };
    const auto resolved = [](AccountText *in) { return in->resolve(); };
    if (typed.contains(u"numberFrom"_s)) {
        copy.numberFrom = number(u"numberFrom"_s);
        copy.numberTo = number(u"numberTo"_s);
        copy.amountFrom = amount(u"amountFrom"_s);
        copy.amountTo = amount(u"amountTo"_s);
    }
    if (typed.contains(u"tax"_s))
        copy.taxPercent = amount(u"tax"_s);
    // The accounts are resolved after the numbers and amounts, so a bad bound is reported before
    // an unknown account.
    if (account)
        copy.account = readField(account, resolved);
    if (supplier)
        copy.supplier = readField(supplier, resolved);
    using kit::drafts::trimmedSpaces;
    // Spaces are trimmed on the copy, which leaves the fields as typed and also covers texts that
    // came from `started` without a control.
    copy.author = trimmedSpaces(copy.author);
    copy.supervisor = trimmedSpaces(copy.supervisor);
    copy.city = trimmedSpaces(copy.city);
    copy.governorate = trimmedSpaces(copy.governorate);
    copy.itemText = trimmedSpaces(copy.itemText);
    return copy;
}

// Selecting the whole code lets the first key typed replace it. Sheets without a party form have
// no `account` and keep the focus the base gives them.
void InvoiceReportOptionsView::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    if (account) {
        account->setFocus(Qt::OtherFocusReason);
        account->selectAll();
    }
}

// `applied()` must come before `answer`: when a check raises, the callback is not reached and the
// caller receives no half-read options. The `co_return` makes this a coroutine, so the failure
// travels in the returned task.
QCoro::Task<void> InvoiceReportOptionsView::submit() {
    // A failure stays in the sheet, on its error line, with everything typed kept.
    kit::InvoiceReportOptions chosen = applied();
    answer(std::move(chosen));
    co_return;
}

} // namespace ui
