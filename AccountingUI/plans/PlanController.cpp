/*
 * Edits a customer's instalment plan or a loan, which share one draft type and one screen. The
 * card base drives the screen and calls back here for the pages, the draft and the requests to the
 * books. The fields made by makePages() read and write the draft directly, and the plan's lines
 * pass through rowsOf() and linesOf() as rows of text. schedule() asks the books to work out the
 * lines and puts them into the draft, where they stay unsaved until save() runs. The kind is fixed
 * at construction and decides the layout of fields and rows.
 */
#include "AccountingUI/plans/PlanController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/plans/PlanReportController.h"

#include <QApplication>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;
using Member = std::optional<QString> S::PaymentPlanInput::*;

QString orEmpty(const std::optional<QString> &text) {
    return text.value_or(QString());
}

// An emptied cell is stored as no value instead of an empty text; orEmpty() goes the other way for
// display.
std::optional<QString> orNone(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// An empty cell counts as zero, so half-filled rows can still be summed.
kit::Decimal amountOf(const QString &text) {
    return kit::Amount::api(text.isEmpty() ? u"0"_s : text);
}

S::PlanStep stepOf(CardBase::Direction direction) {
    switch (direction) {
    case CardBase::Direction::first:
        return S::PlanStep::first;
    case CardBase::Direction::previous:
        return S::PlanStep::previous;
    case CardBase::Direction::next:
        return S::PlanStep::next;
    // Last shares the return after the switch, which also gives the function a result on every
    // path.
    case CardBase::Direction::last:
        break;
    }
    return S::PlanStep::last;
}

// Group accounts are left out so that the account field offers just those that are not groups.
QList<S::AccountInfo> postable(const QList<S::AccountInfo> &accounts) {
    QList<S::AccountInfo> out;
    for (const S::AccountInfo &account : accounts)
        if (!account.isGroup)
            out.append(account);
    return out;
}

} // namespace

// With a view the draft is a copy of the saved plan; without one it is a new plan on the books'
// working day. The books pointer is copied into the base, not moved, because another argument of
// the same call reads it and the order of evaluation is not fixed.
PlanController::PlanController(std::shared_ptr<kit::CompanyBooks> openBooks, S::PlanKind planKind,
                               std::optional<S::PaymentPlanView> view, QWidget *parent)
    : CardController(openBooks, view, view ? kit::PlanDraft(*view) : kit::PlanDraft(openBooks->workingDay()),
                     parent),
      kind(planKind) {}

QString PlanController::screenTitle() const {
    const QString title = t(kind == S::PlanKind::customer ? u"plan.customer" : u"plan.loan");
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

// A plan that was never saved has no id to come back to, hence no place.
std::optional<Place> PlanController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = kind == S::PlanKind::customer ? u"customerPlan"_s : u"loanPlan"_s;
    where.id = saved->id;
    return where;
}

// The order of the cells is a contract with linesOf(), totalsOf() and the columns in makePages().
// A customer row is amount, due day, paid, left, paid on, notes; a loan row is day, amount, notes,
// paid, paid on.
QList<QStringList> PlanController::rowsOf(S::PlanKind kind, const QList<S::PlanLine> &lines) {
    QList<QStringList> rows;
    for (const S::PlanLine &line : lines) {
        if (kind == S::PlanKind::customer) {
            const QString paid = line.paid.value_or(u"0"_s);
            // What is left is worked out here and not stored: an instalment of 500 with 200 paid
            // shows 300, and one without a paid amount shows the full 500.
            const QString left = kit::Amount::api(amountOf(line.amount) - amountOf(paid));
            rows.append({line.amount, line.dueOn, paid, left, orEmpty(line.paidOn), orEmpty(line.notes)});
        } else {
            rows.append(
                {line.dueOn, line.amount, orEmpty(line.notes), orEmpty(line.paid), orEmpty(line.paidOn)});
        }
    }
    return rows;
}

