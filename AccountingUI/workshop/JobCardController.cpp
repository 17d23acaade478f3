/*
 * Holds one job card on screen together with the customers it can name, and moves it between the
 * edited draft and the company's books. Typed customer and motorcycle text is matched against
 * customerList: a match puts an id into the draft, anything else stays there as text and makes
 * save() throw. The list changes only through setCustomers, which also rebuilds the id index and
 * raises the version that fillBoxes compares with its last fill. Showing the screen queues
 * loadCustomers, which replaces the list, refills the boxes and, outside editing, reloads their
 * fields.
 */
#include "AccountingUI/workshop/JobCardController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/works/WorkshopCustomers.h"
#include "AccountingUI/workshop/Workshop.h"

#include <QComboBox>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

JobCardController::JobCardController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                     std::optional<S::JobCardView> view, QWidget *parent)
    : CardController(openBooks, view,
                     view ? kit::JobCardDraft(*view) : kit::JobCardDraft(openBooks->workingDay()), parent) {
    // The card brings its own customer along, so name and motorcycle can be shown at once, before
    // loadCustomers has fetched the whole list.
    if (view)
        setCustomers({view->customer});
}

// List, index and version have to change together. customerAt stores positions, so it is rebuilt
// for each new list, and if an id occurs twice the later entry wins. Pointers handed out earlier
// by cardCustomer() are no longer valid after this call.
void JobCardController::setCustomers(QList<S::WorkshopCustomerView> list) {
    customerList = std::move(list);
    customerAt.clear();
    customerAt.reserve(customerList.size());
    for (qsizetype i = 0; i < customerList.size(); ++i)
        customerAt.insert(customerList[i].id, i);
    // Tells fillBoxes that the titles in the customer box are out of date, even when the new list
    // has the same length.
    ++customersVersion;
}

// The pointer leads into customerList, so use it at once and do not keep it across a co_await or a
// setCustomers call.
const S::WorkshopCustomerView *JobCardController::cardCustomer() const {
    const auto at = customerAt.constFind(draft.card.customerId);
    return at == customerAt.cend() ? nullptr : &customerList[*at];
}

// Returns a copy, which stays valid when the list is replaced. The result is empty when the card
// names no motorcycle or its id is not among the customer's own.
std::optional<S::Motorcycle> JobCardController::chosenMotorcycle() const {
    const S::WorkshopCustomerView *customer = cardCustomer();
    if (!customer || !draft.card.motorcycleId)
        return std::nullopt;
    for (const S::Motorcycle &motorcycle : customer->motorcycles)
        if (motorcycle.id == draft.card.motorcycleId)
            return motorcycle;
    return std::nullopt;
}

void JobCardController::customerTyped(const std::optional<QString> &typed) {
    const QString text = typed.value_or(QString());
    const std::optional<S::WorkshopCustomerView> found = kit::workshop::one(customerList, text);
    // Either the id or the text is kept, not both: a match clears the text, and no match keeps
    // what was typed so that the field can show it again.
    draft.customerText = found ? std::nullopt : std::optional(text);
    const QString id = found ? found->id : QString();
    // The same customer typed again must not touch the motorcycle already chosen. This also holds
    // when the old and the new id are both empty.
    if (id == draft.card.customerId)
        return;
    draft.card.customerId = id;
    // A motorcycle belongs to its customer, so the old choice cannot stay. A customer with exactly
    // one gets it filled in; with none or several the choice is left open.
    draft.card.motorcycleId =
        found && found->motorcycles.size() == 1 ? found->motorcycles.front().id : std::nullopt;
    draft.motorcycleText.reset();
    fillMotorcycles();
}

// Text matches a motorcycle by its full title or by the start of its model name, plate or VIN,
// ignoring case. One candidate is taken as it is. With several, only a full title decides: if "cb"
// starts two model names, nothing is chosen and the text stays in the draft.
void JobCardController::motorcycleTyped(const std::optional<QString> &typed) {
    const QString search = typed.value_or(QString()).toLower();
    QList<S::Motorcycle> candidates;
    if (const S::WorkshopCustomerView *customer = cardCustomer(); customer && !search.isEmpty())
        for (const S::Motorcycle &motorcycle : customer->motorcycles)
            if (kit::workshop::title(motorcycle).toLower() == search ||
                motorcycle.modelName.toLower().startsWith(search) ||
                motorcycle.plate.value_or(QString()).toLower().startsWith(search) ||
                motorcycle.vin.value_or(QString()).toLower().startsWith(search))
                candidates.append(motorcycle);
    std::optional<S::Motorcycle> chosen;
    if (candidates.size() == 1)
        chosen = candidates.front();
    else
        for (const S::Motorcycle &candidate : std::as_const(candidates))
            if (kit::workshop::title(candidate).toLower() == search) {
                chosen = candidate;
                break;
            }
    if (chosen) {
        draft.card.motorcycleId = chosen->id;
        draft.motorcycleText.reset();
    } else {
        draft.card.motorcycleId.reset();
        // Clearing the field means no motorcycle, which save() accepts. Text that remains here is
        // what makes save() refuse the card.
        draft.motorcycleText = search.isEmpty() ? std::nullopt : typed;
    }
}

