/*
 * Edits one recall and its vehicles as a draft, and moves it between the server's views and the
 * card's fields. A view becomes a draft in draftFrom, the closures built in makePages read and
 * write that draft, and save sends a copy of it together with the view it started from. Vehicles
 * cross into the grid as rows of ten texts whose order is fixed by one table of members. Waits on
 * the server are coroutines, and the import path watches the card through a QPointer, since the
 * card may be closed meanwhile.
 */
#include "AccountingUI/workshop/RecallController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/workshop/Workshop.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;
using Member = std::optional<QString> S::RecallVehicle::*;

// The vehicle's text fields in column order, the odometer standing at `odometerColumn`.
const QList<Member> &vehicleTexts() {
    // The position in this list is the grid's column number, so it has to keep step with the
    // columns in makePages. The nullptr at index 8 holds the odometer's place, because that field
    // is a number and has no text member to point to.
    static const QList<Member> members = {
        &S::RecallVehicle::vin,          &S::RecallVehicle::modelName,  &S::RecallVehicle::modelCode,
        &S::RecallVehicle::customerName, &S::RecallVehicle::phone,      &S::RecallVehicle::status,
        &S::RecallVehicle::action,       &S::RecallVehicle::recallDate, nullptr,
        &S::RecallVehicle::jobCardNumber};
    return members;
}
constexpr int odometerColumn = 8;

