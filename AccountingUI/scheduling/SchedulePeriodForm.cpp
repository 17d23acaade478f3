/*
 * Builds a sheet from a Setup, checks the period on confirming and hands the choice to the
 * caller's save function. The pickers keep ids as item data beside the displayed text, with an
 * empty id for the "—" entry, and submit() turns that back into no value.
 */
#include "AccountingUI/scheduling/SchedulePeriodForm.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/scheduling/ScheduleTexts.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

const QString nobody = u"—"_s;

// Chooses the entry of the id; an id the choices lack stays chosen under its own text.
void choose(QComboBox *box, const std::optional<QString> &id) {
    // Leaves the box on its first entry, which is "—" because the constructor adds that before
    // calling this.
    if (!id || id->isEmpty())
        return;
    int at = box->findData(*id);
    if (at < 0) {
        box->addItem(*id, *id);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

// Accepts a null box, so submit() can ask for the shift even when the sheet has no shift picker.
std::optional<QString> chosenId(const QComboBox *box) {
    const QString id = box ? box->currentData().toString() : QString();
    return id.isEmpty() ? std::nullopt : std::optional(id);
}

} // namespace

qint64 daysCounted(const kit::Day &from, const kit::Day &to) {
    // The added one counts the first day too: Monday to the following Sunday is 6 days apart and
    // gives 7, and a day to itself gives 1.
    return QDate::fromString(from.iso(), Qt::ISODate).daysTo(QDate::fromString(to.iso(), Qt::ISODate)) + 1;
}

SchedulePeriodForm::SchedulePeriodForm(QWidget *parent, Setup setup, Save save, std::function<void()> cancel)
    : FormSheet(
          parent, setup.title, setup.button, 460, [this] { return submit(); }, std::move(cancel)),
      employee(new QComboBox), shift(setup.shifts ? new QComboBox : nullptr),
      start(new DateField(setup.start)), end(new DateField(setup.end)), saving(std::move(save)),
      mostDays(setup.mostDays) {
    kit::Texts &t = kit::Texts::shared();
    // The sheet deletes itself once finished, so callers need not keep or free it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    employee->addItem(nobody, QString());
    for (const S::SchedulePerson &person : std::as_const(setup.people))
        employee->addItem(schedulePerson(t, person.code, person.nameAr, person.nameEn), person.id);
    choose(employee, setup.employee);
    fields()->addRow(t(u"field.employeeId"), employee);
    if (shift) {
        shift->addItem(nobody, QString());
        for (const S::WorkShiftView &each : std::as_const(*setup.shifts))
            shift->addItem(each.name, each.id);
        choose(shift, setup.shift);
        fields()->addRow(t(u"field.shiftId"), shift);
    }
    fields()->addRow(t(u"field.startDate"), start);
    fields()->addRow(t(u"field.endDate"), end);
    applyLayoutDirection(this);
}

QCoro::Task<void> SchedulePeriodForm::submit() {
    const std::optional<kit::Day> first = start->day();
    const std::optional<kit::Day> last = end->day();
    // ISO days order as the calendar does.
    const kit::ServerError range(u"schedule.range"_s);
    // The start is tested first because the next check reads it.
    if (!first)
        refuse(start, range);
    // With a bound of 366, an end 365 days after the start counts 366 and passes; one day later
    // counts 367 and is refused.
    if (!last || last->iso() < first->iso() || (mostDays && daysCounted(*first, *last) > *mostDays))
        refuse(end, range);
    Chosen chosen{chosenId(employee), chosenId(shift), *first, *last};
    // Closing is left to the function given: the roster's, for instance, closes the sheet and
    // reloads.
    co_await saving(std::move(chosen));
}

} // namespace ui
