/*
 * Shows and edits one riding subscription as a card. The fields built in makePages read and write
 * the shared draft through getters and setters, and save sends a copy of that draft along with the
 * saved record it replaces. An empty saved marks a new card, and the title, the place, the fixed
 * number and the extra commands depend on it. Vouchers and invoices start from the saved rider,
 * not from the one being typed in the draft.
 */
#include "AccountingUI/subscriptions/SubscriptionController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/VoucherDraft.h"
#include "AccountingKit/people/Subscriptions.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/subscriptions/Riding.h"
#include "AccountingUI/treasury/VoucherController.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;
using Member = std::optional<QString> S::SubscriptionInput::*;

QString orEmpty(const std::optional<QString> &text) {
    return text.value_or(QString());
}

// Empty text becomes an absent value, so a cleared field is held as nothing and not as an empty
// string. orEmpty goes the other way.
std::optional<QString> orNone(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// The blank first entry is the choice that clears the level. The others carry the wire name as
// their value and its translation as their label, and the level field reads that wire name back
// with fromWire.
QList<CardField::Entry> levelEntries() {
    QList<CardField::Entry> entries{{QString(), QString()}};
    for (S::RiderLevel level : api::allCases<S::RiderLevel>()) {
        const QString name = api::wire(level);
        entries.append({name, kit::text(u"riderLevel."_s + name)});
    }
    return entries;
}

// The size is tested before row[2] is read, so a short row is refused with the same error as an
// unreadable day. The exception travels in the task and comes out where the row check is awaited.
// A good row is returned unchanged.
QCoro::Task<QStringList> checkedSession(QStringList row) {
    if (row.size() < 3 || !kit::Day::fromIso(row[2]))
        throw kit::ServerError(u"client.dateInvalid"_s);
    co_return row;
}

} // namespace

// A given view is converted into the first draft; without one the draft comes from newInput, which
// dereferences the books, so they must not be null.
SubscriptionController::SubscriptionController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               std::optional<S::SubscriptionView> view, QWidget *parent)
    : CardController(openBooks, view, view ? kit::input(*view) : newInput(*openBooks), parent) {}

// A new subscription is dated with the books' working day, which need not be the computer's date.
// The other members keep their defaults, so the rider is empty until chosen.
S::SubscriptionInput SubscriptionController::newInput(const kit::CompanyBooks &books) {
    S::SubscriptionInput input;
    input.date = books.workingDay().iso();
    return input;
}

// Just the ServerError is turned into empty text; an exception of another type still reaches the
// caller.
QString SubscriptionController::leftText(const S::SubscriptionInput &input) {
    try {
        return kit::Amount::show(kit::left(input));
    } catch (const kit::ServerError &) {
        return {}; // a stored price that does not read shows nothing rather than a wrong figure
    }
}

// The number and the weekday are worked out here and not stored: the first session gets 0 + 1 = 1,
// the next 1 + 1 = 2. An unreadable date leaves the weekday blank but is still shown as stored, so
// it can be mended.
QList<QStringList> SubscriptionController::sessionRows(const QList<S::RidingSession> &sessions) {
    QList<QStringList> rows;
    rows.reserve(sessions.size());
    for (const S::RidingSession &session : sessions) {
        const std::optional<kit::Day> day = kit::Day::fromIso(session.date);
        rows.append({QString::number(rows.size() + 1),
                     day ? kit::text(u"weekday."_s + kit::weekday(*day)) : QString(), session.date,
                     orEmpty(session.notes)});
    }
    return rows;
}

// Reads cells 2 and 3 and drops the number and weekday, which sessionRows works out again.
// QStringList::value gives empty text for a missing cell, so a short row does not crash here.
QList<S::RidingSession> SubscriptionController::sessionsOf(const QList<QStringList> &rows) {
    QList<S::RidingSession> sessions;
    sessions.reserve(rows.size());
    for (const QStringList &row : rows) {
        S::RidingSession session;
        session.date = row.value(2);
        session.notes = orNone(row.value(3));
        sessions.append(std::move(session));
    }
    // ISO dates are padded from year to day, so comparing the text orders them by time. The stable
    // sort keeps two sessions of the same day in their typed order, and an empty date comes first.
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const S::RidingSession &a, const S::RidingSession &b) { return a.date < b.date; });
    return sessions;
}

QString SubscriptionController::screenTitle() const {
    const QString title = t(u"map.2.30");
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

// An unsaved card has no id to return to, so it reports no place.
std::optional<Place> SubscriptionController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"subscription"_s;
    where.id = saved->id;
    return where;
}