// This is the reverse of rowsOf(). For a customer, cell 3 (what is left) is not read back, because
// it follows from the amount and what was paid.
QList<S::PlanLine> PlanController::linesOf(S::PlanKind kind, const QList<QStringList> &rows) {
    QList<S::PlanLine> lines;
    for (QStringList row : rows) {
        // A row may come with fewer cells than the kind has. Padding the copy to six keeps the
        // fixed indexes below, up to 5, within range.
        while (row.size() < 6)
            row.append(QString());
        S::PlanLine line;
        if (kind == S::PlanKind::customer) {
            line.dueOn = row[1];
            // The amount must hold a figure, so an empty cell becomes 0, while the optional texts
            // become no value.
            line.amount = row[0].isEmpty() ? u"0"_s : row[0];
            line.paid = row[2].isEmpty() ? u"0"_s : row[2];
            line.paidOn = orNone(row[4]);
            line.notes = orNone(row[5]);
        } else {
            line.dueOn = row[0];
            line.amount = row[1].isEmpty() ? u"0"_s : row[1];
            line.notes = orNone(row[2]);
            // What was paid on a loan line is not shown here but stays with the line.
            line.paid = orNone(row[3]);
            line.paidOn = orNone(row[4]);
        }
        lines.append(std::move(line));
    }
    return lines;
}

// The result has one entry for each column, blank where nothing is summed. A customer's plan sums
// amount, paid and left (0, 2 and 3), a loan just its amount (1). Two loan rows of 500 and 250 put
// 750 in entry 1 and leave the other four blank.
QStringList PlanController::totalsOf(S::PlanKind kind, const QList<QStringList> &rows) {
    const QList<int> summed = kind == S::PlanKind::customer ? QList<int>{0, 2, 3} : QList<int>{1};
    QStringList totals(kind == S::PlanKind::customer ? 6 : 5);
    for (int column : summed) {
        kit::Decimal sum = amountOf(QString());
        // A row too short to reach the column adds zero.
        for (const QStringList &row : rows)
            sum = sum + amountOf(column < row.size() ? row[column] : QString());
        totals[column] = kit::Amount::api(sum);
    }
    return totals;
}

