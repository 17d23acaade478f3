// The stock voucher screen's state and layout: creation, the kinds' differences, the screen overrides, the
// rows of the view, the state display, the first load and the start of a new voucher.
#include "AccountingUI/stock/StockVoucherController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/DocumentLayout.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/FormRows.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/keys/OpeningInput.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using namespace document_layout;

AccountField *accountField(const QList<S::AccountInfo> &accounts) {
    auto *field = new AccountField(accounts);
    field->setFixedSize(110, 24);
    field->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return field;
}

} // namespace

// openBooks has been moved into the base before any member is initialised, so the initialisers
// below read the base's `books`. The body puts the draft in place first and calls buildView()
// last, because building ends in showState(), which reads that draft.
StockVoucherController::StockVoucherController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               S::StockVoucherKind voucherKind,
                                               std::optional<S::StockVoucherView> shown,
                                               std::optional<kit::StockDraft> prepared, QWidget *parent)
    : DocumentScreen(std::move(openBooks), parent), kind(voucherKind),
      draft(voucherKind, books->workingDay(), std::nullopt), saved(std::move(shown)),
      dateField(new DateField(std::nullopt)), numberField(new QLineEdit),
      partyField(accountField(books->accounts())), salesmanField(accountField(books->accounts())),
      centreField(activeCentrePick(books->costCentres(), u"stock.costCentreUnknown"_s)),
      valuations(new QButtonGroup(this)), notesField(new QLineEdit), head(new QWidget), status(new QLabel),
      author(new QLabel), entered(new QLabel), total(new QLabel), withTax(new QLabel), tax(new QLabel),
      quantities(new QLabel), bonuses(new QLabel) {
    centreField->setFixedWidth(80);
    centreField->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (prepared) {
        draft = std::move(*prepared);
        isChanged = true;
        isEditing = true;
        draft.lines.append(kit::StockDraft::Line());
    }
    // A saved voucher wins over a prepared draft given with it: take() replaces the draft and
    // clears isEditing and isChanged again. The stores may not be read yet; loadLists() takes the
    // voucher once more when they are.
    if (saved)
        take(*saved);
    buildView();
}

StockVoucherController::~StockVoucherController() = default;

QString StockVoucherController::titleKey(S::StockVoucherKind kind) {
    switch (kind) {
    case S::StockVoucherKind::_in:
        return u"map.4.09"_s;
    case S::StockVoucherKind::out:
        return u"map.4.10"_s;
    case S::StockVoucherKind::transfer:
        return u"map.4.12"_s;
    case S::StockVoucherKind::count:
        return u"map.4.16"_s;
    case S::StockVoucherKind::disposal:
        break;
    }
    return u"map.4.17"_s;
}

// onHand() pairs this text with the saved id to tell the count's own movements from the others in
// an item's report, so changing a text here changes which movements are left out.
QString StockVoucherController::documentKind(S::StockVoucherKind kind) {
    switch (kind) {
    case S::StockVoucherKind::_in:
        return u"stockIn"_s;
    case S::StockVoucherKind::out:
        return u"stockOut"_s;
    case S::StockVoucherKind::transfer:
        return u"stockTransfer"_s;
    case S::StockVoucherKind::count:
        return u"stockCount"_s;
    case S::StockVoucherKind::disposal:
        break;
    }
    return u"stockDisposal"_s;
}

bool StockVoucherController::hasParty() const {
    return kind == S::StockVoucherKind::_in || kind == S::StockVoucherKind::out || isTransfer();
}

// ---- Screen

QString StockVoucherController::screenTitle() const {
    QString title = t(titleKey(kind));
    if (saved)
        title += u' ' + QString::number(saved->number);
    return title;
}

QString StockVoucherController::unsavedQuestion() const {
    return t(u"stock.unsaved."_s + api::wire(kind));
}

std::optional<Place> StockVoucherController::place() const {
    if (!saved)
        return std::nullopt;
    // One type for every kind: the voucher read again by id decides its screen.
    Place where;
    where.type = u"stockIn"_s;
    where.id = saved->id;
    return where;
}

ScreenController *StockVoucherController::freshCopy() {
    // Typing still in a field must reach the draft before the draft is copied. The copy's
    // constructor has installed the saved voucher's values, so the draft is laid over them and
    // showState() draws the copy a second time.
    takeTypingForCopy();
    auto *copy = new StockVoucherController(books, kind, saved);
    copy->draft = draft;
    carryInto(copy);
    copy->showState();
    // The figures on their way end with this screen: the copy asks them again; so does a new voucher's
    // number, which a copy made once this one had opened asks for no more.
    if (isReadingFigures())
        copy->refreshOnHand();
    if (isAskingNumber)
        copy->suggestNumber();
    return copy;
}

// ---- Layout

