/*
 * Lists work shifts and edits one of them in a sheet with its times, break and day switches. A
 * shift's days are one string of digits, which gridRow() turns into words and ShiftForm keeps in
 * step with its checkboxes. On submit, input() gathers the fields, and the save callback from
 * open() sends them through savingShift, which then has the screen close the sheet and reload.
 */
#include "AccountingUI/scheduling/WorkShiftsController.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/TypedNumber.h"
#include "AccountingUI/scheduling/ScheduleTexts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QCoro::Task<void> savingShift(std::shared_ptr<kit::CompanyBooks> books, QPointer<WorkShiftsController> screen,
                              S::WorkShiftInput input, std::optional<QString> over) {
    // A reply that could not be read still saved the shift: the reload shows it with its version.
    const std::optional<S::WorkShiftView> saved = co_await books->save(std::move(input), std::move(over));
    Q_UNUSED(saved);
    // Reached only when the save did not throw; the screen may have been destroyed during the
    // await.
    if (screen)
        screen->closeSheetAndReload();
}

} // namespace

WorkShiftsController::WorkShiftsController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ScheduleList(std::move(openBooks), shiftColumns(), parent) {}

// The times read left to right: an overnight end with its "(+1)" would come out mirrored in Arabic.
QList<Grid::Column> WorkShiftsController::shiftColumns() {
    return {{u"field.shiftName"_s, {}, Grid::Kind::text, 170},
            {u"field.workDays"_s, {}, Grid::Kind::text, 240},
            {u"field.startTime"_s, {}, Grid::Kind::code, 100},
            {u"field.endTime"_s, {}, Grid::Kind::code, 100},
            {u"field.breakMinutes"_s, {}, Grid::Kind::text, 130},
            {u"field.minutes"_s, {}, Grid::Kind::text, 140}};
}

QString WorkShiftsController::screenTitle() const {
    return t(u"map.8.04.01");
}

ScreenController *WorkShiftsController::freshCopy() {
    return new WorkShiftsController(books);
}

QCoro::Task<QList<S::WorkShiftView>> WorkShiftsController::load() {
    return books->listWorkShifts();
}

Grid::Row WorkShiftsController::gridRow(const S::WorkShiftView &shift) const {
    QStringList days;
    // Days "135" give the texts of schedule.1, schedule.3 and schedule.5, in the order of the
    // string, not sorted.
    for (QChar digit : shift.workDays)
        days.append(scheduleWord(t, digit));
    // An overnight shift ending at 06:00 shows "06:00 (+1)". The mark is for the grid alone: the
    // form is filled from the plain endTime.
    const QString end = shift.overnight ? shift.endTime + u" (+1)"_s : shift.endTime;
    return {{shift.name, days.join(u' '), shift.startTime, end, QString::number(shift.breakMinutes),
             QString::number(shift.minutes)},
            false,
            0,
            std::nullopt};
}

void WorkShiftsController::open(const std::optional<S::WorkShiftView> &shift) {
    if (presentsSheet(this))
        return;
    QPointer<WorkShiftsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // Only the id is caught here; the version travels inside the form, which puts it into its
    // input.
    const std::optional<QString> over = shift ? std::optional<QString>(shift->id) : std::nullopt;
    ShiftForm::Save save = [open, self, over](S::WorkShiftInput input) {
        return savingShift(open, self, std::move(input), over);
    };
    auto *form = new ShiftForm(this, shift, std::move(save),
                               [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> WorkShiftsController::remove(S::WorkShiftView shift) {
    return books->deleteWorkShift(shift.id, shift.version);
}

// ---- the sheet

ShiftForm::ShiftForm(QWidget *parent, const std::optional<S::WorkShiftView> &shift, Save save,
                     std::function<void()> cancel)
    : FormSheet(
          parent, kit::Texts::shared()(u"map.8.04.01"), u"action.save"_s, 460, [this] { return submit(); },
          std::move(cancel)),
      name(new QLineEdit(shift ? shift->name : QString())),
      start(new QLineEdit(shift ? shift->startTime : u"08:00"_s)),
      end(new QLineEdit(shift ? shift->endTime : u"16:00"_s)),
      minutes(new QLineEdit(shift ? QString::number(shift->breakMinutes) : u"0"_s)), saving(std::move(save)),
      dayDigits(shift ? shift->workDays : QString()), version(shift ? shift->version : 0) {
    // A new shift has been set to 08:00 until 16:00 with break 0, no day and version 0.
    kit::Texts &t = kit::Texts::shared();
    // Frees the form after accept and reject alike, deferred because the form is the one emitting.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(t(u"field.shiftName"), name);
    fields()->addRow(t(u"field.startTime"), start);
    fields()->addRow(t(u"field.endTime"), end);
    auto *hint = new QLabel(t(u"schedule.timeHint"));
    // Keeps QLabel from taking anything in the text for markup.
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    QFont small = hint->font();
    // Relative to the label's own font: 10 points become 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    hint->setFont(small);
    setTone(hint, Tone::faint);
    fields()->addRow(hint);
    fields()->addRow(t(u"field.breakMinutes"), minutes);

    auto *dayGrid = new QWidget;
    auto *cells = new QGridLayout(dayGrid);
    cells->setContentsMargins(0, 0, 0, 0);
    constexpr int perRow = 4; // cells of at least 78 points in the sheet's field column
    // Day 4 takes the last cell of the first row (row 0, column 3); day 5 starts the next (row 1,
    // column 0).
    for (int day = 1; day <= 7; ++day) {
        const QChar digit(char16_t(u'0' + day));
        auto *each = new QCheckBox(scheduleWord(t, digit));
        each->setMinimumWidth(78);
        // Set before the signal is connected: otherwise each stored day would run switched() while
        // the form is built and move its digit to the end of the string.
        each->setChecked(dayDigits.contains(digit));
        connect(each, &QCheckBox::toggled, this, [this, digit](bool on) { switched(digit, on); });
        cells->addWidget(each, (day - 1) / perRow, (day - 1) % perRow, Qt::AlignHCenter);
        daySwitches.append(each);
    }
    fields()->addRow(t(u"field.workDays"), dayGrid);
    for (QLineEdit *typed : {start, end, minutes})
        keepLeftToRight(typed);
    applyLayoutDirection(this);
}

void ShiftForm::switched(QChar digit, bool on) {
    // Removing first, in both cases, keeps a digit from standing twice. From "135", switching 3
    // off gives "15", and switching it on again gives "153".
    dayDigits.remove(digit);
    if (on)
        dayDigits.append(digit);
}

S::WorkShiftInput ShiftForm::input() const {
    // Read before anything else is gathered, so a refused break yields no partly filled input.
    const std::optional<qint32> breakMinutes = typedWholeNumber(minutes->text());
    if (!breakMinutes)
        throw kit::ServerError(u"schedule.times"_s);
    S::WorkShiftInput made;
    made.name = name->text();
    // The times only pass through Digits::latin; unlike the break minutes, they are not parsed
    // here.
    made.startTime = kit::Digits::latin(start->text());
    made.endTime = kit::Digits::latin(end->text());
    made.workDays = dayDigits;
    made.breakMinutes = breakMinutes;
    // The version the shift had when the sheet opened, or 0 for a new one.
    made.version = version;
    return made;
}

QCoro::Task<void> ShiftForm::submit() {
    // When input() throws, saving is never called, and the error reaches whoever awaits submit(),
    // just as a failed save does.
    S::WorkShiftInput made = input();
    co_await saving(std::move(made));
}

} // namespace ui
