/*
 * Runs the card for one staff action, from a fresh draft through saving, stepping, deleting,
 * printing and importing. The typed values live in draft and the stored action in saved; an empty
 * saved means the action is new, which the title, the place and the paper commands depend on. The
 * kind is fixed at construction and chooses the report, the wire names and some of the commands.
 * The commands and the import hold the books by shared pointer and the card by a guarded pointer,
 * since the card may be closed while they are pending.
 */
#include "AccountingUI/hr/StaffActionController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/people/Employees.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/hr/EmployeeReportController.h"
#include "AccountingUI/hr/InstalmentsForm.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Kind = S::StaffActionKind;

// Taking the arguments by value puts them in the coroutine's frame, so the save goes on with its
// own books and input even if the card is destroyed meanwhile. An action without an employee is
// refused before the books are asked, and the error reaches whoever awaits the task.
QCoro::Task<S::StaffActionView> saving(std::shared_ptr<kit::CompanyBooks> books, S::StaffActionInput input,
                                       Kind kind, std::optional<S::StaffActionView> over) {
    if (input.accountId.isEmpty())
        throw kit::ServerError(u"employee.notEmployee"_s);
    S::StaffActionView stored = co_await books->save(std::move(input), kind, std::move(over));
    co_return stored;
}

QCoro::Task<void> opened(QPointer<StaffActionController> card) {
    if (card)
        card->openList();
    co_return;
}

} // namespace

// The base class gets the books, the view and an input made from it. The kind is set only after
// that, so nothing run by the base constructor may read it. A card without a stored action then
// replaces the empty input with newDraft, which needs books to be set already.
StaffActionController::StaffActionController(std::shared_ptr<kit::CompanyBooks> openBooks, Kind actionKind,
                                             std::optional<S::StaffActionView> shown, QWidget *parent)
    : CardController(openBooks, shown, shown ? kit::input(*shown) : S::StaffActionInput{}, parent),
      kind(actionKind) {
    if (!shown)
        draft = *newDraft();
}

// The cast counts on both enumerations keeping one order: a kind whose value is 2 lands two places
// after advances. Inserting or moving an entry in only one of them would open another kind's
// report with no compile error.
S::EmployeeReport StaffActionController::reportOf(Kind kind) {
    // The staff action kinds follow the personal and payroll reports in the same order.
    return static_cast<S::EmployeeReport>(static_cast<int>(S::EmployeeReport::advances) +
                                          static_cast<int>(kind));
}

QString StaffActionController::screenTitle() const {
    QString title = t(u"staffAction."_s + api::wire(kind));
    if (saved)
        title += u' ' + QString::number(saved->number);
    return title;
}

std::optional<Place> StaffActionController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"staff."_s + api::wire(kind);
    where.id = saved->id;
    return where;
}

S::StaffActionInput StaffActionController::draftFrom(const S::StaffActionView &view) {
    return kit::input(view);
}

std::optional<S::StaffActionInput> StaffActionController::newDraft() {
    S::StaffActionInput fresh;
    fresh.date = books->workingDay().iso();
    fresh.details = S::StaffActionDetails{};
    return fresh;
}

QCoro::Task<S::StaffActionView> StaffActionController::save() {
    return saving(books, draft, kind, saved);
}

// A direction other than first, previous and next ends as last. An unsaved card has no id to step
// from, so it sends none.
QCoro::Task<S::StaffActionView> StaffActionController::neighbour(Direction direction) {
    const S::StaffActionStep step = direction == Direction::first      ? S::StaffActionStep::first
                                    : direction == Direction::previous ? S::StaffActionStep::previous
                                    : direction == Direction::next     ? S::StaffActionStep::next
                                                                       : S::StaffActionStep::last;
    return books->staffAction(kind, step, saved ? std::optional(saved->id) : std::nullopt);
}

QCoro::Task<void> StaffActionController::remove(S::StaffActionView view) {
    return books->deleteStaffAction(view.id);
}

QString StaffActionController::deleteQuestion() const {
    return t(u"staffAction.deleteQuestion");
}

QString StaffActionController::placeText(const std::optional<S::StaffActionView> &view) const {
    return view ? QString() : t(u"journal.status.new"); // the number is in the title
}

void StaffActionController::openList() {
    if (!app)
        return;
    const S::EmployeeReport report = reportOf(kind);
    // An open report of the same kind is raised instead of pushing a second one. The cast skips
    // other screens, and comparing the report tells a list of advances from a list of penalties.
    const bool shown = app->bringForward([report](const ScreenController *screen) {
        const auto *open = qobject_cast<const EmployeeReportController *>(screen);
        return open && open->report == report;
    });
    if (!shown)
        app->push(new EmployeeReportController(books, report));
}

