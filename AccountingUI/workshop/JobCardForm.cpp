// The job card's two pages: the card with its customer, motorcycle and parts, and the maintenance plan.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/works/WorkshopCustomers.h"
#include "AccountingUI/workshop/JobCardController.h"
#include "AccountingUI/workshop/Workshop.h"

#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;
using CardText = std::optional<QString> S::JobCardInput::*;
using PlanText = std::optional<QString> S::JobPlan::*;

// The wire name serves both as the stored choice and as the end of the text key, so a new job type
// also needs a text under "jobType." plus its wire name.
QList<CardField::Entry> jobTypes() {
    QList<CardField::Entry> entries;
    for (S::JobType type : api::allCases<S::JobType>()) {
        const QString wire = api::wire(type);
        entries.append({wire, kit::text(u"jobType."_s + wire)});
    }
    return entries;
}

// Keeps three states apart: no answer stays empty and is not shown as "no".
std::optional<QString> yesNo(std::optional<bool> answer) {
    if (!answer)
        return std::nullopt;
    return *answer ? u"yes"_s : u"no"_s;
}

} // namespace

// Besides building the rows it records each part in known, which the parts editor needs later to
// turn a row back into a part. The five cells follow the order of the columns declared in
// makePages: code, name, quantity, price, total.
QList<QStringList> JobCardController::partRows(const QList<kit::MaintenancePart> &parts,
                                               QHash<QString, kit::MaintenancePart> &known) {
    const kit::Texts &texts = kit::Texts::shared();
    QList<QStringList> rows;
    rows.reserve(parts.size());
    for (const kit::MaintenancePart &part : parts) {
        known.insert(part.code, part);
        rows.append({part.code, texts.name(part.name, part.nameEn), part.quantity, part.price,
                     kit::Amount::api(part.total())});
    }
    return rows;
}

QStringList JobCardController::partsTotals(const QList<QStringList> &rows) {
    kit::Decimal sum;
    // Adds up the shown totals in cell 4. A row that is too short or whose total does not parse is
    // left out: totals of 10, blank and 5 give 15.
    for (const QStringList &row : rows)
        if (const std::optional<kit::Decimal> total = kit::Amount::parse(row.value(4)))
            sum += *total;
    return {QString(), kit::text(u"report.total"_s), QString(), QString(), kit::Amount::api(sum)};
}

// Fills a typed row from the item its code stands for. Typed figures win over the defaults: a row
// with quantity 3 and no price keeps the 3 and takes the item's sale price, or 0 when the item has
// none.
QCoro::Task<QStringList> JobCardController::completePart(QStringList row) {
    QPointer<JobCardController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    S::ItemView item = co_await confirmedItem(confirmation, row.value(0), held);
    const QString quantity = row.value(2).isEmpty() ? u"1"_s : row.value(2);
    const QString price = !row.value(3).isEmpty() ? row.value(3) : item.card.prices.sale.value_or(u"0"_s);
    const kit::MaintenancePart part{item.id,          item.card.code, item.card.name,
                                    item.card.nameEn, quantity,       price};
    // Stored under the item's own code, which is also the code in the returned row, so the
    // editor's write-back finds the part even if another code was typed. The screen may have
    // closed during the lookup, hence the test.
    if (self)
        self->known.insert(part.code, part);
    co_return QStringList{part.code, kit::Texts::shared().name(part.name, part.nameEn), quantity, price,
                          kit::Amount::api(part.total())};
}

