/*
 * Shows one employee's card for viewing and editing, steps through the employees in the order of
 * the books' cached list, and opens the card's log and custody paper. The static opener fetches
 * the sections and the employee before it builds the controller, so the first load only fills the
 * header. What the server last gave is in saved and the edits are in draft; title, place, header
 * and commands all read saved, which is empty when no employee is shown. Requests run in free
 * coroutines that take their arguments by value, so each holds its own copy of the books pointer
 * and the data while it waits.
 */
#include "AccountingUI/hr/EmployeeController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/Started.h"
#include "AccountingUI/hr/EmployeeReportController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// An empty id ends in the same notFound error type as a server answer would, so a step past either
// end of the list reaches the caller as a thrown error and sends no request.
QCoro::Task<S::EmployeeView> employeeAt(std::shared_ptr<kit::CompanyBooks> books, std::optional<QString> id) {
    if (!id)
        throw kit::ServerError(u"notFound"_s);
    S::EmployeeView view = co_await books->employee(*id);
    co_return view;
}

// The draft gives the card to send, and over is the employee as last read, which goes along with
// it. Both are copies, so changes made on the card during the await don't alter this request.
QCoro::Task<S::EmployeeView> saving(std::shared_ptr<kit::CompanyBooks> books, kit::EmployeeDraft draft,
                                    std::optional<S::EmployeeView> over) {
    if (!over)
        throw kit::ServerError(u"notFound"_s); // the card edits only a shown employee
    S::EmployeeView stored = co_await books->save(draft.cardToSend(), *over);
    co_return stored;
}

QCoro::Task<QByteArray> custodyPaper(std::shared_ptr<kit::CompanyBooks> books, QString accountId) {
    const kit::TypedFile file = co_await books->custodyPaper(std::move(accountId));
    co_return pdfBytes(file);
}

QLabel *headerLabel(const QString &text, bool value) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (value) {
        QFont font = label->font();
        // Scaled from the label's own size, so it follows the application font: 13 points become
        // 15.
        font.setPointSizeF(font.pointSizeF() * 15 / 13); // a size up from the fields' text
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    } else {
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    return label;
}

} // namespace

// shown is copied into the base, not moved, because the draft argument beside it reads shown too
// and arguments have no fixed order of evaluation.
EmployeeController::EmployeeController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                       QList<S::SectionView> sectionList,
                                       std::optional<S::EmployeeView> shown, QWidget *parent)
    : CardController(std::move(openBooks), shown, shown ? kit::EmployeeDraft(*shown) : kit::EmployeeDraft(),
                     parent),
      sections(std::move(sectionList)), number(headerLabel({}, true)), name(headerLabel({}, true)) {
    ownUnplaced(this, {number, name}); // the header lays them out once the card shows
}

QCoro::Task<ScreenController *> EmployeeController::opened(std::shared_ptr<kit::CompanyBooks> books,
                                                           std::optional<QString> accountId) {
    // The employee needs nothing the sections bring: both asked at once.
    Started<QList<S::SectionView>> sectionsRead = books->employeeSections();
    Started<S::EmployeeView> shownRead;
    if (accountId)
        shownRead = books->employee(*accountId);
    // Awaiting the sections first costs no extra time, as the employee's request is already under
    // way.
    QList<S::SectionView> sections = co_await sectionsRead.answer();
    std::optional<S::EmployeeView> shown;
    if (accountId) {
        S::EmployeeView view = co_await shownRead.answer();
        shown = std::move(view);
    }
    co_return new EmployeeController(books, std::move(sections), std::move(shown));
}

QString EmployeeController::screenTitle() const {
    QString title = t(u"map.8.01");
    if (saved)
        title += u' ' + saved->code + u' ' + t.name(saved->nameAr, saved->nameEn);
    return title;
}

std::optional<Place> EmployeeController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"employee"_s;
    where.id = saved->accountId;
    return where;
}

bool EmployeeController::mayEdit() const {
    return books->can(u"employees.manage"_s);
}

kit::EmployeeDraft EmployeeController::draftFrom(const S::EmployeeView &view) {
    return kit::EmployeeDraft(view);
}

QCoro::Task<S::EmployeeView> EmployeeController::save() {
    return saving(books, draft, saved);
}

// An employee without a card id has no stored card yet, so the card counts as changed even when
// nothing was typed. The base's comparison runs only once there is a stored card.
bool EmployeeController::differsFromSaved() {
    return !saved || !saved->cardId || CardController::differsFromSaved();
}