bool StaffActionController::mayEdit() const {
    return books->can(u"employees.manage"_s);
}

CommandList StaffActionController::moreCommands() {
    QPointer<StaffActionController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const auto shownIdle = [self] {
        return self && !self->isBusy && !self->isEditing && self->saved.has_value();
    };
    const auto paper = [self, open] {
        return open->staffActionPaper(self && self->saved ? self->saved->id : QString());
    };
    // Copied so that the request for the empty sheet needs only the books and the kind, not a
    // living card.
    const Kind sheetKind = kind;
    CommandList list;
    if (kind == Kind::advance || kind == Kind::penalty || kind == Kind::leave) {
        list.append(servedPreviewCommand(
            this, {u"preview"_s, u"doc.text.magnifyingglass"_s, functionKey(8), noModifier, false}, shownIdle,
            paper));
        Command print{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
        print.isEnabled = shownIdle;
        print.run = [self, paper]() -> QCoro::Task<void> {
            return self ? self->print(pdfOf(paper), false) : noWork();
        };
        list.append(print);
    }
    Command importing{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    importing.isEnabled = [self] {
        return self && !self->isBusy && !self->isEditing && self->books->can(u"employees.manage"_s);
    };
    importing.run = [self]() -> QCoro::Task<void> { return self ? self->importActions() : noWork(); };
    list.append(importing);
    list.append(servedExportCommand(
        this, {u"emptySheet"_s, u"tablecells"_s},
        [self] { return self && !self->isBusy && self->books->can(u"employees.manage"_s); },
        [open, sheetKind] { return open->staffActionSheet(sheetKind); }));
    if (kind == Kind::advance) {
        Command instalments{.id = u"instalments"_s, .icon = u"calendar.badge.plus"_s};
        // Not while a save is on its way: its answer replaces the lines the form would write.
        instalments.isEnabled = [self] { return self && !self->isBusy && self->isEditing; };
        instalments.run = [self]() -> QCoro::Task<void> {
            if (self)
                self->askInstalments();
            return noWork();
        };
        list.append(instalments);
    }
    return list;
}

QCoro::Task<void> StaffActionController::importActions() {
    QPointer<StaffActionController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const Kind sent = kind;
    Send send = [open, sent](QByteArray file, bool checkOnly) {
        return open->importStaffActions(sent, std::move(file), checkOnly);
    };
    std::function<QCoro::Task<void>()> completed = [self] { return opened(self); };
    co_await importFile(std::move(send), std::move(completed));
}

auto StaffActionController::makeTwin() -> CardController * {
    // The twin starts from the stored action, so typed but unsaved changes are not handed over
    // here; with nothing stored it starts on a fresh draft.
    return new StaffActionController(books, kind, saved);
}

QCoro::Task<void> StaffActionController::loadFirst() {
    // A new record would replace what the card holds, so a rebuilt card, a stored action or an
    // edit in progress is left alone.
    if (isRebuilt || hasSaved() || isEditing)
        co_return;
    if (mayEdit())
        co_await newRecord();
    else
        refreshFields();
}

void StaffActionController::askInstalments() {
    // The amount still being typed is the one split.
    if (CardField *edited = editedField())
        commit(edited, false);
    if (presentsSheet(this))
        return;
    QPointer<StaffActionController> self(this);
    auto *form = new InstalmentsForm(this, kit::Day::fromIso(draft.date),
                                     [self](std::optional<InstalmentsForm::Plan> plan) {
                                         // The sheets are closed whether or not a plan came back;
                                         // without a plan the instalments stay as they were.
                                         dismissAllSheets(QPointer<QWidget>(self.data()));
                                         if (self && plan)
                                             self->splitInto(plan->months, plan->first);
                                     });
    form->open();
}

void StaffActionController::splitInto(int months, const kit::Day &first) {
    // The details are copied whole, so the other details survive, and the split replaces earlier
    // instalments instead of adding to them. Nothing here passes through a field's setter, so the
    // fields are refreshed and the card is marked changed by hand.
    S::StaffActionDetails details = draft.details.value_or(S::StaffActionDetails{});
    details.instalments = InstalmentsForm::split(draft.amount, months, first);
    draft.details = std::move(details);
    refreshFields();
    isChanged = true;
    if (onChange)
        onChange();
}

} // namespace ui
