/*
 * Asks for a number of months and a first day, hands them back once checked() accepts both, and
 * offers split() to turn an amount into dated instalments. split() divides by the months and so
 * needs at least 1, which checked() ensures.
 */
#include "AccountingUI/hr/InstalmentsForm.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Layout.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

InstalmentsForm::InstalmentsForm(QWidget *parent, std::optional<kit::Day> day, Done done)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.instalments"), u"action.ok"_s, 460,
          [this] { return submit(); }, [this] { answer(std::nullopt); }),
      count(new QLineEdit(u"1"_s)), first(new DateField(day)), answer(std::move(done)) {
    kit::Texts &t = kit::Texts::shared();
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    keepLeftToRight(count);
    fields()->addRow(t(u"action.months"), count);
    fields()->addRow(t(u"action.firstPayment"), first);
    applyLayoutDirection(this);
}

InstalmentsForm::Plan InstalmentsForm::checked() const {
    // Converted first, since the test below takes only Latin digits. The cap of 12 characters,
    // sign included, keeps the number within qint64. Text that fails counts as 0, which the range
    // check refuses; "-3" reads as a number and is refused there too.
    const QString typed = kit::Digits::latin(count->text());
    const qsizetype digitsFrom = typed.startsWith(u'+') || typed.startsWith(u'-') ? 1 : 0;
    bool whole = typed.size() > digitsFrom && typed.size() <= 12;
    for (qsizetype at = digitsFrom; whole && at < typed.size(); ++at)
        whole = typed[at] >= u'0' && typed[at] <= u'9';
    const qint64 months = whole ? typed.toLongLong() : 0;
    if (months < 1 || months > 120)
        throw kit::ServerError(u"employee.numberInvalid"_s);
    const std::optional<kit::Day> day = first->day();
    if (!day)
        throw kit::ServerError(u"client.dateInvalid"_s);
    return {static_cast<int>(months), *day};
}

QCoro::Task<void> InstalmentsForm::submit() {
    const Plan plan = checked();
    answer(plan);
    co_return;
}

QList<S::Instalment> InstalmentsForm::split(const std::optional<QString> &amount, int months,
                                            const kit::Day &firstDay) {
    const kit::Decimal total = kit::Amount::api(amount.value_or(u"0"_s));
    const kit::Decimal exact = total / kit::Decimal(months);
    // Cut toward zero, never rounded up: parts rounded up would leave the last one below zero.
    const kit::Decimal step = *kit::Decimal::fromString(u"0.001");
    // 200 over 3 rounds to 66.667, above the exact share, so it steps down to 66.666; two of these
    // leave 66.668 for the last.
    kit::Decimal part = exact.rounded(3);
    if (!total.isNegative() && part > exact)
        part -= step;
    else if (total.isNegative() && part < exact)
        part += step;
    QList<S::Instalment> made;
    made.reserve(months);
    for (int at = 0; at < months; ++at) {
        const kit::Decimal value = at + 1 < months ? part : total - part * kit::Decimal(months - 1);
        // Counted from the first day, not from the instalment before, so that an adjustment for a
        // short month is not carried into later ones.
        made.append({firstDay.addingMonths(at).iso(), kit::Amount::api(value), std::nullopt});
    }
    return made;
}

} // namespace ui