void StockVoucherController::buildView() {
    numberField->setAlignment(Qt::AlignCenter);
    numberField->setFixedWidth(80);
    QFont number = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    number.setFamilies(QApplication::font().families());
    number.setStyleHint(QFont::Monospace);
    number.setPointSize(14);
    number.setWeight(QFont::DemiBold);
    numberField->setFont(number);
    keepLeftToRight(numberField);
    setFigureFont(status, 13, QFont::Bold);
    // A label guesses its text format by default, so a user name holding markup would be rendered
    // instead of shown as typed.
    for (QLabel *label : {status, author, entered})
        label->setTextFormat(Qt::PlainText);
    for (QLabel *figure : {total, withTax, tax, quantities, bonuses}) {
        setFigureFont(figure, 14, QFont::DemiBold);
        figure->setTextFormat(Qt::PlainText);
        keepLeftToRight(figure);
    }

    auto *purchase = new QPushButton(t(u"logValue.purchase"));
    auto *sale = new QPushButton(t(u"logValue.sale"));
    for (QPushButton *button : {purchase, sale}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus); // the field being typed keeps the focus
    }
    // The ids are relied on elsewhere: valuationChosen() reads 1 as sale price and anything else
    // as purchase price, and showState() picks the button by the same numbers.
    valuations->setExclusive(true);
    valuations->addButton(purchase, 0);
    valuations->addButton(sale, 1);
    // idClicked follows a click, not setChecked(), so showState() can mark the draft's valuation
    // without coming back here and marking the draft as changed.
    connect(valuations, &QButtonGroup::idClicked, this, [this](int id) { valuationChosen(id); });
    QWidget *valuationBox = rowOf({purchase, sale});
    valuationBox->layout()->setSpacing(0);

    // Short of room a row goes on in a second line; a caption stays with its field or figure.
    QList<QWidget *> rows{head};
    if (hasParty())
        rows.append(
            flowRow({caption(t(kind == S::StockVoucherKind::out ? u"stock.customer" : u"stock.supplier")),
                     partyField, partyField->nameLabel, caption(t(u"stock.salesman")), salesmanField,
                     salesmanField->nameLabel, spacer()}));
    QList<QWidget *> centre;
    if (!books->costCentres().isEmpty())
        centre += {caption(t(u"journal.costCentre")), centreField, centreField->nameLabel};
    else
        centreField->hide();
    if (hasParty())
        centre += {caption(t(u"stock.valuation")), valuationBox};
    if (!centre.isEmpty()) {
        centre.append(spacer());
        centreRow = flowRow(centre);
        rows.append(centreRow);
    }
    rows.append(makeTable());
    QList<QWidget *> totals{caption(t(u"stock.total")), total};
    // Since a transfer has a party too, this leaves count and disposal, the two kinds whose lines
    // have a tax column.
    if (!hasParty() && !isTransfer())
        totals += {caption(t(u"item.taxPercent")), tax};
    totals +=
        {caption(t(u"stock.totalWithTax")), withTax, spacer(), caption(t(u"stock.quantity")), quantities,
         caption(t(u"stock.bonus")),        bonuses};
    rows.append(flowRow(totals));
    QList<QWidget *> notes{caption(t(u"stock.notes")), notesField, caption(t(u"journal.author")), author};
    if (kind == S::StockVoucherKind::disposal)
        notes += {caption(t(u"stock.enteredOn")), entered};
    rows.append(flowRow(notes));
    // With the width hint ignored, a long message cannot force the screen wider.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows.append(message);

    // What only some kinds lay out stays the screen's.
    ownUnplaced(this, {partyField, salesmanField, centreField, valuationBox, tax, entered});
    // The store pickers are not in this list: buildHead() makes a new pair at each call and hooks
    // it itself.
    hook({dateField, numberField, notesField, partyField, salesmanField, centreField});
    buildHead();
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(rows));
    applyLayoutDirection(this);
    showState();
}

void StockVoucherController::buildHead() {
    // Made again so that the pickers offer the stores read last; the captions go with the old row.
    if (QLayout *old = head->layout()) {
        // takeAt() hands the item over, so it is deleted here, while its widget is a separate
        // object and may live on. The old layout must go before flowRow() lays out head again,
        // since a widget holds one layout at a time.
        while (QLayoutItem *item = old->takeAt(0)) {
            if (QWidget *view = item->widget();
                view && view != dateField && view != numberField && view != status) {
                view->hide();
                view->deleteLater();
            }
            delete item;
        }
        delete old;
    }
    // Needed besides the loop above: outside a transfer the second picker and its label are not in
    // the row's layout, so that loop misses them. A picker met by both is still deleted once, as
    // repeated deleteLater() calls count as one. On the first call both pointers are null.
    for (StorePick *picker : {storeField, toStoreField})
        if (picker) {
            picker->popup->hide();
            picker->hide();
            picker->nameLabel->hide();
            picker->deleteLater();
            picker->nameLabel->deleteLater();
        }
    // The members point to the new pair at once, since the old ones live on until the event loop
    // deletes them.
    storeField = makeStorePicker();
    toStoreField = makeStorePicker();
    QList<QWidget *> views{caption(t(u"stock.date")),  dateField,  caption(t(u"stock.number")), numberField,
                           caption(t(u"stock.store")), storeField, storeField->nameLabel};
    if (isTransfer()) {
        views += {caption(t(u"stock.toStore")), toStoreField, toStoreField->nameLabel};
    } else {
        // Every kind has both pickers; only a transfer shows the second.
        for (QWidget *view : QList<QWidget *>{toStoreField, toStoreField->nameLabel}) {
            view->setParent(head);
            view->hide();
        }
    }
    // Short of room the row goes on in a second line; the state stays at its end.
    flowRow(views + QList<QWidget *>{endSpacer(), status}, head);
    hook({storeField, toStoreField});
    applyLayoutDirection(head);
    // New pickers start empty and know nothing of the editing state, so both are brought in line
    // with the draft here, without waiting for a full showState().
    for (StorePick *picker : {storeField, toStoreField}) {
        showHeader(picker);
        picker->setReadOnly(!isEditing);
    }
}