// The getters and setters capture this and look up draft or saved when called, so the fields
// follow a draft that is replaced later. They must not be called once the controller is gone.
QList<CardPage> SubscriptionController::makePages() {
    const auto field = [](const QString &label, K kind, CardField::Getter get, CardField::Setter set) {
        return std::make_shared<CardField>(label, std::move(kind), std::move(get), std::move(set));
    };
    // Binds a field to one optional text of the draft through a member pointer, so price, paid,
    // weight, the phones and the notes share one getter and one setter.
    const auto text = [this, field](const QString &label, K kind, Member member) {
        return field(
            label, std::move(kind), [this, member] { return draft.*member; },
            [this, member](std::optional<QString> value) { draft.*member = std::move(value); });
    };
    // For values that are shown but not typed: the text is computed at each read, and the setter
    // drops whatever it is given.
    const auto fixed = [field](const QString &label, std::function<QString()> shown) {
        return field(
            label, K::fixed, [shown] { return std::optional(shown()); }, [](std::optional<QString>) {});
    };
    auto date = field(
        u"subscription.date"_s, K::day, [this] { return std::optional(draft.date); },
        [this](std::optional<QString> value) {
            // The draft's date is plain text, not an optional, so clearing the field keeps the
            // earlier date instead of emptying it.
            if (value)
                draft.date = *value;
        });
    auto number = fixed(u"subscription.number"_s,
                        [this] { return saved ? QString::number(saved->number) : QString(); });
    // Read from the saved record, since the draft is not consulted for this state. It stays blank
    // on a new card.
    auto finished = fixed(u"subscription.finished"_s, [this] {
        return saved ? t(saved->isFinished ? u"action.yes" : u"action.no") : QString();
    });
    // An empty accountId stands for no rider. The setter stores that when the field is cleared,
    // and save refuses it.
    auto rider = field(
        u"subscription.rider"_s, K::accountOf(riderAccounts(*books)),
        [this] { return orNone(draft.accountId); },
        [this](std::optional<QString> value) { draft.accountId = value.value_or(QString()); });
    auto price = text(u"subscription.price"_s, K::amount, &S::SubscriptionInput::price);
    auto paid = text(u"subscription.paid"_s, K::amount, &S::SubscriptionInput::paid);
    auto left = fixed(u"subscription.left"_s, [this] { return leftText(draft); });
    left->alignAsFigure(); // shown, not typed, yet a figure as the price and paid beside it
    auto level = field(
        u"subscription.level"_s, K::choiceOf(levelEntries()),
        [this] { return draft.level ? std::optional(api::wire(*draft.level)) : std::nullopt; },
        [this](std::optional<QString> value) {
            draft.level = value ? api::fromWire<S::RiderLevel>(*value) : std::nullopt;
        });
    auto age = field(
        u"subscription.age"_s, K::count,
        [this] { return draft.age ? std::optional(QString::number(*draft.age)) : std::nullopt; },
        [this](std::optional<QString> value) {
            // toInt sets the flag when the whole text is a number: "12" stores 12, while "12a" or
            // an absent value leaves the flag false and the age absent. Testing the flag and not
            // the number keeps a typed 0 apart from no age.
            bool read = false;
            const qint32 years = value ? value->toInt(&read) : 0;
            draft.age = read ? std::optional(years) : std::nullopt;
        });
    auto weight = text(u"subscription.weight"_s, K::amount, &S::SubscriptionInput::weight);
    auto phone = text(u"subscription.phone"_s, K::code, &S::SubscriptionInput::phone);
    auto phone2 = text(u"subscription.phone2"_s, K::code, &S::SubscriptionInput::phone2);
    auto notes = text(u"subscription.notes"_s, K::text, &S::SubscriptionInput::notes);

    // The order of the columns is a contract with sessionRows, sessionsOf and checkedSession,
    // which find the date at index 2 and the notes at index 3. Moving a column means changing
    // those too.
    QList<RowsEditor::Column> columns = {{u"subscription.session"_s, K::code, 70, true},
                                         {u"subscription.day"_s, K::text, 120, true},
                                         {u"subscription.sessionDate"_s, K::day, 130},
                                         {u"subscription.notes"_s, K::text, 420}};
    // Absent sessions are shown as no rows. The setter stores a list even when it is empty, and it
    // sorts, so a row may change its place and number after an edit.
    auto sessions = std::make_shared<RowsEditor>(
        u"subscription.sessions"_s, std::move(columns),
        [this] { return sessionRows(draft.sessions.value_or(QList<S::RidingSession>())); },
        [this](QList<QStringList> rows) { draft.sessions = sessionsOf(rows); });
    sessions->complete = checkedSession;
    return {{{},
             {{date, number, finished},
              {rider},
              {price, paid, left},
              {level, age, weight},
              {phone, phone2},
              {notes}},
             {sessions}}};
}

S::SubscriptionInput SubscriptionController::draftFrom(const S::SubscriptionView &view) {
    return kit::input(view);
}

std::optional<S::SubscriptionInput> SubscriptionController::newDraft() {
    return newInput(*books);
}

// A missing rider is refused before anything is sent. The call gets its own copies of the draft
// and the saved record, so a failed save leaves both members as they were.
QCoro::Task<S::SubscriptionView> SubscriptionController::save() {
    if (draft.accountId.isEmpty())
        throw kit::ServerError(u"subscription.riderRequired"_s);
    S::SubscriptionInput input = draft;
    std::optional<S::SubscriptionView> over = saved;
    S::SubscriptionView stored = co_await books->save(std::move(input), std::move(over));
    co_return stored;
}

