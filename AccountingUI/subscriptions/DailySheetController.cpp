/*
 * Edits one day's sheet as a card with a date and a grid of rides. A ride has two shapes: rideRows
 * turns the draft into rows of text cells with the account ids at the end, completeRide turns a
 * confirmed row's typed codes into ids, and ridesOf turns rows back into the draft. All three read
 * a RideAccounts index, which makePages builds anew. Word suggestions come from a cache that is
 * filled on first use and dropped after a save. Printing works from the saved record and not from
 * the draft.
 */
#include "AccountingUI/subscriptions/DailySheetController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Folding.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/people/Subscriptions.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/subscriptions/Riding.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;
using Column = DailySheetController::Column;

QString orEmpty(const std::optional<QString> &text) {
    return text.value_or(QString());
}

std::optional<QString> orNone(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Wraps a list already at hand in a task, because the editor's find functions must return one.
QCoro::Task<QList<Choice>> ready(QList<Choice> choices) {
    co_return choices;
}

// The row and the index live in the coroutine frame. As this is a coroutine, a refusal thrown by
// completeRide is kept in the task and reaches whoever awaits it.
QCoro::Task<QStringList> completed(QStringList row, std::shared_ptr<const RideAccounts> accounts) {
    co_return DailySheetController::completeRide(std::move(row), *accounts);
}

// The account a row's code cell names: the id it carries while the code is the one that id shows (so an
// account the list lacks, shown with an empty code, stays), else the typed code resolved.
std::optional<QString> keptOrResolved(const QString &code, const QString &id, const RideAccounts &accounts,
                                      bool required) {
    // This test must come before the one for an empty code, or a rider missing from the list would
    // be refused as not given. For example, an id whose account has code 101 is kept while the
    // cell says 101, without any search, even if that account is inactive. Once the cell says 102
    // or is cleared, the old id no longer counts.
    if (!id.isEmpty() && accounts.cells(id).value(0) == code)
        return id;
    if (code.isEmpty()) {
        if (required)
            throw kit::ServerError(u"subscription.riderRequired"_s);
        return std::nullopt;
    }
    const std::optional<S::AccountInfo> found = accounts.resolve(code);
    return found ? std::optional(found->id) : std::nullopt;
}

} // namespace

// The member accounts is declared before search, so it is already filled when search is built from
// it. The hashes store positions in that list, which stay right because the list is const.
RideAccounts::RideAccounts(QList<S::AccountInfo> listed)
    : accounts(std::move(listed)), search(accounts, false) {
    // The first account of a code or id wins, as a walk through the list would find it.
    for (qsizetype i = accounts.size() - 1; i >= 0; --i) {
        // Inserting an existing key replaces its value, so the backward walk leaves the lowest
        // position. With code 12 at positions 3 and 8, codes ends at 3; if the account at 3 is
        // inactive, activeCodes holds 8.
        ids.insert(accounts[i].id, i);
        codes.insert(accounts[i].code, i);
        if (accounts[i].isActive)
            activeCodes.insert(accounts[i].code, i);
    }
}

// The pointer leads into this object's own list and must not be kept longer than the object. An
// unknown id gives null.
const S::AccountInfo *RideAccounts::byId(const QString &id) const {
    const auto it = ids.constFind(id);
    return it == ids.cend() ? nullptr : &accounts[*it];
}

// Compares the code exactly as given and also finds inactive accounts, unlike resolve.
std::optional<QString> RideAccounts::idOf(const QString &code) const {
    const auto it = codes.constFind(code);
    return it == codes.cend() ? std::nullopt : std::optional(accounts[*it].id);
}

// There are two cells in either case, which lets rideRows and completeRide index them without a
// check.
QStringList RideAccounts::cells(const std::optional<QString> &id) const {
    const S::AccountInfo *account = id ? byId(*id) : nullptr;
    if (!account)
        return {QString(), QString()};
    return {account->code, kit::Texts::shared().name(account->nameAr, account->nameEn)};
}

