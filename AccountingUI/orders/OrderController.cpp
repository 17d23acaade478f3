// The order screen's state: creation, the kinds' differences, the screen overrides, the full refresh with
// the status and the first display.
#include "AccountingUI/orders/OrderController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/keys/OpeningInput.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// The parameter has been moved into the base by the time the members are built, so the draft asks
// the inherited `books` for the working day. The members follow their order in the class: kind,
// draft, then saved.
OrderController::OrderController(std::shared_ptr<kit::CompanyBooks> openBooks, S::OrderKind orderKind,
                                 std::optional<S::OrderView> shown, std::optional<kit::OrderDraft> prepared,
                                 QWidget *parent)
    : DocumentScreen(std::move(openBooks), parent), kind(orderKind),
      draft(orderKind, books->workingDay(), std::nullopt), saved(std::move(shown)),
      dateField(new DateField(std::nullopt)), numberField(new QLineEdit), partyField(makeAccountField()),
      attentionField(new QLineEdit), subjectField(new QLineEdit), notesField(new QLineEdit),
      status(new QLabel), author(new QLabel), total(new QLabel), discount(new QLabel), net(new QLabel),
      tax(new QLabel), grandTotal(new QLabel) {
    // A prepared draft takes precedence over the saved order for the draft's content. It starts as
    // changed and in editing because the books do not hold it yet, with one blank line for typing.
    if (prepared) {
        draft = std::move(*prepared);
        isChanged = true;
        isEditing = true;
        draft.goods.lines.append(kit::InvoiceDraft::Line());
    } else if (saved) {
        // The stores may not be read yet at this point; loadLists() builds this draft again once
        // they are.
        draft = kit::OrderDraft(*saved, stores, books->accounts(), books->costCentres());
    }
    buildView();
}

OrderController::~OrderController() = default;

QString OrderController::titleKey(S::OrderKind kind) {
    switch (kind) {
    case S::OrderKind::quotation:
        return u"map.4.19"_s;
    case S::OrderKind::supplierOrder:
        return u"map.4.20"_s;
    case S::OrderKind::delivery:
        break;
    }
    return u"map.4.21"_s;
}

bool OrderController::may(const QString &suffix) const {
    // Supplier orders fall under purchases, the other two kinds under sales: "manage" becomes
    // "purchases.manage" or "sales.manage".
    const QString area = kind == S::OrderKind::supplierOrder ? u"purchases."_s : u"sales."_s;
    return books->can(area + suffix);
}

bool OrderController::isConvertible() const {
    // A quotation may be offered again after its first conversion; the other kinds become one document.
    return !isBusy && !isEditing && saved && saved->status != S::OrderStatus::voided &&
           (isQuotation() || !saved->became);
}

// ---- Screen

QString OrderController::screenTitle() const {
    QString title = t(titleKey(kind));
    if (saved)
        title += u' ' + QString::number(saved->number);
    return title;
}

QString OrderController::unsavedQuestion() const {
    return t(u"order.unsaved."_s + api::wire(kind));
}

std::optional<Place> OrderController::place() const {
    // An unsaved order has no id to be opened by again.
    if (!saved)
        return std::nullopt;
    // One type for every kind: the order read again by id decides its screen.
    Place where;
    where.type = u"quotation"_s;
    where.id = saved->id;
    return where;
}

ScreenController *OrderController::freshCopy() {
    // The text still being typed is taken into the draft first, or the copy would miss it. The
    // copy's constructor builds a draft from the saved order, which is then overwritten with this
    // one before showAll() draws it.
    takeTypingForCopy();
    auto *copy = new OrderController(books, kind, saved);
    copy->draft = draft;
    carryInto(copy);
    copy->showAll();
    // The defaults on their way end with this screen: the copy asks them again.
    if (draftReads.isReading())
        copy->applyPartyDefaults();
    return copy;
}

// ---- State

void OrderController::showAll() {
    letGoOfKeys();
    showHeaderFields();
    reloadTable();
    author->setText(saved ? saved->author : books->userName());
    time->setText(saved ? saved->createdAt.toLocalTime().time().toString(u"HH:mm"_s) : QString());
    showStatus();
    showTotals();
    // Called last, when the whole screen already shows the new state.
    if (onChange)
        onChange();
}

void OrderController::showStatus() {
    status->setText(saved ? statusText(*saved) : unsavedState(*this));
    // Voided is tested before converted, as in statusText(), so an order that was converted and
    // then voided shows the warning tone.
    setTone(status, !saved                                    ? Tone::plain
                    : saved->status == S::OrderStatus::voided ? Tone::warning
                    : saved->became                           ? Tone::good
                                                              : Tone::plain);
}

bool OrderController::isSavedEditable() const {
    // Conversion does not matter here: an order that already became an invoice or a voucher can
    // still be edited.
    return saved && saved->status != S::OrderStatus::voided;
}

QString OrderController::statusText(const S::OrderView &view) const {
    if (view.status == S::OrderStatus::voided)
        return t(u"invoice.state.voided");
    return t(view.became ? u"order.converted" : u"invoice.state.posted");
}

// Sets the state without drawing it, so callers follow with showAll(). The view may be `saved`
// itself, as in showSavedAgain(), so `saved` must not be cleared before the view has been read.
void OrderController::show(const S::OrderView &view) {
    saved = view;
    isChanged = false;
    isEditing = false;
    suggested.reset();
    installDraft(kit::OrderDraft(view, stores, books->accounts(), books->costCentres()));
}

QCoro::Task<void> OrderController::firstDisplay() {
    const OpeningEnds ends(this);
    QPointer<OrderController> self(this);
    const bool read = co_await load();
    if (!self || !read)
        co_return;
    // The store picker offers the stores read now.
    buildHeading();
    // The load found no order to show, so a user who may manage orders starts on a new one; others
    // get the empty screen. newOrder() draws the screen itself, hence the return.
    if (!saved && !isEditing && may(u"manage"_s)) {
        co_await newOrder(); // which proposes the number itself
        co_return;
    }
    showAll();
    // This is the prepared draft, which has not been through newOrder() and still needs a number
    // proposed.
    if (!saved && isEditing)
        co_await suggestNumber();
}

void OrderController::showEvent(QShowEvent *event) {
    DocumentScreen::showEvent(event);
    // Qt sends this event at each showing, so the first display runs once and later showings just
    // check the order again.
    if (hasShown) {
        recheckShown();
        return;
    }
    // Set before the opening starts, so that a second show event during the load does not start it
    // twice.
    hasShown = true;
    QPointer<OrderController> self(this);
    openHolding(
        this, !isRebuilt, [self] { return self ? self->firstDisplay() : noWork(); },
        [self] {
            if (self)
                self->showStatus();
        });
}

} // namespace ui
