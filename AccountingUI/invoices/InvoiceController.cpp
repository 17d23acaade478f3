// The invoice screen's state: creation, the kinds' titles and columns, the screen overrides, the
// permission and amendable tests and the fresh copy of a language switch.
#include "AccountingUI/invoices/InvoiceParts.h"

#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/ItemFinder.h"
#include "AccountingUI/framework/SaleButtonsView.h"
#include "AccountingUI/framework/keys/OpeningInput.h"

#include <QButtonGroup>
#include <QTimer>

namespace ui {

using namespace invoice_parts;

namespace {

// The party, salesman and cash account fields share this look. The field's own size is fixed,
// while its name label may shrink and stops at 190 pixels, so a long account name cannot widen the
// row without limit.
AccountField *accountField(const QList<S::AccountInfo> &accounts) {
    auto *field = new AccountField(accounts);
    field->setFixedSize(100, 24);
    field->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    field->nameLabel->setMaximumWidth(190);
    return field;
}

// The first draft of a screen opened from the menu: cash unless the company sells on credit by default;
// the counter always takes cash.
kit::InvoiceDraft firstDraft(const kit::CompanyBooks &books, S::InvoiceKind kind, bool isQuick) {
    // The draft is dated with the books' working day, which need not be the machine's date.
    kit::InvoiceDraft draft(kind, books.workingDay(), std::nullopt);
    draft.payment = S::PaymentMode::cash;
    if (!isQuick && books.company().cashByDefault == false)
        draft.payment = S::PaymentMode::credit;
    return draft;
}

} // namespace

// openBooks is moved into the base class, which is built before the members, so the initialisers
// below read the inherited books and not the emptied parameter. The draft begins as firstDraft's
// and is replaced when a prepared draft or a saved invoice was given; if both were, the prepared
// draft wins and saved stays set beside it. buildView comes last, once the draft and the editing
// flags are settled.
InvoiceController::InvoiceController(std::shared_ptr<kit::CompanyBooks> openBooks, Kind invoiceKind,
                                     bool quick, std::optional<S::InvoiceView> shown,
                                     std::optional<kit::InvoiceDraft> prepared, QWidget *parent)
    : DocumentScreen(std::move(openBooks), parent), kind(invoiceKind), isQuick(quick),
      draft(firstDraft(*books, invoiceKind, quick)), saved(std::move(shown)),
      dateField(new DateField(std::nullopt)), numberField(new QLineEdit), referenceField(new QLineEdit),
      nameField(new QLineEdit), notesField(new QLineEdit), discountField(new QLineEdit),
      taxField(new QLineEdit), cashField(new QLineEdit), change(new QLabel),
      partyField(accountField(books->accounts())), salesmanField(accountField(books->accounts())),
      cashAccountField(accountField(books->accounts())),
      centreField(activeCentrePick(books->costCentres(), u"invoice.costCentreUnknown"_s)), head(new QWidget),
      saleButtons(new SaleButtonsView), status(new QLabel), original(new QLabel), author(new QLabel),
      time(new QLabel), partyInfo(new ElidedLabel), available(new QLabel), quantities(new QLabel),
      expenses(new QLabel), profit(new QLabel), total(new QLabel), lineDiscounts(new QLabel),
      discount(new QLabel), net(new QLabel), tax(new QLabel), grandTotal(new QLabel),
      large(new FittedFigure) {
    finalQuestion = [](InvoiceController *screen, kit::InvoiceDraft given) {
        return askFinalPayment(screen, std::move(given));
    };
    centreField->setFixedWidth(80);
    centreField->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    partyLine = new AccountLine(partyField, partyInfo);
    // Costs are offered in the item finder only for the kinds that kit::isSale does not count as
    // sales.
    finder->showsCost = !isSaleKind();
    if (prepared) {
        draft = std::move(*prepared);
        // A ready draft counts as unsaved work from the start, though nothing has been typed here
        // yet.
        isChanged = true;
        isEditing = true;
        draft.lines.append(kit::InvoiceDraft::Line());
    } else if (saved) {
        // Shown at once; the load takes it again with the stores it reads.
        showSaved(*saved);
    }
    buildView();
}

InvoiceController::~InvoiceController() = default;

// The quick flag is tested before the kind, so a quick screen has the counter's title whatever its
// kind.
QString InvoiceController::titleKey(Kind kind, bool isQuick) {
    if (isQuick)
        return u"map.4.03"_s;
    switch (kind) {
    case Kind::purchase:
        return u"map.4.01"_s;
    case Kind::purchaseReturn:
        return u"map.4.07"_s;
    case Kind::sale:
        return u"map.4.02"_s;
    case Kind::saleReturn:
        // Sales return leaves the switch for the return below it, which gives every path a result.
        // A kind added to the enum without a case here would also end up with the sales return
        // key.
        break;
    }
    return u"map.4.06"_s;
}

// Branches in the same order as titleKey, and the two must stay in step or a screen's title would
// not match its catalogue entry.
ScreenKind InvoiceController::screenKind(Kind kind, bool isQuick) {
    if (isQuick)
        return ScreenKind::quickSale;
    switch (kind) {
    case Kind::purchase:
        return ScreenKind::purchases;
    case Kind::purchaseReturn:
        return ScreenKind::purchaseReturns;
    case Kind::sale:
        return ScreenKind::sales;
    case Kind::saleReturn:
        break;
    }
    return ScreenKind::salesReturns;
}

// Takes no quick flag: a quick sale has the document text of its kind, "salesInvoice".
QString InvoiceController::documentKind(Kind kind) {
    switch (kind) {
    case Kind::purchase:
        return u"purchaseInvoice"_s;
    case Kind::purchaseReturn:
        return u"purchaseReturn"_s;
    case Kind::sale:
        return u"salesInvoice"_s;
    case Kind::saleReturn:
        break;
    }
    return u"salesReturn"_s;
}

// ---- Screen

QString InvoiceController::screenTitle() const {
    QString title = t(titleKey(kind, isQuick));
    // The number follows the title for as long as saved is set, also while that invoice is being
    // edited.
    if (saved)
        title += u' ' + QString::number(saved->number);
    return title;
}

QString InvoiceController::unsavedQuestion() const {
    return t(u"invoice.unsaved");
}

// A draft that was never saved has no id to be read again by, so it gives no place.
std::optional<Place> InvoiceController::place() const {
    if (!saved)
        return std::nullopt;
    // One type for every kind, the invoice read again by id opening on its own kind, and one for the
    // counter, which comes back as the counter.
    Place where;
    where.type = isQuick ? u"quickSale"_s : u"salesInvoice"_s;
    where.id = saved->id;
    return where;
}

// The order matters. Typing still in a field is taken first, so that the copied draft includes it.
// The party's line comes after redisplay, which clears that line on a copy that is not editing.
// With the line shown or its read under way, redisplay's delayed check does not ask for the party
// a second time.
ScreenController *InvoiceController::freshCopy() {
    takeTypingForCopy();
    auto *copy = new InvoiceController(books, kind, isQuick, saved);
    // Set after construction, because with a saved invoice the constructor runs showSaved, which
    // rebuilds the draft from it and empties the available quantities.
    copy->draft = draft;
    carryInto(copy);
    copy->there = there; // read for the same store and day
    copy->carriedLine = currentLine();
    copy->redisplay();
    // The party's line as this screen showed it, in the copy's words; defaults on their way end with this
    // screen: the copy asks them again, and that read alone.
    if (partyShown && draft.party && partyShown->first == draft.party->id)
        copy->showPartyLine(partyShown->first, partyShown->second);
    if (draftReads.isReading())
        copy->showPartyInformation(true);
    return copy;
}

bool InvoiceController::can(const QString &action) const {
    return books->can(kit::area(kind) + u'.' + action);
}

bool InvoiceController::isAmendable(const S::InvoiceView &view) const {
    // Tested first, so that a refused electronic record cannot make a voided invoice amendable.
    if (view.status == S::InvoiceStatus::voided)
        return false;
    return !view.electronic || view.electronic->state == S::ElectronicState::refused;
}

QList<LineColumn> InvoiceController::columns() const {
    // The counter's lines have no unit or bonus column, whatever the kind.
    if (isQuick)
        return {C::line, C::code, C::name, C::quantity, C::price, C::discount, C::tax, C::total};
    switch (kind) {
    case Kind::purchase:
        return {C::line,         C::code, C::name,     C::unit, C::quantity, C::bonus,  C::price,
                C::priceWithTax, C::sale, C::discount, C::cost, C::tax,      C::profit, C::total};
    case Kind::purchaseReturn:
        return {C::line,  C::code, C::name,     C::quantity, C::bonus,
                C::price, C::sale, C::discount, C::tax,      C::total};
    case Kind::sale:
    case Kind::saleReturn:
        break;
    }
    return {C::line,  C::code,  C::name,     C::unit, C::quantity,
            C::bonus, C::price, C::discount, C::tax,  C::total};
}

// The typable columns that this screen also shows, in the order of columns(). A quick sale gives
// code, quantity, price and discount, its bonus dropping out because it is not shown; a purchase
// gives code, quantity, bonus, price, sale, discount and tax. A purchase return shows sale and tax
// but does not let them be typed.
QList<LineColumn> InvoiceController::editableColumns() const {
    QList<C> typed{C::code, C::quantity, C::bonus, C::price, C::discount};
    if (kind == Kind::purchase && !isQuick)
        typed += {C::sale, C::tax};
    QList<C> editable;
    for (const C column : columns())
        if (typed.contains(column))
            editable.append(column);
    return editable;
}

void InvoiceController::showEvent(QShowEvent *event) {
    DocumentScreen::showEvent(event);
    QPointer<InvoiceController> self(this);
    if (!hasShown) {
        // Set before the load starts, so that a further show event while it runs does not start a
        // second one.
        hasShown = true;
        openHolding(
            this, !isRebuilt, [self] { return self ? self->loadScreen() : noWork(); },
            [self] {
                if (self)
                    self->showStatus();
            });
        return;
    }
    // Back on top: a held invoice completed elsewhere meanwhile shows in its new state.
    if (!isEditing && !isBusy && saved && saved->status == S::InvoiceStatus::held)
        QTimer::singleShot(0, this, [self] {
            // The zero timer fires after this handler has returned, so saved is tested again
            // before it is read.
            if (self && self->saved)
                self->refreshHeld(*self->saved);
        });
}

// Call it once the draft has been altered, since the totals are worked out from it. They are
// refreshed before onChange, so a listener finds the new figures; onChange may be unset. The
// changed mark stays until something such as showSaved clears it.
void InvoiceController::changedDraft() {
    isChanged = true;
    showTotals();
    if (onChange)
        onChange();
}

} // namespace ui