std::optional<S::AccountInfo> RideAccounts::resolve(const QString &typed) const {
    const QString text = kit::preparedSearchText(typed);
    if (text.isEmpty())
        return std::nullopt;
    // An exact code goes before the search, so typing 10 names account 10 even if a search would
    // also find 101.
    if (const auto it = activeCodes.constFind(text); it != activeCodes.cend())
        return accounts[*it];
    // Two results are enough to tell a single match from an ambiguous one. No match and several
    // matches both throw, each with its own message.
    const QList<S::AccountInfo> found = search.find(text, 2);
    if (found.isEmpty())
        throw kit::ServerError(search.refusal(text));
    if (found.size() > 1)
        throw kit::ServerError(u"client.chooseAccount"_s);
    return found.first();
}

// The books are copied into the base and not moved, because newInput and the account index still
// read openBooks here.
DailySheetController::DailySheetController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                           std::optional<S::DailySheetView> view, QWidget *parent)
    : CardController(openBooks, view, view ? kit::input(*view) : newInput(*openBooks), parent),
      accounts(std::make_shared<RideAccounts>(riderAccounts(*openBooks))) {}

S::DailySheetInput DailySheetController::newInput(const kit::CompanyBooks &books) {
    S::DailySheetInput input;
    input.date = books.workingDay().iso();
    input.rides = QList<S::DailyRideInput>();
    return input;
}

// Each row has nine cells in the order of Column. A ride without a coach has empty cells at 3, 4
// and 8. A rider who is not listed has an empty code and name, but the id still stands at 7.
QList<QStringList> DailySheetController::rideRows(const QList<S::DailyRideInput> &rides,
                                                  const RideAccounts &accounts) {
    QList<QStringList> rows;
    rows.reserve(rides.size());
    for (const S::DailyRideInput &ride : rides) {
        const QStringList rider = accounts.cells(ride.accountId);
        const QStringList coach = accounts.cells(ride.coachId);
        rows.append({rider[0], rider[1], orEmpty(ride.horse), coach[0], coach[1], orEmpty(ride.hour),
                     orEmpty(ride.arena), ride.accountId, orEmpty(ride.coachId)});
    }
    return rows;
}

// Missing cells at the end of a row read as empty text. Nothing is refused here: a rider code that
// names no account gives an empty account id, and such a coach code gives no coach.
QList<S::DailyRideInput> DailySheetController::ridesOf(const QList<QStringList> &rows,
                                                       const RideAccounts &accounts) {
    QList<S::DailyRideInput> rides;
    rides.reserve(rows.size());
    for (const QStringList &row : rows) {
        // Only a code without the account id the row came with is looked up again.
        const QString riderId = row.value(Column::riderId);
        const QString coachId = row.value(Column::coachId);
        S::DailyRideInput ride;
        ride.accountId =
            !riderId.isEmpty() ? riderId : accounts.idOf(row.value(Column::riderCode)).value_or(QString());
        ride.horse = orNone(row.value(Column::horse));
        ride.coachId =
            !coachId.isEmpty() ? std::optional(coachId) : accounts.idOf(row.value(Column::coachCode));
        ride.hour = orNone(row.value(Column::hour));
        ride.arena = orNone(row.value(Column::arena));
        rides.append(std::move(ride));
    }
    return rides;
}

QStringList DailySheetController::completeRide(QStringList row, const RideAccounts &accounts) {
    // Pads a short row to nine cells so that the indexing below stays in range; a row of seven
    // gets two empty ids.
    while (row.size() <= Column::coachId)
        row.append(QString());
    const std::optional<QString> rider =
        keptOrResolved(row[Column::riderCode], row[Column::riderId], accounts, true);
    // Still reachable: a code that is not empty but leaves no text to search for comes back from
    // resolve as none.
    if (!rider)
        throw kit::ServerError(u"subscription.riderRequired"_s);
    const std::optional<QString> coach =
        keptOrResolved(row[Column::coachCode], row[Column::coachId], accounts, false);
    // Code and name are written again from the id, so they agree with the account whatever the
    // cells held before.
    const QStringList riderCells = accounts.cells(rider);
    const QStringList coachCells = accounts.cells(coach);
    return {riderCells[0],      riderCells[1], row[Column::horse],
            coachCells[0],      coachCells[1], row[Column::hour],
            row[Column::arena], *rider,        coach.value_or(QString())};
}