// Gives the index to go to, or nothing when the step leaves the list. With 5 employees and current
// 4, next gives 5, which is out of range, so nothing.
std::optional<qsizetype> EmployeeController::stepTarget(qsizetype count, std::optional<qsizetype> current,
                                                        Direction direction) {
    qsizetype target = 0;
    switch (direction) {
    case Direction::first:
        target = 0;
        break;
    case Direction::previous:
        // With no current employee, previous goes to the last one (index 4 of 5), while next gets
        // count + 1 and so leads nowhere. In an empty list previous gives -1, which the check
        // below turns away.
        target = current ? *current - 1 : count - 1;
        break;
    case Direction::next:
        target = current ? *current + 1 : count + 1;
        break;
    case Direction::last:
        target = count - 1;
        break;
    }
    if (count == 0 || target < 0 || target >= count)
        return std::nullopt;
    return target;
}

QCoro::Task<S::EmployeeView> EmployeeController::neighbour(Direction direction) {
    // The chart's own order, from the books' cache: no request before the one for the employee.
    const QList<S::AccountInfo> employees = books->employees();
    // Stays empty when no employee is shown or the shown one is not in the cached list; stepTarget
    // then treats the step as one from outside the list.
    std::optional<qsizetype> current;
    for (qsizetype at = 0; saved && at < employees.size(); ++at)
        if (employees[at].id == saved->accountId) {
            current = at;
            break;
        }
    const std::optional<qsizetype> target = stepTarget(employees.size(), current, direction);
    return employeeAt(books, target ? std::optional(employees[*target].id) : std::nullopt);
}

// Only a report of the personal kind counts as already open; the cast gives null for other
// screens, and other kinds of employee report don't match.
void EmployeeController::openList() {
    if (!app)
        return;
    const std::shared_ptr<kit::CompanyBooks> open = app->openBooks();
    if (!open)
        return;
    // The personal report this tab already holds comes forward; another tab's stays where it is.
    const bool shown = app->bringForward([](const ScreenController *screen) {
        const auto *report = qobject_cast<const EmployeeReportController *>(screen);
        return report && report->report == S::EmployeeReport::personal;
    });
    if (!shown)
        app->push(new EmployeeReportController(open, S::EmployeeReport::personal));
}

CommandList EmployeeController::moreCommands() {
    // The commands may outlive the controller, so the lambdas hold a guarded pointer and test it
    // before each use.
    QPointer<EmployeeController> self(this);
    Command custody{.id = u"printCustody"_s, .icon = u"printer"_s, .key = functionKey(9), .inToolbar = false};
    custody.isEnabled = [self] {
        return self && !self->isBusy && !self->isEditing && self->saved && self->saved->card.custody &&
               !self->saved->card.custody->isEmpty();
    };
    custody.run = [self]() -> QCoro::Task<void> { return self ? self->printCustody() : noWork(); };
    Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false};
    // Unlike the custody paper, the log stays available while the card is being edited or busy; it
    // needs a stored card and the right to view the log.
    history.isEnabled = [self] {
        return self && self->saved && self->saved->cardId && self->books->can(u"audit.view"_s);
    };
    history.run = [self]() -> QCoro::Task<void> {
        // Checked again at the run, since the shown employee may have changed after the command
        // was last found enabled, and the card id is dereferenced below.
        if (self && self->app && self->saved && self->saved->cardId)
            openLog(self,
                    kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, *self->saved->cardId, false),
                    self->screenTitle());
        return noWork();
    };
    return {custody, history};
}

QCoro::Task<void> EmployeeController::printCustody() {
    if (!saved)
        co_return;
    // The lambda captures these copies and not the controller, so making the paper depends neither
    // on its lifetime nor on which employee it shows by then.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const QString accountId = saved->accountId;
    // Built apart from the await: g++ 12 frees a capturing lambda twice when both share one expression.
    Produce paper = [open, accountId] { return custodyPaper(open, accountId); };
    co_await print(std::move(paper), false);
}

// The twin starts from the saved employee, so its draft is built anew and edits not yet saved are
// not handed over here.
auto EmployeeController::makeTwin() -> CardController * {
    return new EmployeeController(books, sections, saved);
}

QList<QWidget *> EmployeeController::extraViews() {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(headerLabel(t(u"employee.number"), false));
    // Adding the label to the layout makes the row its parent, so from here number and name live
    // and die with the row.
    layout->addWidget(number);
    layout->addWidget(headerLabel(t(u"employee.name"), false));
    layout->addWidget(name);
    layout->addStretch(1);
    return {row};
}

// With no employee shown the number is blank and the name holds the "none" text, so nothing of an
// earlier employee stays in the header.
void EmployeeController::refreshFields() {
    number->setText(saved ? saved->code : QString());
    name->setText(saved ? t.name(saved->nameAr, saved->nameEn) : t(u"employee.none"));
    CardBase::refreshFields();
}

// Nothing is left to fetch, as opened() brought the sections and the employee; the co_return alone
// makes this a coroutine that finishes without waiting.
QCoro::Task<void> EmployeeController::loadFirst() {
    refreshFields();
    co_return;
}

} // namespace ui
