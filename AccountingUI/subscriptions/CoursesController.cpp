/*
 * Lists the courses as name and notes, and adds or changes one through a sheet. Saves, deletes and
 * imports run in free coroutines that take the shared books and their other arguments by value, so
 * they can finish after the screen is gone. Where the screen is needed after a wait, it is held as
 * a QPointer and tested first. The form does not know the books: it collects the input and awaits
 * the save function that the controller handed to it.
 */
#include "AccountingUI/subscriptions/CoursesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// With an id in over, that course is changed; without one, a new course is stored. If the save
// throws, the last step is not reached, so the sheet stays open with what was typed.
QCoro::Task<void> savingCourse(std::shared_ptr<kit::CompanyBooks> books, QPointer<CoursesController> screen,
                               S::CourseInput input, std::optional<QString> over) {
    co_await books->save(std::move(input), std::move(over));
    if (screen)
        screen->closeSheetAndReload();
}

QCoro::Task<void> deleting(std::shared_ptr<kit::CompanyBooks> books, QString id) {
    co_await books->deleteCourse(std::move(id));
}

QCoro::Task<S::ImportResult> sendCourses(std::shared_ptr<kit::CompanyBooks> books, QByteArray bytes,
                                         bool checkOnly) {
    const S::ImportResult result = co_await books->importCourses(std::move(bytes), checkOnly);
    co_return result;
}

QCoro::Task<void> reloaded(QPointer<CoursesController> screen) {
    if (screen)
        co_await screen->reload();
}

} // namespace

CoursesController::CoursesController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ListController(
          std::move(openBooks),
          {{u"course.name"_s, {}, Grid::Kind::text, 280}, {u"course.notes"_s, {}, Grid::Kind::text, 460}},
          parent) {}

QString CoursesController::screenTitle() const {
    return t(u"map.10.30");
}

ScreenController *CoursesController::freshCopy() {
    return new CoursesController(books);
}

bool CoursesController::mayEdit() const {
    return books->can(u"subscriptions.manage"_s);
}

CommandList CoursesController::moreCommands() {
    QPointer<CoursesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The commands outlive this call, so each condition tests the QPointer before it reads the
    // screen.
    const auto idle = [self] { return self && !self->isBusy; };
    const Command remove = deleteCommand(u"course.deleteQuestion"_s,
                                         [open](QString id) { return deleting(open, std::move(id)); });
    Command importing{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    importing.isEnabled = [self] { return self && !self->isBusy && self->mayEdit(); };
    importing.run = [self]() -> QCoro::Task<void> { return self ? self->importCourses() : noWork(); };
    return {remove, coursesExcel(this, open, idle), importing};
}

QCoro::Task<QList<S::CourseView>> CoursesController::load() {
    return books->courses();
}

// The cells stand in the order of the two columns given to the constructor. A course without notes
// shows an empty cell.
Grid::Row CoursesController::gridRow(const S::CourseView &course) const {
    return {{course.name, course.notes.value_or(QString())}, false, 0, std::nullopt};
}

void CoursesController::open(const std::optional<S::CourseView> &course) {
    // One sheet at a time: a second request while a sheet is open does nothing.
    if (presentsSheet(this))
        return;
    QPointer<CoursesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const std::optional<QString> over = course ? std::optional(course->id) : std::nullopt;
    // This lambda is not a coroutine itself, it only returns one. The arguments are copied into
    // the frame of savingCourse, so the task does not depend on the form that holds this function.
    CourseForm::Save save = [open, self, over](S::CourseInput input) {
        return savingCourse(open, self, std::move(input), over);
    };
    auto *form = new CourseForm(this, course, std::move(save),
                                [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> CoursesController::importCourses() {
    QPointer<CoursesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    Send send = [open](QByteArray bytes, bool checkOnly) {
        return sendCourses(open, std::move(bytes), checkOnly);
    };
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> { return reloaded(self); };
    co_await importFile(std::move(send), std::move(completed));
}

// ---- the sheet

CourseForm::CourseForm(QWidget *parent, const std::optional<S::CourseView> &course, Save save,
                       std::function<void()> cancel)
    : FormSheet(
          parent, kit::text(u"map.10.30"), u"action.save"_s, 460, [this] { return submit(); },
          std::move(cancel)),
      name(new QLineEdit), notes(new QLineEdit), saving(std::move(save)) {
    // The form deletes itself once it is finished, through the event loop, so open() keeps no
    // pointer to it and nobody else may delete it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(kit::text(u"course.name"), name);
    fields()->addRow(kit::text(u"course.notes"), notes);
    if (course) {
        name->setText(course->name);
        notes->setText(course->notes.value_or(QString()));
    }
    applyLayoutDirection(this);
}

// Clearing the notes of a saved course therefore sends no notes at all, not an empty text.
S::CourseInput CourseForm::input() const {
    S::CourseInput made;
    made.name = name->text();
    if (!notes->text().isEmpty())
        made.notes = notes->text();
    return made;
}

QCoro::Task<void> CourseForm::submit() {
    S::CourseInput made = input();
    co_await saving(std::move(made));
}

void CourseForm::showEvent(QShowEvent *event) {
    // The base handler runs first, so the focus set here is the one that stays.
    FormSheet::showEvent(event);
    name->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