QString DailySheetController::screenTitle() const {
    const QString title = t(u"map.2.32");
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

std::optional<Place> DailySheetController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"dailySheet"_s;
    where.id = saved->id;
    return where;
}

QList<CardPage> DailySheetController::makePages() {
    // Must run before the rides editor is made, because its complete function copies this pointer.
    accounts = std::make_shared<RideAccounts>(riderAccounts(*books));
    auto date = std::make_shared<CardField>(
        u"daily.date"_s, K::day, [this] { return std::optional(draft.date); },
        [this](std::optional<QString> value) {
            // The draft's date is not optional, so a cleared field leaves the earlier day in
            // place.
            if (value)
                draft.date = *value;
        });
    QPointer<DailySheetController> self(this);
    const auto accountFind = [self](QString typed) {
        return ready(self ? self->findAccounts(typed) : QList<Choice>());
    };
    // Makes the find function for horses or for arenas. The inner lambda only returns a task;
    // written as a coroutine, it would read its captures from the lambda object after a wait, when
    // that object may be gone.
    const auto wordFind = [self](bool horses) {
        return [self, horses](QString typed) -> QCoro::Task<QList<Choice>> {
            return self ? self->findWords(std::move(typed), horses) : ready({});
        };
    };
    // The order must match Column, since the rows are read by its positions. A new column also
    // needs a place in the enum, in rideRows and in completeRide.
    QList<RowsEditor::Column> columns = {{u"daily.riderCode"_s, K::code, 90, false, accountFind},
                                         {u"daily.rider"_s, K::text, 190, true},
                                         {u"daily.horse"_s, K::text, 120, false, wordFind(true)},
                                         {u"daily.coachCode"_s, K::code, 90, false, accountFind},
                                         {u"daily.coach"_s, K::text, 150, true},
                                         {u"daily.hour"_s, K::text, 70},
                                         {u"daily.arena"_s, K::text, 110, false, wordFind(false)},
                                         {u"daily.rider"_s, K::fixed, 0},
                                         {u"daily.coach"_s, K::fixed, 0}};
    auto rides = std::make_shared<RowsEditor>(
        u"daily.rides"_s, std::move(columns),
        [this] { return rideRows(draft.rides.value_or(QList<S::DailyRideInput>()), *accounts); },
        [this](QList<QStringList> rows) { draft.rides = ridesOf(rows, *accounts); });
    // Holds the index itself and not the controller, so confirming a row does not depend on the
    // card being alive.
    rides->complete = [held = accounts](QStringList row) { return completed(std::move(row), held); };
    rides->onRead = [self](int row) {
        // The task is not awaited; QCoro starts a coroutine at once, so the printing runs anyway.
        if (self)
            self->printRide(row);
    };
    // Whether a ride can be printed depends on the selected row, so a new selection is reported as
    // a change.
    rides->grid.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
    return {{{}, {{date}}, {rides}}};
}

S::DailySheetInput DailySheetController::draftFrom(const S::DailySheetView &view) {
    return kit::input(view);
}

std::optional<S::DailySheetInput> DailySheetController::newDraft() {
    return newInput(*books);
}

QCoro::Task<S::DailySheetView> DailySheetController::save() {
    QPointer<DailySheetController> self(this);
    // Draft and saved record are copied before the wait, so later changes to the card do not reach
    // this save. After it the controller may be gone, yet the stored sheet is still returned. If
    // the save throws, the cached words stay.
    S::DailySheetInput input = draft;
    std::optional<S::DailySheetView> over = saved;
    S::DailySheetView stored = co_await books->save(std::move(input), std::move(over));
    if (self)
        self->words.reset(); // the saved sheet's new horses and arenas are offered next time
    co_return stored;
}