// Builds both pages from fields that read and write the draft through this controller. The getters
// look values up each time they are called, so a field loaded again shows the current draft,
// customer and motorcycle.
QList<CardPage> JobCardController::makePages() {
    // The member pointer picks which optional text of the card a field reads and writes, so one
    // helper serves all the plain text fields.
    const auto text = [this](const QString &label, CardText member) {
        return makeField(
            label, K::text, [this, member] { return draft.card.*member; },
            [this, member](std::optional<QString> value) { draft.card.*member = std::move(value); });
    };
    const auto optionalDay = [this](const QString &label, CardText member) {
        return makeField(
            label, K::day, [this, member] { return draft.card.*member; },
            [this, member](std::optional<QString> value) { draft.card.*member = std::move(value); });
    };
    // Looks the customer up at each reading instead of keeping a pointer, because setCustomers
    // replaces the list. With no known customer the field is blank.
    const auto customerShown = [this](std::optional<QString> S::WorkshopCustomerView::*member) {
        return [this, member] {
            const S::WorkshopCustomerView *customer = cardCustomer();
            return customer ? (customer->*member).value_or(QString()) : QString();
        };
    };
    const auto motorcycleShown = [this](std::optional<QString> S::Motorcycle::*member) {
        return [this, member] {
            const std::optional<S::Motorcycle> motorcycle = chosenMotorcycle();
            return motorcycle ? ((*motorcycle).*member).value_or(QString()) : QString();
        };
    };

    auto number =
        fixedField(u"job.number"_s, [this] { return saved ? QString::number(saved->number) : QString(); });
    auto received = makeField(
        u"job.receivedOn"_s, K::day, [this] { return std::optional(draft.card.receivedOn); },
        [this](std::optional<QString> value) {
            // The received day is not optional in the draft, so an emptied field leaves the former
            // day in place.
            if (value)
                draft.card.receivedOn = *value;
        });
    // A stored card shows the staff name it was saved with; a new one shows the current user.
    auto staff = fixedField(u"job.staff"_s, [this] { return saved ? saved->staff : books->userName(); });
    auto customer = makeField(
        u"workshop.name"_s, K::suggestOf({}),
        [this]() -> std::optional<QString> {
            // A known customer is shown by title. Otherwise the unmatched text comes back, so a
            // refresh does not wipe what was typed.
            if (const S::WorkshopCustomerView *found = cardCustomer())
                return kit::workshop::title(*found);
            return draft.customerText;
        },
        [this](std::optional<QString> value) { customerTyped(value); });
    auto motorcycle = makeField(
        u"workshop.motorcycle"_s, K::suggestOf({}),
        [this]() -> std::optional<QString> {
            if (const std::optional<S::Motorcycle> chosen = chosenMotorcycle())
                return kit::workshop::title(*chosen);
            return draft.motorcycleText;
        },
        [this](std::optional<QString> value) { motorcycleTyped(value); });
    // Both boxes start without suggestions. They are kept here so that fillBoxes can fill them
    // once customers are known.
    customerBox = customer->comboBox();
    motorcycleBox = motorcycle->comboBox();
    auto type = makeField(
        u"job.type"_s, K::choiceOf(jobTypes()),
        [this] { return std::optional(api::wire(draft.card._type.value_or(S::JobType::periodic))); },
        [this](std::optional<QString> value) {
            if (value)
                draft.card._type = api::fromWire<S::JobType>(*value);
        });
    auto odometer = makeField(
        u"job.odometer"_s, K::count,
        [this] {
            return draft.card.odometer ? std::optional(QString::number(*draft.card.odometer)) : std::nullopt;
        },
        [this](std::optional<QString> value) {
            // Only text that reads as a whole 32-bit number is kept: "12000" is stored as 12000,
            // while blank text, letters or "3000000000" clear the reading.
            bool read = false;
            const qint32 reading = value ? value->toInt(&read) : 0;
            draft.card.odometer = read ? std::optional(reading) : std::nullopt;
        });
    auto cost = makeField(
        u"job.cost"_s, K::amount, [this] { return draft.card.cost; },
        [this](std::optional<QString> value) { draft.card.cost = value.value_or(u"0"_s); });
    // Only two states here: a missing value shows as "no", and anything but "yes" is stored as
    // false. The recall field below also keeps "not answered".
    auto finished = makeField(
        u"job.isFinished"_s, K::choiceOf(yesNoEntries(false)),
        [this] { return std::optional(draft.card.isFinished.value_or(false) ? u"yes"_s : u"no"_s); },
        [this](std::optional<QString> value) { draft.card.isFinished = value == u"yes"_s; });
    auto recall = makeField(
        u"job.isRecall"_s, K::choiceOf(yesNoEntries(true)), [this] { return yesNo(draft.card.isRecall); },
        [this](std::optional<QString> value) {
            // An empty choice clears the answer, so a recall question nobody answered is not
            // stored as "no".
            draft.card.isRecall =
                !value || value->isEmpty() ? std::nullopt : std::optional(*value == u"yes"_s);
        });

    // The order is a contract with partRows, partsTotals and completePart, which address the cells
    // by position: 0 code, 2 quantity, 3 price, 4 total. Moving a column means changing all of
    // them.
    QList<RowsEditor::Column> columns = {
        {u"item.code"_s, K::code, 120, false,
         [held = books](QString typed) { return itemsFirstPage(std::move(typed), held); }},
        {u"item.name"_s, K::text, 300, true},
        {u"invoice.quantity"_s, K::amount, 95},
        {u"job.salePrice"_s, K::amount, 105},
        {u"job.total"_s, K::fixed, 110}};
    // Rows hold only text, so writing back starts from the part in known and takes just quantity
    // and price from the row. With A1 known at 1 and 50, a row for A1 with 3 and 45 gives that
    // part at 3 and 45. The name and total cells are not read.
    auto parts = std::make_shared<RowsEditor>(
        u"job.parts"_s, std::move(columns), [this] { return partRows(draft.parts, known); },
        [this](QList<QStringList> rows) {
            QList<kit::MaintenancePart> kept;
            for (const QStringList &row : rows) {
                const auto part = known.constFind(row.value(0));
                // A code that was neither loaded with the card nor completed has no item behind
                // it, so its row does not reach the draft.
                if (part == known.cend())
                    continue;
                kit::MaintenancePart line = *part;
                line.quantity = row.value(2);
                line.price = row.value(3);
                kept.append(std::move(line));
            }
            // Replaced as a whole, so rows removed or moved in the editor are removed or moved in
            // the draft too.
            draft.parts = std::move(kept);
        },
        &JobCardController::partsTotals);
    QPointer<JobCardController> self(this);
    // The editor is held by a shared pointer and may call this after the screen is gone. The
    // lambda only passes on the task of completePart, which keeps its own copy of the row.
    parts->complete = [self](QStringList row) -> QCoro::Task<QStringList> {
        if (!self)
            throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, row.value(0)}});
        return self->completePart(std::move(row));
    };

    // Each inner list is one row of the page, and the parts editor comes after them.
    CardPage main{
        u"job.main"_s,
        {{number, received, staff},
         {customer, fixedField(u"workshop.phone1"_s, customerShown(&S::WorkshopCustomerView::phone1)),
          fixedField(u"workshop.address1"_s, customerShown(&S::WorkshopCustomerView::address1))},
         {motorcycle, fixedField(u"workshop.modelYear"_s, motorcycleShown(&S::Motorcycle::modelYear)),
          fixedField(u"workshop.vin"_s, motorcycleShown(&S::Motorcycle::vin))},
         {},
         {type, optionalDay(u"job.appointmentOn"_s, &S::JobCardInput::appointmentOn),
          optionalDay(u"job.broughtInOn"_s, &S::JobCardInput::broughtInOn)},
         {odometer, cost, finished},
         {recall},
         {text(u"job.condition"_s, &S::JobCardInput::condition1),
          text(u"job.note"_s, &S::JobCardInput::note1)},
         {text(QString(), &S::JobCardInput::condition2), text(QString(), &S::JobCardInput::note2)},
         {text(u"job.request"_s, &S::JobCardInput::request1)},
         {text(QString(), &S::JobCardInput::request2)}},
        {parts}};

    const auto plan = [this](const QString &name, PlanText member) {
        return makeField(
            u"jobPlan."_s + name, K::text,
            [this, member] { return draft.card.plan ? (*draft.card.plan).*member : std::nullopt; },
            [this, member](std::optional<QString> value) {
                // Works on a copy of the whole plan, so the other entries keep their values. The
                // first entry set on a card without a plan creates it.
                S::JobPlan changed = draft.card.plan.value_or(S::JobPlan{});
                changed.*member = std::move(value);
                draft.card.plan = std::move(changed);
            });
    };
    using P = S::JobPlan;
    CardPage planPage{
        u"job.plan"_s,
        {{fixedField(u"job.plan"_s, [] { return kit::text(u"job.planHint"_s); })},
         {},
         {plan(u"engineOil"_s, &P::engineOil), plan(u"airFilter"_s, &P::airFilter),
          plan(u"sparkPlug"_s, &P::sparkPlug)},
         {plan(u"brakePads"_s, &P::brakePads), plan(u"brakeFluid"_s, &P::brakeFluid),
          plan(u"clutchFluid"_s, &P::clutchFluid)},
         {plan(u"battery"_s, &P::battery), plan(u"vBelt"_s, &P::vBelt), plan(u"tire"_s, &P::tire)},
         {plan(u"coolant"_s, &P::coolant), plan(u"gearOil"_s, &P::gearOil), plan(u"others"_s, &P::others)},
         {plan(u"filterOil"_s, &P::filterOil)}},
        {}};
    return {main, planPage};
}

} // namespace ui
