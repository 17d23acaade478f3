/*
 * Builds two sheets on FormSheet: one for the further criteria of a report, one for the payroll
 * rates. The criteria constructor creates only the inputs its kind needs; the others stay null or
 * out of their map, and edited() takes that as the sign to leave the option alone. Each submit()
 * calls edited() first, so a refused field stops it before the callback runs. The criteria go to a
 * plain callback, the rates to one that is awaited.
 */
#include "AccountingUI/hr/EmployeeReportForms.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/TypedNumber.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Text = QString kit::EmployeeReportOptions::*;

// Ties each label key to the option it edits, so that the constructor and edited() walk one list:
// an entry added here gets its row and is read back as well. The order is that of the rows.
const QList<std::pair<QString, Text>> &personalFields() {
    using O = kit::EmployeeReportOptions;
    static const QList<std::pair<QString, Text>> fields = {{u"employee.nationality"_s, &O::nationality},
                                                           {u"employee.religion"_s, &O::religion},
                                                           {u"employee.birthPlace"_s, &O::birthPlace},
                                                           {u"employee.maritalStatus"_s, &O::maritalStatus},
                                                           {u"employee.phone"_s, &O::phone},
                                                           {u"employee.nationalNumber"_s, &O::nationalNumber},
                                                           {u"employee.address"_s, &O::address}};
    return fields;
}

// Two inputs with a dash between them, for a labelled row.
QWidget *pair(QWidget *first, QWidget *second) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(new QLabel(u"-"_s));
    layout->addWidget(second);
    layout->addStretch(1);
    return row;
}

} // namespace

// The kind decides the rows: payroll asks for the name alone; personal adds birth dates, gender
// and the texts of personalFields(); the other kinds add dates, number and amount ranges and the
// author, and penalties and leave a type name too.
EmployeeReportOptionsView::EmployeeReportOptionsView(QWidget *parent, S::EmployeeReport kind,
                                                     kit::EmployeeReportOptions options, Done done)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.search"), u"action.show"_s, 460, [this] { return submit(); },
          [this] { answer(std::nullopt); }),
      report(kind), started(std::move(options)), name(new QLineEdit), answer(std::move(done)) {
    kit::Texts &t = kit::Texts::shared();
    // The sheet deletes itself once the dialog finishes, so a pointer to it must not be kept past
    // that.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    name->setText(started.text);
    fields()->addRow(t(u"employee.name"), name);
    const bool personalKind = report == S::EmployeeReport::personal;
    if (report != S::EmployeeReport::payroll) {
        from = new DateField(started.from);
        to = new DateField(started.to);
        fields()->addRow(t(personalKind ? u"employee.birthDate" : u"action.date"), pair(from, to));
    }
    if (!personalKind && report != S::EmployeeReport::payroll) {
        for (const QString &key : {u"numberFrom"_s, u"numberTo"_s, u"amountFrom"_s, u"amountTo"_s}) {
            auto *input = new QLineEdit;
            keepLeftToRight(input);
            ranges.insert(key, input);
        }
        if (started.numberFrom)
            ranges[u"numberFrom"_s]->setText(QString::number(*started.numberFrom));
        if (started.numberTo)
            ranges[u"numberTo"_s]->setText(QString::number(*started.numberTo));
        if (started.amountFrom)
            ranges[u"amountFrom"_s]->setText(kit::Amount::show(*started.amountFrom));
        if (started.amountTo)
            ranges[u"amountTo"_s]->setText(kit::Amount::show(*started.amountTo));
        fields()->addRow(t(u"action.number"), pair(ranges[u"numberFrom"_s], ranges[u"numberTo"_s]));
        fields()->addRow(t(u"action.value"), pair(ranges[u"amountFrom"_s], ranges[u"amountTo"_s]));
        if (report == S::EmployeeReport::penalties || report == S::EmployeeReport::leave) {
            typeName = new QLineEdit(started.typeName);
            fields()->addRow(t(u"field.typeName"), typeName);
        }
        author = new QLineEdit(started.author);
        fields()->addRow(t(u"invoiceReport.user"), author);
    }
    if (personalKind) {
        gender = new QComboBox;
        // Carries no data, so currentData() gives an empty text for it, which edited() reads as no
        // gender.
        gender->addItem(t(u"report.all"));
        gender->addItem(t(u"gender.male"), u"male"_s);
        gender->addItem(t(u"gender.female"), u"female"_s);
        // findData() gives -1 for a value that is not in the list; the bound at 0 then selects the
        // first entry instead of clearing the choice.
        if (started.gender)
            gender->setCurrentIndex(std::max(0, gender->findData(api::wire(*started.gender))));
        fields()->addRow(t(u"employee.gender"), gender);
        for (const auto &[key, member] : personalFields()) {
            auto *input = new QLineEdit(started.*member);
            personal.insert(key, input);
            fields()->addRow(t(key), input);
        }
    }
    applyLayoutDirection(this);
}