// Keeps an empty cell apart from a text: vehicleRows shows none as an empty cell, and this turns
// it back into none.
std::optional<QString> orNone(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// A whole number with an optional sign, within 32 bits.
std::optional<qint32> wholeNumber(const QString &text) {
    bool read = false;
    const qint64 value = text.toLongLong(&read);
    // Reading into 64 bits first lets the range be checked before narrowing: 2147483648 reads well
    // but is refused here, while 2147483647 passes.
    if (!read || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    // Qt's number reading ignores spaces around the text, so the characters are checked as well:
    // "+12" gives 12, but " 12" is refused.
    const QString digits = text.startsWith(u'+') || text.startsWith(u'-') ? text.mid(1) : text;
    if (digits.isEmpty() ||
        !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return qint32(value);
}

// Gives the plain function the coroutine form that the rows editor's completion takes. An
// exception thrown by completedVehicle is kept in the task and comes out where the task is
// awaited.
QCoro::Task<QStringList> completing(QStringList row) {
    co_return RecallController::completedVehicle(std::move(row));
}

// The books are taken by value, so the coroutine itself keeps them alive until the server has
// answered, even if the card has been closed.
QCoro::Task<S::ImportResult> sendRecalls(std::shared_ptr<kit::CompanyBooks> books, QByteArray bytes,
                                         bool checkOnly) {
    const S::ImportResult result = co_await books->importRecall(std::move(bytes), checkOnly);
    co_return result;
}

QCoro::Task<void> afterImport(QPointer<RecallController> screen) {
    if (screen)
        co_await screen->showLast();
}

} // namespace

RecallController::RecallController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                   std::optional<S::RecallView> view, QWidget *parent)
    : CardController(openBooks, view, S::RecallInput{}, parent) {
    // The draft is set in the body because newDraft reads the books, which the base class has to
    // receive first. newDraft always returns a value, so taking its content is sound.
    draft = view ? draftFrom(*view) : *newDraft();
}

QList<QStringList> RecallController::vehicleRows(const QList<S::RecallVehicle> &vehicles) {
    QList<QStringList> rows;
    rows.reserve(vehicles.size());
    for (const S::RecallVehicle &vehicle : vehicles) {
        QStringList row;
        // The odometer's index is tested before the member pointer is used, since the entry there
        // is null and must not be followed.
        for (qsizetype i = 0; i < vehicleTexts().size(); ++i)
            row.append(i == odometerColumn
                           ? (vehicle.odometer ? QString::number(*vehicle.odometer) : QString())
                           : (vehicle.*vehicleTexts()[i]).value_or(QString()));
        rows.append(std::move(row));
    }
    return rows;
}

// The reverse of vehicleRows. A cell beyond the end of a short row reads as empty and so becomes
// none.
QList<S::RecallVehicle> RecallController::vehiclesOf(const QList<QStringList> &rows) {
    QList<S::RecallVehicle> vehicles;
    vehicles.reserve(rows.size());
    for (const QStringList &row : rows) {
        S::RecallVehicle vehicle;
        for (qsizetype i = 0; i < vehicleTexts().size(); ++i) {
            // A text that is not a whole number becomes none here without an error. Refusing such
            // a text, or a negative reading, is the work of completedVehicle, which runs on the
            // row as the editor's completion.
            if (i == odometerColumn)
                vehicle.odometer = wholeNumber(row.value(i));
            else
                vehicle.*vehicleTexts()[i] = orNone(row.value(i));
        }
        vehicles.append(std::move(vehicle));
    }
    return vehicles;
}

QStringList RecallController::completedVehicle(QStringList row) {
    // The VIN, model code, phone, odometer and job card number. Their digits are turned Latin
    // before the odometer is read, because wholeNumber takes only the characters 0 to 9.
    for (int column : {0, 2, 4, odometerColumn, 9})
        if (column < row.size())
            row[column] = kit::Digits::latin(row[column]);
    const QString odometer = row.value(odometerColumn);
    // An empty odometer is allowed and stays empty; 0 is accepted and -1 is refused.
    if (!odometer.isEmpty()) {
        const std::optional<qint32> reading = wholeNumber(odometer);
        if (!reading || *reading < 0)
            throw kit::ServerError(u"maintenance.amountInvalid"_s);
    }
    return row;
}

QString RecallController::screenTitle() const {
    return numberedTitle(u"map.4.48"_s, saved ? std::optional(saved->number) : std::nullopt);
}

std::optional<Place> RecallController::place() const {
    return documentPlace(u"recall"_s, saved ? std::optional(saved->id) : std::nullopt);
}

QList<CardPage> RecallController::makePages() {
    auto number = makeField(
        u"recall.number"_s, K::count,
        [this] { return draft.number ? std::optional(QString::number(*draft.number)) : std::nullopt; },
        [this](std::optional<QString> value) {
            // Text that does not read as an integer clears the number, as an emptied field does:
            // "12" sets 12, "12a" leaves none.
            bool read = false;
            const qint32 typed = value ? value->toInt(&read) : 0;
            draft.number = read ? std::optional(typed) : std::nullopt;
        });
    auto date = makeField(
        u"service.date"_s, K::day, [this] { return std::optional(draft.date); },
        [this](std::optional<QString> value) {
            // A recall always carries a day, so clearing the field leaves the former one in the
            // draft.
            if (value)
                draft.date = *value;
        });
    auto notes = optionalText(u"recall.notes"_s, K::text, &draft, &S::RecallInput::notes);
    // Ten columns in the order of vehicleTexts; moving one here alone would write its cells into
    // another member.
    QList<RowsEditor::Column> columns = {
        {u"workshop.vin"_s, K::code, 150},    {u"workshop.modelName"_s, K::text, 110},
        {u"recall.modelCode"_s, K::code, 90}, {u"workshop.name"_s, K::text, 150},
        {u"recall.phone"_s, K::code, 100},    {u"recall.status"_s, K::text, 85},
        {u"recall.action"_s, K::text, 85},    {u"recall.date"_s, K::day, 95},
        {u"job.odometer"_s, K::code, 90},     {u"recall.jobCardNumber"_s, K::code, 90}};
    auto vehicles = std::make_shared<RowsEditor>(
        u"recall.vehicles"_s, std::move(columns), [this] { return vehicleRows(draft.vehicles); },
        [this](QList<QStringList> rows) { draft.vehicles = vehiclesOf(rows); });
    vehicles->complete = completing;
    return {{{}, {{number, date}, {notes}}, {vehicles}}};
}

S::RecallInput RecallController::draftFrom(const S::RecallView &view) {
    // The values are placed by position, so their order has to follow the order in which
    // RecallInput declares its fields.
    return {view.date, view.vehicles, view.notes, view.number};
}

std::optional<S::RecallInput> RecallController::newDraft() {
    S::RecallInput fresh;
    // The day comes from the books' working day, not from the computer's clock.
    fresh.date = books->workingDay().iso();
    return fresh;
}

QCoro::Task<S::RecallView> RecallController::save() {
    // The draft and the saved view are copied before the wait, so the request does not depend on
    // the card's own fields. The view is none for a recall not saved yet.
    S::RecallInput input = draft;
    std::optional<S::RecallView> over = saved;
    S::RecallView stored = co_await books->save(std::move(input), std::move(over));
    co_return stored;
}

QCoro::Task<S::RecallView> RecallController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::RecallView found = co_await books->recall(maintenanceStep(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> RecallController::remove(S::RecallView view) {
    co_await books->deleteRecall(view.id);
}

QString RecallController::deleteQuestion() const {
    return t(u"recall.deleteQuestion");
}

QString RecallController::placeText(const std::optional<S::RecallView> &view) const {
    return view ? QString() : t(u"journal.status.new");
}

void RecallController::openList() {
    showMaintenanceReport(this, books, S::MaintenanceReport::recalls);
}

bool RecallController::mayEdit() const {
    return books->can(u"maintenance.manage"_s);
}

CommandList RecallController::moreCommands() {
    // The commands hold a QPointer instead of the bare card: once the card is gone they are
    // disabled, give an empty id or do no work.
    QPointer<RecallController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const auto shown = [self] { return self && !self->isBusy && !self->isEditing && self->saved; };
    const auto savedId = [self] { return self && self->saved ? self->saved->id : QString(); };
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    import.isEnabled = [self] {
        // Import needs no saved recall, unlike the other three commands. An open edit blocks it
        // only once something has been changed.
        return self && !self->isBusy && self->books->can(u"maintenance.manage"_s) &&
               !(self->isEditing && self->isChanged);
};
import.run = [self]()->QCoro::Task<void> { return self ? self->importRecalls() : noWork();
}; // namespace ui
return {recallPreview(this, held, savedId, shown), recallPrint(this, held, savedId, shown),
        recallExcel(this, held, savedId, shown), import};
}

QCoro::Task<void> RecallController::importRecalls() {
    QPointer<RecallController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    // One function serves both the checking run and the real import, told apart by checkOnly.
    Send send = [held](QByteArray bytes, bool checkOnly) {
        return sendRecalls(held, std::move(bytes), checkOnly);
    };
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> {
        return afterImport(self);
    };
    co_await importFile(std::move(send), std::move(completed));
}

QCoro::Task<void> RecallController::lastJob() {
    QPointer<RecallController> self(this);
    S::RecallView last = co_await books->recall(S::MaintenanceStep::last, std::nullopt);
    // The card may have been destroyed during the wait, so nothing of it is touched before this
    // test.
    if (!self)
        co_return;
    show(last);
    refreshFields();
}

QCoro::Task<void> RecallController::showLast() {
    // The job is a local of this coroutine and so lives until runBusy has finished with it.
    const std::function<QCoro::Task<void>()> job = [this] { return lastJob(); };
    co_await runBusy(job);
}

RecallController::CardController *RecallController::makeTwin() {
    // The twin is built from the saved view alone; changes still in the draft are not passed on
    // here.
    return new RecallController(books, saved);
}

} // namespace ui
