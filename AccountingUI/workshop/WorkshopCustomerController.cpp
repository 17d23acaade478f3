/*
 * Supplies what the generic card needs to edit one workshop customer, working on two values held
 * by the base class: `saved`, the stored record or none, and `draft`, the input being edited. The
 * fields built in makePages read and write `draft` in place, and save hands a copy of it to the
 * books together with `saved`. Title, number, place and stepping go by `saved` alone, so edits not
 * yet saved don't show in them. Loading, saving and deleting are coroutines that wait on `books`.
 */
#include "AccountingUI/workshop/WorkshopCustomerController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/works/WorkshopCustomers.h"
#include "AccountingUI/workshop/Workshop.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;
using Member = std::optional<QString> S::WorkshopCustomerInput::*;

// Turns an empty cell into none, so a cleared cell and one never filled are stored alike.
std::optional<QString> orNone(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

// `view` is copied into the base rather than moved, because the next argument reads it too and the
// order in which arguments are evaluated is not fixed.
WorkshopCustomerController::WorkshopCustomerController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                       std::optional<S::WorkshopCustomerView> view,
                                                       QWidget *parent)
    : CardController(std::move(openBooks), view,
                     view ? kit::workshop::input(*view) : S::WorkshopCustomerInput{}, parent) {}

QList<QStringList> WorkshopCustomerController::motorcycleRows(const QList<S::Motorcycle> &motorcycles) {
    QList<QStringList> rows;
    rows.reserve(motorcycles.size());
    // The order of the cells is a contract with motorcyclesOf and with the columns in makePages:
    // the id sits at index 4, and moving a cell means changing all three.
    for (const S::Motorcycle &motorcycle : motorcycles)
        rows.append({motorcycle.modelName, motorcycle.modelYear.value_or(QString()),
                     motorcycle.plate.value_or(QString()), motorcycle.vin.value_or(QString()),
                     motorcycle.id.value_or(QString())});
    return rows;
}

QList<S::Motorcycle> WorkshopCustomerController::motorcyclesOf(const QList<QStringList> &rows) {
    QList<S::Motorcycle> motorcycles;
    motorcycles.reserve(rows.size());
    // QList::value gives an empty text past the end, so a row with fewer than five cells still
    // converts. A row without an id becomes a motorcycle whose id is none, while an existing one
    // keeps its own.
    for (const QStringList &row : rows)
        motorcycles.append({row.value(0), orNone(row.value(1)), orNone(row.value(2)), orNone(row.value(3)),
                            orNone(row.value(4))});
    return motorcycles;
}

QString WorkshopCustomerController::screenTitle() const {
    return numberedTitle(u"workshop.title"_s, saved ? std::optional(saved->number) : std::nullopt);
}

std::optional<Place> WorkshopCustomerController::place() const {
    return documentPlace(u"workshopCustomer"_s, saved ? std::optional(saved->id) : std::nullopt);
}

QList<CardPage> WorkshopCustomerController::makePages() {
    // The fields keep a pointer to `draft` itself, so they follow it when its contents are
    // replaced, but they must not outlive this controller.
    const auto text = [this](const QString &label, K kind, Member member) {
        return optionalText(label, kind, &draft, member);
    };
    // `saved` is looked up each time the field is shown, so the number appears once there is a
    // saved record and is blank before that.
    auto number = fixedField(u"workshop.number"_s,
                             [this] { return saved ? QString::number(saved->number) : QString(); });
    // The name is a plain text in the draft, not an optional one, so optionalText doesn't fit and
    // a missing value is written as the empty text.
    auto name = makeField(
        u"workshop.name"_s, K::text, [this] { return std::optional(draft.name); },
        [this](std::optional<QString> value) { draft.name = value.value_or(QString()); });
    // The last column has no heading and carries the motorcycle's id, which has to travel with its
    // row to survive the round trip through the editor.
    QList<RowsEditor::Column> columns = {{u"workshop.modelName"_s, K::text, 220},
                                         {u"workshop.modelYear"_s, K::code, 100},
                                         {u"workshop.plate"_s, K::code, 140},
                                         {u"workshop.vin"_s, K::code, 190},
                                         {QString(), K::text, 0, true}};
    // A draft without a list shows no rows, but any write stores a list, so removing the last
    // motorcycle leaves an empty list rather than none.
    auto motorcycles = std::make_shared<RowsEditor>(
        u"workshop.motorcycles"_s, std::move(columns),
        [this] { return motorcycleRows(draft.motorcycles.value_or(QList<S::Motorcycle>())); },
        [this](QList<QStringList> rows) { draft.motorcycles = motorcyclesOf(rows); });
    return {{{},
             {{number, name},
              {text(u"workshop.phone1"_s, K::code, &S::WorkshopCustomerInput::phone1),
               text(u"workshop.phone2"_s, K::code, &S::WorkshopCustomerInput::phone2)},
              {text(u"workshop.fax"_s, K::code, &S::WorkshopCustomerInput::fax),
               text(u"workshop.email"_s, K::code, &S::WorkshopCustomerInput::email)},
              {text(u"workshop.address1"_s, K::text, &S::WorkshopCustomerInput::address1)},
              {text(u"workshop.address2"_s, K::text, &S::WorkshopCustomerInput::address2)},
              {text(u"workshop.contactPerson"_s, K::text, &S::WorkshopCustomerInput::contactPerson)}},
             {motorcycles}}};
}

S::WorkshopCustomerInput WorkshopCustomerController::draftFrom(const S::WorkshopCustomerView &view) {
    return kit::workshop::input(view);
}

std::optional<S::WorkshopCustomerInput> WorkshopCustomerController::newDraft() {
    return S::WorkshopCustomerInput{};
}

// The coroutine works on its own copies, so `draft` and `saved` are left untouched by the moves.
// `over` is none when the card has no saved record.
QCoro::Task<S::WorkshopCustomerView> WorkshopCustomerController::save() {
    S::WorkshopCustomerInput input = draft;
    std::optional<S::WorkshopCustomerView> over = saved;
    S::WorkshopCustomerView stored = co_await books->save(std::move(input), std::move(over));
    co_return stored;
}

// A card without a saved record passes no starting id.
QCoro::Task<S::WorkshopCustomerView> WorkshopCustomerController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::WorkshopCustomerView found =
        co_await books->workshopCustomer(maintenanceStep(direction), std::move(from));
    co_return found;
}

// The view is taken by value so that its id stays alive in the coroutine while the deletion is
// awaited.
QCoro::Task<void> WorkshopCustomerController::remove(S::WorkshopCustomerView view) {
    co_await books->deleteWorkshopCustomer(view.id);
}

QString WorkshopCustomerController::deleteQuestion() const {
    return t(u"workshop.deleteQuestion");
}

QString WorkshopCustomerController::placeText(const std::optional<S::WorkshopCustomerView> &view) const {
    return view ? QString() : t(u"journal.status.new");
}

void WorkshopCustomerController::openList() {
    showMaintenanceReport(this, books, S::MaintenanceReport::workshopCustomers);
}

bool WorkshopCustomerController::mayEdit() const {
    return books->can(u"maintenance.manage"_s);
}

// The twin shares the books and starts from the saved record, so unsaved edits stay behind. It is
// made without a parent.
WorkshopCustomerController::CardController *WorkshopCustomerController::makeTwin() {
    return new WorkshopCustomerController(books, saved);
}

} // namespace ui