// The getters and setters capture this and work on the live draft, so the fields must not outlive
// the controller. The labels are also what adjustFields() compares, so a renamed label must be
// changed there too.
QList<CardPage> PlanController::makePages() {
    const bool customer = kind == S::PlanKind::customer;
    const auto key = [customer](const QString &customerKey, const QString &loanKey) {
        return customer ? customerKey : loanKey;
    };
    const auto field = [](const QString &label, K fieldKind, CardField::Getter get, CardField::Setter set) {
        return std::make_shared<CardField>(label, std::move(fieldKind), std::move(get), std::move(set));
    };
    // A pointer to member lets one helper serve the optional texts of the plan, each read and
    // written in place.
    const auto planText = [this, field](const QString &label, K fieldKind, Member member) {
        return field(
            label, std::move(fieldKind), [this, member] { return draft.plan.*member; },
            [this, member](std::optional<QString> value) { draft.plan.*member = std::move(value); });
    };
    // A fixed field computes its text when asked and ignores whatever is set, so it cannot change
    // the draft.
    const auto fixed = [field](const QString &label, std::function<QString()> shown) {
        return field(
            label, K::fixed, [shown] { return std::optional(shown()); }, [](std::optional<QString>) {});
    };
    auto number = fixed(key(u"plan.number"_s, u"action.number"_s),
                        [this] { return saved ? QString::number(saved->number) : QString(); });
    auto date = field(
        key(u"plan.date"_s, u"action.date"_s), K::day, [this] { return std::optional(draft.plan.date); },
        [this](std::optional<QString> value) {
            if (value)
                draft.plan.date = *value; // an emptied date keeps the plan's day
        });
    // The draft keeps the account as a plain text in which empty means none chosen. That is
    // translated to no value for the field and back, and save() refuses the empty one.
    auto account = field(
        key(u"plan.customerName"_s, u"plan.accountName"_s), K::accountOf(postable(books->accounts())),
        [this] { return orNone(draft.plan.accountId); },
        [this](std::optional<QString> value) { draft.plan.accountId = value.value_or(QString()); });
    // Clearing the amount stores 0, as the plan holds it as a plain text and not an optional one.
    auto amount = field(
        key(u"plan.invoiceAmount"_s, u"plan.loanAmount"_s), K::amount,
        [this] { return std::optional(draft.plan.amount); },
        [this](std::optional<QString> value) { draft.plan.amount = value.value_or(u"0"_s); });
    auto notes = planText(u"plan.notes"_s, K::text, &S::PaymentPlanInput::notes);
    auto startsOn = field(
        u"plan.startsOn"_s, K::day, [this] { return draft.startsOn; },
        [this](std::optional<QString> value) { draft.startsOn = std::move(value); });
    auto count = field(
        key(u"plan.count"_s, u"action.months"_s), K::count, [this] { return draft.count; },
        [this](std::optional<QString> value) { draft.count = std::move(value); });

    // The columns must stand in the order of rowsOf(). The last two of a loan have width 0, yet
    // their cells are needed: linesOf() reads the paid amount and day back from them, and without
    // them an edit would lose both.
    QList<RowsEditor::Column> columns;
    if (customer)
        columns = {{u"plan.instalment"_s, K::amount, 110}, {u"plan.dueOn"_s, K::day, 105},
                   {u"plan.paid"_s, K::amount, 110},       {u"plan.left"_s, K::fixed, 110},
                   {u"plan.paidOn"_s, K::day, 105},        {u"plan.lineNotes"_s, K::text, 260}};
    else
        columns = {{u"action.date"_s, K::day, 110},
                   {u"action.value"_s, K::amount, 120},
                   {u"plan.notes"_s, K::text, 360},
                   {u"plan.paid"_s, K::fixed, 0},
                   {u"plan.paidOn"_s, K::fixed, 0}};
    // The kind is copied so that the totals function needs no access to the controller; the other
    // two still capture this for the draft.
    const S::PlanKind planKind = kind;
    auto lines = std::make_shared<RowsEditor>(
        u"plan.lines"_s, columns, [this, planKind] { return rowsOf(planKind, draft.lines()); },
        [this, planKind](QList<QStringList> rows) { draft.plan.lines = linesOf(planKind, rows); },
        [planKind](const QList<QStringList> &rows) { return totalsOf(planKind, rows); });

    // A loan ends here. The fields below belong to a customer's plan alone, among them the amount
    // of one instalment, so a loan can be scheduled by count only.
    if (!customer)
        return {{{}, {{number, date}, {account}, {}, {amount}, {startsOn, count}, {notes}}, {lines}}};

    auto mobile = planText(u"plan.mobile"_s, K::code, &S::PaymentPlanInput::mobile);
    auto down = planText(u"plan.downPayment"_s, K::amount, &S::PaymentPlanInput::downPayment);
    auto rest = fixed(u"plan.rest"_s, [this] { return kit::Amount::show(draft.rest()); });
    auto guarantee = planText(u"plan.guaranteeAmount"_s, K::amount, &S::PaymentPlanInput::guaranteeAmount);
    auto guaranteeNumber =
        planText(u"plan.guaranteeNumber"_s, K::code, &S::PaymentPlanInput::guaranteeNumber);
    auto guaranteeOn = planText(u"plan.guaranteeOn"_s, K::day, &S::PaymentPlanInput::guaranteeOn);
    auto guarantor = planText(u"plan.guarantorName"_s, K::text, &S::PaymentPlanInput::guarantorName);
    auto guarantorMobile =
        planText(u"plan.guarantorMobile"_s, K::code, &S::PaymentPlanInput::guarantorMobile);
    // The late figures come from the saved plan, not the draft. They stay blank on a new plan and
    // do not follow edits until it is saved.
    auto lateAmount = fixed(u"plan.lateAmount"_s, [this] {
        return saved ? kit::Amount::show(kit::Amount::api(saved->lateAmount)) : QString();
    });
    auto lateCount =
        fixed(u"plan.lateCount"_s, [this] { return saved ? QString::number(saved->lateCount) : QString(); });
    // Shown, not typed, yet figures as the amounts beside them.
    for (const FieldRef &figure : {rest, lateAmount, lateCount})
        figure->alignAsFigure();
    // The part is the amount of one instalment, the alternative to the count beside it. It is a
    // request to schedule() and does not itself change the lines.
    auto part = field(
        u"plan.instalment"_s, K::amount, [this] { return draft.part; },
        [this](std::optional<QString> value) { draft.part = std::move(value); });
    return {{{},
             {{date, number},
              {account, mobile},
              {amount, down, rest},
              {guarantee, guaranteeNumber, guaranteeOn},
              {notes},
              {guarantor, guarantorMobile},
              {lateAmount, lateCount, startsOn},
              {count, part}},
             {lines}}};
}

