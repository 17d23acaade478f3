/*
 * Lists work holidays and edits one of them in a small sheet. open() gives HolidayForm a save and
 * a cancel callback; submit() reads the day and the name and awaits the save, which builds the
 * input and runs savingHoliday. Once the server call succeeds, the screen closes the sheet and
 * reloads its list.
 */
#include "AccountingUI/scheduling/WorkHolidaysController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/scheduling/ScheduleTexts.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QCoro::Task<void> savingHoliday(std::shared_ptr<kit::CompanyBooks> books,
                                QPointer<WorkHolidaysController> screen, S::WorkHolidayInput input,
                                std::optional<QString> over) {
    // A reply that could not be read still saved the holiday: the reload shows it with its version.
    const std::optional<S::WorkHolidayView> saved = co_await books->save(std::move(input), std::move(over));
    Q_UNUSED(saved);
    // The screen may have gone while the reply was awaited; the save itself depends only on books.
    if (screen)
        screen->closeSheetAndReload();
}

} // namespace

WorkHolidaysController::WorkHolidaysController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ScheduleList(std::move(openBooks), holidayColumns(), parent) {}

QList<Grid::Column> WorkHolidaysController::holidayColumns() {
    return {{u"field.date"_s, {}, Grid::Kind::text, 140}, {u"field.holiday"_s, {}, Grid::Kind::text, 280}};
}

QString WorkHolidaysController::screenTitle() const {
    return t(u"map.8.04.02");
}

ScreenController *WorkHolidaysController::freshCopy() {
    return new WorkHolidaysController(books);
}

QCoro::Task<QList<S::WorkHolidayView>> WorkHolidaysController::load() {
    return books->listWorkHolidays();
}

Grid::Row WorkHolidaysController::gridRow(const S::WorkHolidayView &holiday) const {
    // Cells stand in the order of holidayColumns(); a date that does not parse leaves the first
    // one empty.
    return {{scheduleDay(holiday.date), holiday.name}, false, 0, std::nullopt};
}

void WorkHolidaysController::open(const std::optional<S::WorkHolidayView> &holiday) {
    if (presentsSheet(this))
        return;
    QPointer<WorkHolidaysController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // Without a holiday the sheet makes a new one: no id, version 0. Both are fixed now, so the
    // save concerns the row that was opened even if the list changes meanwhile.
    const std::optional<QString> over = holiday ? std::optional<QString>(holiday->id) : std::nullopt;
    const qint32 version = holiday ? holiday->version : 0;
    HolidayForm::Save save = [open, self, over, version](QString name, kit::Day day) {
        S::WorkHolidayInput input{.date = day.iso(), .name = std::move(name), .version = version};
        return savingHoliday(open, self, std::move(input), over);
    };
    // A new holiday, and a stored date that does not parse, both start at the working day.
    const std::optional<kit::Day> stored = holiday ? kit::Day::fromIso(holiday->date) : std::nullopt;
    auto *form =
        new HolidayForm(this, holiday ? holiday->name : QString(), stored.value_or(books->workingDay()),
                        std::move(save), [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> WorkHolidaysController::remove(S::WorkHolidayView holiday) {
    return books->deleteWorkHoliday(holiday.id, holiday.version);
}

// ---- the sheet

HolidayForm::HolidayForm(QWidget *parent, QString holidayName, kit::Day day, Save save,
                         std::function<void()> cancel)
    : FormSheet(
          parent, kit::Texts::shared()(u"map.8.04.02"), u"action.save"_s, 460, [this] { return submit(); },
          std::move(cancel)),
      name(new QLineEdit(holidayName)), date(new DateField(day)), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    // Emitted for accept and reject alike, so the form is freed however it closes. Deletion is
    // deferred because the form itself is emitting the signal.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(t(u"field.holiday"), name);
    fields()->addRow(t(u"field.date"), date);
    applyLayoutDirection(this);
}

QCoro::Task<void> HolidayForm::submit() {
    const std::optional<kit::Day> day = date->day();
    // Refused before the save callback runs, so nothing is sent without a readable day.
    if (!day)
        throw kit::ServerError(u"client.dateInvalid"_s);
    QString typed = name->text(); // as typed, blanks kept
    // An error of the save passes through this await to whoever runs submit().
    co_await saving(std::move(typed), *day);
}

} // namespace ui