// Starts from a copy of the options the sheet opened with, so what this kind has no input for
// passes through unchanged: on a leave report, say, gender and nationality come back as they were.
kit::EmployeeReportOptions EmployeeReportOptionsView::edited() const {
    kit::EmployeeReportOptions made = started;
    made.text = name->text();
    // A field that does not read is the one the sheet focuses with its error.
    const auto number = [this](const QString &key) {
        QLineEdit *input = ranges.value(key);
        return readField(
            input, [](QLineEdit *in) { return typedSearchNumber(in->text(), u"employee.numberInvalid"); });
    };
    const auto amount = [this](const QString &key) {
        QLineEdit *input = ranges.value(key);
        return readField(input, [](QLineEdit *in) { return typedSearchAmount(in->text()); });
    };
    // Days are read before ranges, and the start before the end, as the rows stand; with a bad day
    // and a bad amount the day is thus the one reported.
    if (from) {
        made.from = readField(from, &DateField::searchedDay);
        made.to = to ? readField(to, &DateField::searchedDay) : std::nullopt;
    }
    if (!ranges.isEmpty()) {
        made.numberFrom = number(u"numberFrom"_s);
        made.numberTo = number(u"numberTo"_s);
        made.amountFrom = amount(u"amountFrom"_s);
        made.amountTo = amount(u"amountTo"_s);
    }
    if (typeName)
        made.typeName = typeName->text();
    if (author)
        made.author = author->text();
    if (gender) {
        const QString chosen = gender->currentData().toString();
        made.gender = chosen.isEmpty() ? std::nullopt : api::fromWire<S::Gender>(chosen);
    }
    // On kinds other than personal the map is empty, so the lookups give null and these texts stay
    // as they came.
    for (const auto &[key, member] : personalFields())
        if (const QLineEdit *input = personal.value(key))
            made.*member = input->text();
    return made;
}

// Awaits nothing; co_return is what makes it a coroutine, so an exception from edited() ends up in
// the task instead of leaving the call itself.
QCoro::Task<void> EmployeeReportOptionsView::submit() {
    const kit::EmployeeReportOptions made = edited();
    answer(made);
    co_return;
}

// ---- the payroll rates

const QStringList &PayrollRatesForm::rateKeys() {
    // The constructor's held values, the inputs and the positions edited() returns all follow this
    // order. Moving a key alone would put a rate under another's label.
    static const QStringList keys = {u"payroll.socialPercent"_s, u"payroll.overtimeFactor"_s,
                                     u"payroll.dayOffFactor"_s};
    return keys;
}

PayrollRatesForm::PayrollRatesForm(QWidget *parent, const S::PayrollRates &rates, Save save,
                                   std::function<void()> cancel)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.payrollRates"), u"action.save"_s, 460,
          [this] { return submit(); }, std::move(cancel)),
      saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    const QList<std::optional<QString>> held = {rates.socialPercent, rates.overtimeFactor,
                                                rates.dayOffFactor};
    for (qsizetype at = 0; at < rateKeys().size(); ++at) {
        // Amount::api() works both ways: here it reads the server's text into a decimal, in
        // edited() it writes the decimal back. A rate the server leaves out shows as 0.
        auto *input = new QLineEdit(kit::Amount::show(kit::Amount::api(held[at].value_or(u"0"_s))));
        input->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        keepLeftToRight(input);
        inputs.append(input);
        fields()->addRow(t(rateKeys()[at]), input);
    }
    applyLayoutDirection(this);
}

S::PayrollRates PayrollRatesForm::edited() const {
    QList<QString> values;
    for (QLineEdit *input : inputs) {
        // refuse() has to end the call with an exception, because the value is dereferenced right
        // after it.
        const std::optional<kit::Decimal> read = kit::Amount::parse(input->text());
        if (!read)
            refuse(input, kit::ServerError(u"client.amountInvalid"_s));
        values.append(kit::Amount::api(*read));
    }
    return {values[0], values[1], values[2]};
}

QCoro::Task<void> PayrollRatesForm::submit() {
    S::PayrollRates rates = edited();
    co_await saving(std::move(rates));
}

} // namespace ui