kit::PlanDraft PlanController::draftFrom(const S::PaymentPlanView &view) {
    return kit::PlanDraft(view);
}

std::optional<kit::PlanDraft> PlanController::newDraft() {
    return kit::PlanDraft(books->workingDay());
}

// The account is checked before anything is sent. The input and the saved plan are copied into
// locals, so later changes to the draft during the wait do not alter this request. An empty saved
// plan means that a new one is stored.
QCoro::Task<S::PaymentPlanView> PlanController::save() {
    if (draft.plan.accountId.isEmpty())
        throw kit::ServerError(u"client.chooseAccount"_s);
    S::PaymentPlanInput input = draft.plan;
    std::optional<S::PaymentPlanView> over = saved;
    S::PaymentPlanView stored = co_await books->save(std::move(input), kind, std::move(over));
    co_return stored;
}

// Without a saved plan there is no starting point, and the books get the step alone.
QCoro::Task<S::PaymentPlanView> PlanController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::PaymentPlanView found = co_await books->paymentPlan(kind, stepOf(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> PlanController::remove(S::PaymentPlanView view) {
    co_await books->deletePaymentPlan(view.id);
}

QString PlanController::deleteQuestion() const {
    return t(u"plan.deleteQuestion");
}

// A saved plan gives an empty text; only one not yet stored is marked, as new.
QString PlanController::placeText(const std::optional<S::PaymentPlanView> &view) const {
    return view ? QString() : t(u"journal.status.new");
}

// The report that matches the plan's kind serves as its list. An open one is brought forward, and
// a new one is pushed just when none was found.
void PlanController::openList() {
    if (!app || !app->openBooks())
        return;
    const S::PlanReport report =
        kind == S::PlanKind::customer ? S::PlanReport::customers : S::PlanReport::loans;
    // The cast gives null for screens of other types, so they are passed over. The report must
    // match too, as a loans report is the same type as a customers' one.
    if (app->bringForward([report](const ScreenController *screen) {
            const auto *plans = qobject_cast<const PlanReportController *>(screen);
            return plans && plans->report == report;
        }))
        return;
    app->push(new PlanReportController(books, report, kit::PlanReportOptions()));
}

bool PlanController::mayEdit() const {
    return books->can(u"instalments.manage"_s);
}

// The commands hold a guarded pointer because they may be called after the controller is gone;
// each then does nothing or reports itself disabled. Scheduling needs editing on, while preview
// and print need it off and a saved plan, since they work from the id of the stored plan and would
// not show unsaved changes.
CommandList PlanController::moreCommands() {
    QPointer<PlanController> self(this);
    Command scheduling{.id = u"schedule"_s, .icon = u"calendar.badge.plus"_s};
    scheduling.isEnabled = [self] { return self && !self->isBusy && self->isEditing; };
    scheduling.run = [self]() -> QCoro::Task<void> { return self ? self->schedule() : noWork(); };
    const auto printable = [self] { return self && !self->isBusy && !self->isEditing && self->saved; };
    const auto savedId = [self] { return self && self->saved ? self->saved->id : QString(); };
    return {scheduling, planPreview(this, books, savedId, printable),
            planPrint(this, books, savedId, printable)};
}

// The twin starts from the saved plan, so unsaved edits stay behind in this screen.
PlanController::CardController *PlanController::makeTwin() {
    return new PlanController(books, kind, saved);
}

// The field just set wins: typing a count of 12 drops an instalment amount of 500, and the
// reverse. Emptying a field drops nothing, because the test asks for a value. The count has two
// labels, one for each kind of plan.
void PlanController::adjustFields(CardField &field) {
    // A schedule is asked for by count or by instalment amount, never both.
    if ((field.label == u"plan.count" || field.label == u"action.months") && draft.count)
        draft.part.reset();
    if (field.label == u"plan.instalment" && draft.part)
        draft.count.reset();
}

QCoro::Task<void> PlanController::schedule() {
    // The cell still being typed in is committed first, so that its value is in the draft when the
    // start day, count and amount are read below. If it is refused, scheduling stops.
    if (CardField *edited = editedField(); edited && !commit(edited, false))
        co_return;
    if (!isEditing || isBusy)
        co_return;
    const std::optional<kit::Day> from = draft.startsOn ? kit::Day::fromIso(*draft.startsOn) : std::nullopt;
    // Scheduling needs a start day that reads and either a count or an instalment amount.
    // Otherwise the error is shown and nothing changes.
    if (!from || (!draft.count && !draft.part)) {
        ScreenController::show(std::make_exception_ptr(kit::ServerError(u"plan.scheduleInvalid"_s)));
        QApplication::beep();
        co_return;
    }
    QPointer<PlanController> self(this);
    // Existing lines would be replaced, so the user is asked first; a plan without lines goes
    // straight on. The controller may be gone by the time the answer comes, so self is checked
    // before the draft is touched again.
    if (!draft.lines().isEmpty()) {
        const bool replace =
            co_await confirmDestructive(this, t(u"plan.replaceQuestion"), t(u"action.schedule"));
        if (!replace || !self)
            co_return;
    }
    std::optional<qint64> count;
    std::optional<QString> amount;
    // At most one of the two is filled, and the count has precedence.
    if (draft.count) {
        bool whole = false;
        const qint64 read = draft.count->toLongLong(&whole);
        if (whole)
            count = read;
    } else {
        amount = draft.part;
    }
    // The remaining amount is read here, before the job starts. The lambda is not a coroutine
    // itself: it hands its values to scheduleJob() as parameters, which live in that coroutine's
    // own frame and do not depend on the captures.
    std::function<QCoro::Task<void>()> job = [this, total = draft.rest(), day = *from, count, amount] {
        return scheduleJob(total, day, count, amount);
    };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> PlanController::scheduleJob(kit::Decimal total, kit::Day from, std::optional<qint64> count,
                                              std::optional<QString> amount) {
    QPointer<PlanController> self(this);
    QList<S::PlanLine> lines =
        co_await books->schedule(std::move(total), std::move(from), count, std::move(amount));
    // The screen may have closed during the request, and then the lines are dropped without
    // touching a member.
    if (!self)
        co_return;
    // The lines go into the draft before the fields are refreshed, as the fields read from it. The
    // plan is then marked changed before onChange is called, so a listener already sees the new
    // state. Nothing is stored in the books until save().
    draft.use(std::move(lines));
    refreshFields();
    isChanged = true;
    if (onChange)
        onChange();
}

} // namespace ui