// Started without being awaited, so it catches its own errors and tests the screen again after the
// request, as the screen may have been closed meanwhile.
QCoro::Task<void> JobCardController::loadCustomers() {
    QPointer<JobCardController> self(this);
    QList<S::WorkshopCustomerView> all;
    try {
        all = co_await books->workshopCustomers(QString());
    } catch (...) {
        co_return; // the screen goes on with the customers it knew
    }
    if (!self)
        co_return;
    setCustomers(std::move(all));
    fillBoxes();
    // The fields show the card's customer and motorcycle by the titles now known.
    if (!isEditing)
        for (CardField *field : allFields())
            if (field->comboBox() && field->comboBox()->isEditable())
                field->load();
}

void JobCardController::fillMotorcycles() {
    if (!motorcycleBox)
        return;
    const S::WorkshopCustomerView *customer = cardCustomer();
    // Clearing an editable box also clears its text, so the text is saved first and put back after
    // the fill.
    const QString text = motorcycleBox->currentText();
    motorcycleBox->clear();
    if (customer)
        for (const S::Motorcycle &motorcycle : customer->motorcycles)
            motorcycleBox->addItem(kit::workshop::title(motorcycle));
    motorcycleBox->setEditText(text);
    filledFor = customer ? std::optional(customer->id) : std::nullopt;
}

void JobCardController::fillBoxes() {
    // filledVersion starts empty, so the first call fills the box even while the version is still
    // 0.
    if (customerBox && filledVersion != customersVersion) {
        const QString text = customerBox->currentText();
        QStringList titles;
        titles.reserve(customerList.size());
        for (const S::WorkshopCustomerView &customer : std::as_const(customerList))
            titles.append(kit::workshop::title(customer));
        customerBox->clear();
        customerBox->addItems(titles);
        customerBox->setEditText(text);
        filledVersion = customersVersion;
        filledFor.reset(); // the same id may now name other motorcycles
    }
    const S::WorkshopCustomerView *customer = cardCustomer();
    const std::optional<QString> wanted = customer ? std::optional(customer->id) : std::nullopt;
    // With no known customer filledFor stays empty, so the motorcycle box is emptied again at each
    // call and cannot keep another customer's entries.
    if (motorcycleBox && (filledFor != wanted || !filledFor))
        fillMotorcycles();
}

void JobCardController::refreshFields() {
    // The lists are brought up to date before the base class refreshes the fields that use them.
    fillBoxes();
    CardController::refreshFields();
}

void JobCardController::showEvent(QShowEvent *event) {
    CardController::showEvent(event);
    if (!languageBuiltIn.isCurrent())
        return;
    QPointer<JobCardController> self(this);
    // The load starts from the event loop, after the show event has been handled. The QPointer
    // covers a screen destroyed in between.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->loadCustomers();
    });
}

QString JobCardController::screenTitle() const {
    return numberedTitle(u"map.4.47"_s, saved ? std::optional(saved->number) : std::nullopt);
}

std::optional<Place> JobCardController::place() const {
    return documentPlace(u"jobCard"_s, saved ? std::optional(saved->id) : std::nullopt);
}

// The view carries the customer as the books now have it. That entry replaces the known one or is
// added, so cardCustomer() finds the customer of a card just saved or stepped to.
kit::JobCardDraft JobCardController::draftFrom(const S::JobCardView &view) {
    QList<S::WorkshopCustomerView> list = customerList;
    const auto at = customerAt.constFind(view.customer.id);
    if (at != customerAt.cend())
        list[*at] = view.customer;
    else
        list.append(view.customer);
    setCustomers(std::move(list));
    return kit::JobCardDraft(view);
}

std::optional<kit::JobCardDraft> JobCardController::newDraft() {
    return kit::JobCardDraft(books->workingDay());
}

QCoro::Task<S::JobCardView> JobCardController::save() {
    if (!cardCustomer())
        throw kit::ServerError(u"maintenance.customerRequired"_s);
    if (draft.motorcycleText)
        throw kit::ServerError(u"maintenance.motorcycleUnknown"_s);
    S::JobCardInput input = draft.input();
    // The stored card goes along with the new input; it is empty for a card that was not saved
    // before.
    std::optional<S::JobCardView> over = saved;
    S::JobCardView stored = co_await books->save(std::move(input), std::move(over));
    co_return stored;
}

QCoro::Task<S::JobCardView> JobCardController::neighbour(Direction direction) {
    // Without a saved card there is no id to step from, and the request goes out with an empty
    // one.
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::JobCardView found = co_await books->jobCard(maintenanceStep(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> JobCardController::remove(S::JobCardView view) {
    co_await books->deleteJobCard(view.id);
}

QString JobCardController::deleteQuestion() const {
    return t(u"job.deleteQuestion");
}

QString JobCardController::placeText(const std::optional<S::JobCardView> &view) const {
    return view ? QString() : t(u"journal.status.new");
}

void JobCardController::openList() {
    showMaintenanceReport(this, books, S::MaintenanceReport::jobCards);
}

bool JobCardController::mayEdit() const {
    return books->can(u"maintenance.manage"_s);
}

JobCardController::CardController *JobCardController::makeTwin() {
    auto *twin = new JobCardController(books, saved);
    // The constructor knows only the saved card's customer, so the full list is handed over, and
    // with it the parts already known by code. The twin starts from the saved card, not from the
    // unsaved draft.
    twin->setCustomers(customerList);
    twin->known = known;
    return twin;
}

} // namespace ui