// The step is taken from the saved record's id. A new card sends no id and leaves the starting
// point to the books.
QCoro::Task<S::SubscriptionView> SubscriptionController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::SubscriptionView found = co_await books->subscription(subscriptionStep(direction), std::move(from));
    co_return found;
}

// The view is taken by value, so it lives in the coroutine's frame and its id stays valid while
// the deletion is awaited.
QCoro::Task<void> SubscriptionController::remove(S::SubscriptionView view) {
    co_await books->deleteSubscription(view.id);
}

QString SubscriptionController::deleteQuestion() const {
    return t(u"subscription.deleteQuestion");
}

QString SubscriptionController::placeText(const std::optional<S::SubscriptionView> &view) const {
    return view ? QString() : t(u"journal.status.new");
}

void SubscriptionController::openList() {
    showSubscriptionReport(this, books, S::SubscriptionReport::subscriptions);
}

bool SubscriptionController::mayEdit() const {
    return books->can(u"subscriptions.manage"_s);
}

// The closures hold a QPointer, so a command kept after the card has closed finds null and is
// disabled or does nothing. The preview and print commands also receive a shared pointer to the
// books, which keeps those alive.
CommandList SubscriptionController::moreCommands() {
    QPointer<SubscriptionController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // These commands wait until the card is neither busy nor being edited and has a saved record,
    // because they work from what is stored and not from typed changes.
    const auto shownIdle = [self] { return self && !self->isBusy && !self->isEditing && self->saved; };
    const auto savedId = [self] { return self && self->saved ? self->saved->id : QString(); };
    // Builds the receipt and payment commands, which differ in id, icon, key and kind. The screen
    // is pushed at once inside run, so there is nothing to await and noWork fills the return type.
    const auto voucher = [self, shownIdle](const QString &id, const QString &icon, int key,
                                           S::VoucherKind kind) {
        Command command{.id = id, .icon = icon, .key = functionKey(key)};
        command.isEnabled = [self, shownIdle] {
            return shownIdle() && self->books->can(u"treasury.vouchers"_s);
        };
        command.run = [self, kind]() -> QCoro::Task<void> {
            if (self)
                self->newVoucher(kind);
            return noWork();
        };
        return command;
    };
    Command invoice{.id = u"salesInvoice"_s, .icon = u"cart"_s};
    invoice.isEnabled = [self, shownIdle] { return shownIdle() && self->books->can(u"sales.manage"_s); };
    invoice.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->newSalesInvoice();
        return noWork();
    };
    return {subscriptionPreview(this, open, savedId, shownIdle),
            subscriptionPrint(this, open, savedId, shownIdle),
            voucher(u"toReceipt"_s, u"tray.and.arrow.down"_s, 10, S::VoucherKind::receipt),
            voucher(u"toPayment"_s, u"tray.and.arrow.up"_s, 11, S::VoucherKind::payment), invoice};
}

// The twin starts from the saved record, so unsaved typing is not carried over; the twin of a new
// card is a fresh new card.
SubscriptionController::CardController *SubscriptionController::makeTwin() {
    return new SubscriptionController(books, saved);
}

// Looks up the saved rider, even if the draft names another. An account no longer in the books'
// list gives none, and newVoucher and newSalesInvoice then return without opening a screen.
std::optional<S::AccountInfo> SubscriptionController::rider() const {
    if (!saved)
        return std::nullopt;
    for (const S::AccountInfo &account : books->accounts())
        if (account.id == saved->accountId)
            return account;
    return std::nullopt;
}

void SubscriptionController::newVoucher(S::VoucherKind kind) {
    const std::optional<S::AccountInfo> party = rider();
    if (!party)
        return;
    // The first active branch in the books' order is taken. With no active branch the id stays
    // empty and the voucher still opens.
    QString branchId;
    for (const S::BranchInfo &branch : books->branches())
        if (branch.isActive) {
            branchId = branch.id;
            break;
        }
    // The voucher is a prepared draft: nothing is saved here, and closing the new screen leaves
    // the subscription as it was.
    kit::VoucherDraft voucher(kind, books->workingDay(), branchId);
    voucher.party = party;
    if (app)
        app->push(new VoucherController(books, kind, std::nullopt, std::move(voucher)));
}

void SubscriptionController::newSalesInvoice() {
    const std::optional<S::AccountInfo> party = rider();
    if (!party)
        return;
    kit::InvoiceDraft invoice(S::InvoiceKind::sale, books->workingDay(), std::nullopt);
    // Comparing with false, not negating, means credit is chosen on an explicit false; otherwise
    // the draft keeps the payment mode it started with.
    if (books->company().cashByDefault == false)
        invoice.payment = S::PaymentMode::credit;
    invoice.party = party;
    // Whatever lines the new draft starts with are removed, so the invoice is handed over with its
    // rider but no items.
    invoice.lines.clear();
    if (app)
        app->openSalesInvoice(invoice);
}

} // namespace ui