QCoro::Task<S::DailySheetView> DailySheetController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::DailySheetView found = co_await books->dailySheet(subscriptionStep(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> DailySheetController::remove(S::DailySheetView view) {
    co_await books->deleteDailySheet(view.id);
}

QString DailySheetController::deleteQuestion() const {
    return t(u"subscription.deleteQuestion");
}

QString DailySheetController::placeText(const std::optional<S::DailySheetView> &view) const {
    return view ? QString() : t(u"journal.status.new");
}

void DailySheetController::openList() {
    showSubscriptionReport(this, books, S::SubscriptionReport::dailySheets);
}

bool DailySheetController::mayEdit() const {
    return books->can(u"subscriptions.manage"_s);
}

std::optional<int> DailySheetController::selectedRide() const {
    // The pages can still be empty when a command asks. The rides editor is the first and only
    // editor that makePages puts on the page.
    if (pages.isEmpty() || pages.first().editors.isEmpty())
        return std::nullopt;
    const RowsEditor &editor = *pages.first().editors.first();
    const int row = editor.grid.selectedRow();
    if (row < 0 || row >= editor.grid.rows.size())
        return std::nullopt;
    return row;
}

CommandList DailySheetController::moreCommands() {
    QPointer<DailySheetController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The printed papers are fetched by the saved id, so the commands need a stored sheet that is
    // not being edited.
    const auto shownIdle = [self] { return self && !self->isBusy && !self->isEditing && self->saved; };
    const auto savedId = [self] { return self && self->saved ? self->saved->id : QString(); };
    Command ride{.id = u"printRide"_s, .icon = u"ticket"_s};
    ride.isEnabled = [self, shownIdle] { return shownIdle() && self->selectedRide(); };
    ride.run = [self]() -> QCoro::Task<void> {
        // The selection is read again when the command runs, since it may have changed since the
        // command was enabled.
        const std::optional<int> row = self ? self->selectedRide() : std::nullopt;
        return row ? self->printRide(*row) : noWork();
    };
    return {dailySheetPreview(this, open, savedId, shownIdle),
            dailySheetPrint(this, open, savedId, shownIdle), ride};
}

// The twin starts from the saved record, so unsaved changes in this card's draft do not go with
// it.
DailySheetController::CardController *DailySheetController::makeTwin() {
    return new DailySheetController(books, saved);
}

QList<Choice> DailySheetController::findAccounts(const QString &typed) const {
    QList<Choice> choices;
    for (const S::AccountInfo &account : accounts->search.find(typed, 8))
        choices.append(
            {account.id, account.code, kit::Texts::shared().name(account.nameAr, account.nameEn), {}});
    return choices;
}

QCoro::Task<QList<Choice>> DailySheetController::findWords(QString typed, bool horses) {
    QPointer<DailySheetController> self(this);
    if (!words) {
        S::DailyWords fetched = co_await books->dailyWords();
        // The controller may have been destroyed during the wait, and words is its member, so this
        // test must come before the assignment.
        if (!self)
            co_return QList<Choice>();
        words = std::move(fetched);
    }
    // Both sides are normalized the same way before they are compared. If nothing is left of the
    // typed text, every word contains it and the whole list is offered.
    const QString wanted = kit::normalizedForSearch(typed);
    QList<Choice> choices;
    for (const QString &word : horses ? words->horses : words->arenas)
        if (kit::normalizedForSearch(word).contains(wanted))
            choices.append({word, word, {}, {}});
    co_return choices;
}

QCoro::Task<void> DailySheetController::printRide(int row) {
    // The row is checked against the saved rides, not the grid, so a ride that was added but not
    // yet saved prints nothing.
    if (!saved || row < 0 || row >= saved->rides.size() || isBusy)
        co_return;
    // The function below runs after this point, so it takes copies and does not reach back into
    // the controller.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const QString id = saved->id;
    const qint64 line = row + 1;
    TypedFileFunction ride = [open, id, line] { return open->dailySheetPage(id, line); };
    Produce paper = pdfOf(std::move(ride));
    co_await print(std::move(paper), false);
}

} // namespace ui
