/*
 * Builds the rows that suit the report's kind, fills them from a copy of the options and reads
 * them back when the user confirms. Number and amount fields are found by key in `typed`, while
 * day fields are paired by index with the option members they fill. The answer callback gets the
 * checked options, or nothing on Cancel.
 */
#include "AccountingUI/plans/PlanReportOptionsView.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/TypedNumber.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Options = kit::PlanReportOptions;

// The layout makes both fields children of the row, so they are deleted with it. The stretch at
// the end keeps them together at the row's start.
QWidget *pair(QWidget *from, QWidget *to) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(from);
    layout->addWidget(new QLabel(u"-"_s));
    layout->addWidget(to);
    layout->addStretch(1);
    return row;
}

} // namespace

PlanReportOptionsView::PlanReportOptionsView(QWidget *parent, S::PlanReport kind, Options start, Done done)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.search"), u"action.show"_s, 460, [this] { return confirm(); },
          [this] {
              // The base is constructed before `answer`, so the callbacks read the member when
              // they are called and must not run during construction.
              if (answer)
                  answer(std::nullopt);
          }),
      report(kind), options(std::move(start)), answer(std::move(done)) {
    // Customer plans and instalments due share the full set of rows. Loans get number, date and
    // amount, and loan payments one more day range.
    const bool customers = report == S::PlanReport::customers || report == S::PlanReport::due;
    addRange(u"plan.number"_s, u"number"_s);
    addDays(u"plan.date"_s, &Options::date);
    addRange(customers ? u"plan.invoiceAmount"_s : u"plan.loanAmount"_s, u"amount"_s);
    if (customers) {
        addRange(u"plan.guaranteeAmount"_s, u"guarantee"_s);
        chequeNumber = new QLineEdit(options.chequeNumber);
        chequeNumber->setPlaceholderText(kit::Texts::shared()(u"plan.guaranteeNumber"));
        fields()->addRow(kit::Texts::shared()(u"plan.guaranteeNumber"), chequeNumber);
        addDays(u"plan.guaranteeOn"_s, &Options::cheque);
        addDays(u"plan.startsOn"_s, &Options::start);
        addDays(u"plan.dueOn"_s, &Options::due);
        addDays(u"plan.paidOn"_s, &Options::paid);
    } else if (report == S::PlanReport::loanPayments) {
        // The payment days are kept in the same `due` member that holds the due days for
        // customers.
        addDays(u"plan.paymentOn"_s, &Options::due);
    }
    // The fields show the options set: numbers as typed digits, amounts in their display form.
    const auto shownNumber = [](const std::optional<qint64> &number) {
        return number ? QString::number(*number) : QString();
    };
    const auto shownAmount = [](const std::optional<kit::Decimal> &value) {
        return value ? kit::Amount::show(*value) : QString();
    };
    typed[u"numberFrom"_s]->setText(shownNumber(options.numberFrom));
    typed[u"numberTo"_s]->setText(shownNumber(options.numberTo));
    typed[u"amountFrom"_s]->setText(shownAmount(options.amount.from));
    typed[u"amountTo"_s]->setText(shownAmount(options.amount.to));
    // The guarantee keys exist only for the customer kinds; `typed[...]` would insert a null
    // pointer for a missing key.
    if (customers) {
        typed[u"guaranteeFrom"_s]->setText(shownAmount(options.guarantee.from));
        typed[u"guaranteeTo"_s]->setText(shownAmount(options.guarantee.to));
    }
    applyLayoutDirection(this);
}

// The prefix makes the two keys: "amount" gives "amountFrom" and "amountTo", which the constructor
// and checked() must spell the same way.
void PlanReportOptionsView::addRange(const QString &label, const QString &prefix) {
    auto *from = new QLineEdit;
    auto *to = new QLineEdit;
    for (QLineEdit *field : {from, to}) {
        field->setFixedWidth(130);
        keepLeftToRight(field);
        // AlignAbsolute keeps the digits at the right edge even in a right-to-left layout.
        field->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    }
    typed[prefix + u"From"_s] = from;
    typed[prefix + u"To"_s] = to;
    fields()->addRow(kit::Texts::shared()(label), pair(from, to));
}

// Both lists grow together, so index i names a pair of fields and its member. For loan payments, 0
// is `date` and 1 is `due`. The day fields take their values here, unlike the typed ones.
void PlanReportOptionsView::addDays(const QString &label, Options::Days Options::*range) {
    auto *from = new DateField((options.*range).from);
    auto *to = new DateField((options.*range).to);
    dayRanges.append(std::make_pair(from, to));
    dayOptions.append(range);
    fields()->addRow(kit::Texts::shared()(label), pair(from, to));
}

Options PlanReportOptionsView::checked() const {
    // A field that does not read is the one the sheet focuses with its error.
    const auto number = [this](const QString &key) {
        QLineEdit *field = typed.value(key);
        return readField(
            field, [](QLineEdit *in) { return typedSearchNumber(in->text(), u"employee.numberInvalid"); });
    };
    const auto amount = [this](const QString &key) {
        QLineEdit *field = typed.value(key);
        return readField(field, [](QLineEdit *in) { return typedSearchAmount(in->text()); });
    };
    // Starts from the options handed in, so values without a field on this sheet survive.
    // `options` itself is not changed, even if a later field fails to read.
    Options result = options;
    result.numberFrom = number(u"numberFrom"_s);
    result.numberTo = number(u"numberTo"_s);
    result.amount.from = amount(u"amountFrom"_s);
    result.amount.to = amount(u"amountTo"_s);
    if (typed.contains(u"guaranteeFrom"_s)) {
        result.guarantee.from = amount(u"guaranteeFrom"_s);
        result.guarantee.to = amount(u"guaranteeTo"_s);
    }
    for (qsizetype i = 0; i < dayRanges.size(); ++i) {
        Options::Days &days = result.*dayOptions[i];
        days.from = readField(dayRanges[i].first, &DateField::searchedDay);
        days.to = readField(dayRanges[i].second, &DateField::searchedDay);
    }
    // Null for the loan kinds, which have no such field.
    if (chequeNumber)
        result.chequeNumber = chequeNumber->text();
    return result;
}

// A field that does not read throws before the answer is called. As this is a coroutine, the error
// reaches whoever awaits the task, not the plain call.
QCoro::Task<void> PlanReportOptionsView::confirm() {
    const Options result = checked();
    if (answer)
        answer(result);
    co_return;
}

} // namespace ui