// ---- State

void StockVoucherController::showState() {
    letGoOfKeys();
    for (QWidget *control : headerControls()) {
        showHeader(control);
        if (auto *field = qobject_cast<QLineEdit *>(control))
            field->setReadOnly(!isEditing);
    }
    if (QAbstractButton *button = valuations->button(draft.valuation == S::StockValuation::sale ? 1 : 0))
        button->setChecked(true);
    for (QAbstractButton *button : valuations->buttons())
        button->setEnabled(isEditing);
    // Lines may have been replaced as a whole, so the running sums are counted anew; this must
    // come before showTotals(), which prints the sums as they stand.
    recount();
    reloadTable();
    author->setText(saved ? saved->author : books->userName());
    // The day it was entered, numeric as every day the program shows.
    const std::optional<kit::Day> enteredOn =
        saved ? kit::Day::fromIso(saved->createdAt.toLocalTime().date().toString(Qt::ISODate)) : std::nullopt;
    // The moment is turned to local time before the day is taken: 22:30 UTC on the 3rd shows as
    // the 4th at UTC+3. The label stays empty before the first save.
    entered->setText(enteredOn ? enteredOn->shown() : QString());
    showStatus();
    showTotals();
    if (onChange)
        onChange();
}

void StockVoucherController::showStatus() {
    status->setText(saved ? statusText(*saved) : unsavedState(*this));
}

QCoro::Task<void> StockVoucherController::start() {
    const OpeningEnds ends(this);
    // The screen can be closed during a co_await; `self` is then null and no member may be
    // touched, hence the checks after the waits.
    QPointer<StockVoucherController> self(this);
    const std::function<QCoro::Task<void>()> job = [self] { return self ? self->loadLists() : noWork(); };
    // Without the stores no voucher starts: its save could only fail.
    const bool loaded = co_await firstLoad(job);
    if (!self || !loaded)
        co_return;
    showState();
    if (stores.isEmpty() && message->text().isEmpty())
        show(std::make_exception_ptr(kit::ServerError(u"stock.noStores"_s)));
    // The screen can still be without a voucher here, for instance when loadLists() found no last
    // one. newVoucher() gives its draft a store and asks its number itself, so the return keeps
    // the block below from asking a second time.
    if (!saved && !isEditing && books->can(u"stock.manage"_s)) {
        co_await newVoucher();
        co_return;
    }
    // A draft it was given (prepared, or carried by a copy made as its screen opened) is completed.
    if (!saved && isEditing && !isRebuilt) {
        if (!draft.store)
            draft.store = books->ownStore(stores);
        showState();
        co_await suggestNumber();
    }
}

QCoro::Task<void> StockVoucherController::newVoucher() {
    QPointer<StockVoucherController> self(this);
    const bool begun = co_await beginNew();
    if (!self || !begun)
        co_return;
    // storeForNew() gets the store of the draft being replaced, so it has to be read before
    // installDraft() overwrites it.
    installDraft(kit::StockDraft(kind, books->workingDay(), storeForNew(draft.store)));
    showState();
    focus(dateField);
    // Not awaited: the date can be typed while the proposed number is still on its way.
    suggestNumber();
}

void StockVoucherController::showEvent(QShowEvent *event) {
    DocumentScreen::showEvent(event);
    QPointer<StockVoucherController> self(this);
    if (!hasShown) {
        // Set before the opening begins, so a further show event during it goes to the branch
        // below instead of starting a second one.
        hasShown = true;
        openHolding(
            this, !isRebuilt, [self] { return self ? self->start() : noWork(); },
            [self] {
                if (self)
                    self->showStatus();
            });
        return;
    }
    // Back on top: a voucher changed by another user meanwhile shows in its new version.
    if (!isEditing && !isBusy && saved)
        QTimer::singleShot(0, this, [self] {
            if (self && self->saved)
                self->reloadSaved(*self->saved);
        });
}

// Prints the sums without counting them: code that changes a line's figures must have called
// moved() or recount() before, as valuationChosen() does.
void StockVoucherController::changedDraft() {
    isChanged = true;
    showTotals();
    if (onChange)
        onChange();
}

} // namespace ui
