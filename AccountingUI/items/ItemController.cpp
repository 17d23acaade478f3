/*
 * Runs the item card by keeping two versions of the item: the view last received from the store
 * and the draft that the fields show and change. A view comes in through show(), which replaces
 * both versions, and refreshFields() must follow to draw them and start the stock and picture
 * reads. Those reads run beside the user's work, so after waiting they check that the controller
 * still exists and, by run counters and ids, that their answer is still wanted. Stepping and
 * reloading run as busy jobs, during which the fields are read-only. The picture box at the end
 * scales whatever picture the card hands it.
 */
#include "AccountingUI/items/ItemController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/stock/ItemCards.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/AnotherDocument.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/OpeningRead.h"
#include "AccountingUI/framework/Picture.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/items/ListField.h"
#include "items/Operations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

// A missing amount is shown as zero. Fields where unset must look different from zero have to test
// for that first, as showField() does for the bag price, points and packing.
QString amountShown(const std::optional<QString> &text) {
    return kit::Amount::show(kit::Amount::api(text.value_or(u"0"_s)));
}

// An error that did not come from the server gives a null pointer here and so counts as something
// other than not found.
bool isNotFound(const std::exception_ptr &error) {
    const auto *server = api::errorAs<kit::ServerError>(error);
    return server && server->code == u"notFound"_s;
}

// The picture's bytes, as the card shows them: the server's limit, the decoder's own checks.
QImage pictureOf(const QByteArray &bytes) {
    // A picture that is too large or cannot be decoded becomes a null image instead of an error.
    // The picture box shows that as empty, and enlarge() opens nothing for it.
    try {
        return decodePicture(bytes, api::items::pictureMaxBytes);
    } catch (...) {
        return {};
    }
}

} // namespace

// books is the same store seen as company books, or null if it is not one. The cast reads the
// store member, so store must stay declared before books in the class.
ItemController::ItemController(std::shared_ptr<kit::ItemStore> itemStore, std::optional<S::ItemView> item,
                               QWidget *parent)
    : ScreenController(parent), store(std::move(itemStore)),
      books(std::dynamic_pointer_cast<kit::CompanyBooks>(store)), card(kit::emptyCard(QString())) {
    buildView();
    if (item)
        show(*item);
    refreshFields();
    QPointer<ItemController> self(this);
    // The opening read waits for the event loop. That gives freshCopy() time to fill the new
    // controller's state, including the flags load() looks at, before openCard() runs.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->openCard();
    });
}

// The fields that are redrawn, and locked outside editing. A field left out would keep the
// previous item's text, and one added here also needs its own branch in showField().
QList<QLineEdit *> ItemController::allFields() const {
    return {nameField, codeField, nameEnField, purchase, sale,     wholesale, tax,     reorder,
            unit,      type,      origin,      group,    family1,  family2,   colour,  location,
            supplier1, supplier2, offer1,      offer2,   original, notes,     foreign, serial,
            bagPrice,  points,    location2,   packing,  discount};
}

QList<ListField *> ItemController::listFields() const {
    return {unit, type, origin, group, family1, family2, colour};
}

QList<QLineEdit *> ItemController::amountFields() const {
    return {purchase, sale, wholesale, tax, reorder, bagPrice, points, packing, discount};
}

QString ItemController::screenTitle() const {
    return saved ? t(u"screen.item") + u' ' + saved->card.code : t(u"screen.item");
}

QString ItemController::unsavedQuestion() const {
    return t(u"item.unsaved");
}

// A new item has no id to come back to, so it has no place.
std::optional<Place> ItemController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"item"_s;
    where.id = saved->id;
    return where;
}

// Builds a second controller on the same store and carries the draft, the stored view, the editing
// state and whatever was already read over to it, so that a rebuilt screen goes on where this one
// stood.
ScreenController *ItemController::freshCopy() {
    // The copy shows the picture already read (or known to be missing) rather than asking for it again.
    const bool pictureKnown = knowsPicture();
    const std::optional<QByteArray> shownPicture = picture;
    if (QLineEdit *field = editedField(); field && isEditing) {
        // Takes the text still being typed into the draft before it is copied. A refused text is
        // reported but does not stop the copy.
        try {
            commit(field);
        } catch (...) {
            showError(std::current_exception(), true);
        }
    }
    auto *copy = new ItemController(store);
    copy->card = card;
    copy->codes = codes;
    copy->saved = saved;
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    copy->isRebuilt = true;
    copy->stores = stores;
    // Lists already read are handed over and spare the copy one request. If they have not arrived
    // yet, listsHanded stays false and the copy reads them itself.
    if (listsRead) {
        copy->lists = lists;
        copy->listsHanded = true;
    }
    copy->refreshFields();
    // Has to come after refreshFields(), which can reset the picture through readShown(). With
    // pictureFor set to this item, the redraw after opening finds it known and does not read it
    // again.
    if (pictureKnown && copy->saved) {
        copy->pictureFor = copy->saved->id;
        copy->pictureLanded = true;
        copy->picture = shownPicture;
        if (shownPicture)
            copy->pictureView->setPicture(pictureOf(*shownPicture));
    }
    return copy;
}

// Makes a view from the store the current one: the draft is overwritten and editing ends. Only
// state changes here, so the fields show the old item until refreshFields() runs.
void ItemController::show(const S::ItemView &view) {
    saved = view;
    card = view.card;
    codes = view.codes;
    isChanged = false;
    isEditing = false;
}

// Redraws the whole card from the current state. filling stays set while texts and boxes are being
// written, and is lowered only when they are all in place.
void ItemController::refreshFields() {
    closePopups();
    filling = true;
    if (QLineEdit *field = editedField())
        field->clearFocus();
    // Refusals belong to the texts about to be replaced; kept, they would make the next save check
    // fields that have nothing wrong.
    refused.clear();
    for (QLineEdit *field : allFields())
        showField(field);
    showChoices();
    for (QAbstractButton *button : choiceButtons())
        button->setEnabled(isEditing);
    lockWhileBusy();
    filling = false;
    showComputed();
    numberLabel->setText(saved ? QString::number(saved->number) : t(u"journal.status.new"));
    // Raised before the new reads start, so that older ones can tell they are late. A stock read
    // begun at 4 finds 5 when its answer comes and drops it.
    ++shownRun;
    readShown();
    changed();
}

// Starts the reads that belong to the shown item without waiting for them, so the fields appear at
// once. Before openCard() has set opened nothing is read, and the redraw it makes afterwards
// starts them.
void ItemController::readShown() {
    if (opened && languageBuiltIn.isCurrent()) {
        loadStock();
        // The picture stays the shown item's through an edit, a cancel or a save of it: it is read again
        // only for another item (or once stored anew).
        if (!saved || pictureFor != saved->id)
            loadPicture();
        return;
    }
    stockBar->clear();
    // Forgetting pictureFor as well makes the next redraw in the current language read the picture
    // again.
    if (!languageBuiltIn.isCurrent()) {
        picture.reset();
        pictureFor.reset();
        pictureView->setPicture({});
    }
}

QList<QAbstractButton *> ItemController::choiceButtons() const {
    return QList<QAbstractButton *>{taxBySale, exempt, hasSerials, active, miscellaneous} + kinds->buttons() +
           measures->buttons();
}

void ItemController::showChoices() {
    // A flag the item does not carry is shown as unchecked, the same as one set to false.
    const std::array<std::pair<QCheckBox *, std::optional<bool>>, 5> flags = {{
        {taxBySale, card.taxBySalePrice},
        {exempt, card.isTaxExempt},
        {hasSerials, card.hasSerials},
        {active, card.isActive},
        {miscellaneous, card.isMiscellaneous},
    }};
    for (const auto &[box, value] : flags)
        box->setChecked(value.value_or(false));
    // The enum's number serves as the button's id, so each group needs a button under every value
    // a card can hold; button() returns null for an unknown id. A card without a kind or measure
    // shows ready and scale.
    kinds->button(int(card.kind.value_or(S::ItemKind::ready)))->setChecked(true);
    measures->button(int(card.measure.value_or(S::ItemMeasure::scale)))->setChecked(true);
}

void ItemController::lockWhileBusy() {
    // The fields stay where they are, focus and cursor kept: a save on its way brings the card back, so
    // nothing typed meanwhile may seem taken.
    for (QLineEdit *field : allFields())
        field->setReadOnly(!isEditing || isBusy);
}

// Only the locks change. A full redraw here would overwrite what the user has typed.
void ItemController::onBusyChange() {
    lockWhileBusy();
}

// Writes one value of the draft into its field, then records that text as the starting point and
// forgets an earlier refusal. refreshFields() uses it for the whole card, newRecord() for the code
// alone.
void ItemController::showField(QLineEdit *field) {
    // The earlier state is put back at the end, so a call from inside refreshFields() does not
    // lower the flag while other fields are still to be filled.
    const bool wasFilling = std::exchange(filling, true);
    auto listIds = [this](ListField *list) -> std::optional<QString> {
        return kit::listEntry(card, list->list);
    };
    if (field == nameField)
        field->setText(card.name);
    else if (field == codeField)
        field->setText(card.code);
    else if (field == nameEnField)
        field->setText(card.nameEn.value_or(QString()));
    else if (field == purchase)
        field->setText(amountShown(card.prices.purchase));
    else if (field == sale)
        field->setText(amountShown(card.prices.sale));
    else if (field == wholesale)
        field->setText(amountShown(card.prices.wholesale));
    else if (field == tax)
        field->setText(amountShown(card.prices.taxPercent));
    else if (field == reorder)
        field->setText(amountShown(card.prices.reorderLevel));
    else if (field == discount)
        field->setText(amountShown(card.discountPercent));
    else if (field == bagPrice || field == points || field == packing) {
        // These three stay blank when unset, so a stored 0 can be told from no value.
        const std::optional<QString> &value = field == bagPrice ? card.bagPrice
                                              : field == points ? card.points
                                                                : card.packing;
        field->setText(value ? amountShown(value) : QString());
    } else if (field == supplier1 || field == supplier2) {
        auto *account = static_cast<AccountField *>(field);
        const std::optional<QString> &id = field == supplier1 ? card.supplier1Id : card.supplier2Id;
        std::optional<S::AccountInfo> found;
        // The card holds only the supplier's id; name and number come from the field's candidates.
        // An id not among them leaves the field empty, while the card keeps the id.
        if (id)
            for (const S::AccountInfo &known : account->candidates())
                if (known.id == *id) {
                    found = known;
                    break;
                }
        account->setAccount(found);
    } else if (auto *list = qobject_cast<ListField *>(field)) {
        list->select(listIds(list));
    } else {
        // What is left are plain optional texts. The last choice has no test of its own, so a
        // field without a branch would show the serial number.
        const std::optional<QString> *text = field == location    ? &card.location
                                             : field == location2 ? &card.location2
                                             : field == offer1    ? &card.offer1
                                             : field == offer2    ? &card.offer2
                                             : field == original  ? &card.originalNumber
                                             : field == foreign   ? &card.foreignNumber
                                             : field == notes     ? &card.notes
                                                                  : &card.serialNumber;
        field->setText(text->value_or(QString()));
    }
    // Shows a long text from its beginning rather than its end.
    field->setCursorPosition(0);
    // saveCard() compares with this text to tell whether a list field has been typed into.
    shownTexts.insert(field, field->text());
    refused.remove(field);
    filling = wasFilling;
}

// These figures come from the store and hold only for the stored prices, so they go blank as soon
// as the draft differs. An item without a profit figure shows nothing instead of 0%.
void ItemController::showComputed() {
    const bool figures = !isChanged && saved;
    withTax->setText(figures ? amountShown(saved->purchaseWithTax) : QString());
    profit->setText(figures && saved->profitPercent ? amountShown(saved->profitPercent) + u'%' : QString());
}

// Called on each redraw and when the card is hidden, so no list of suggestions stays open over
// another item.
void ItemController::closePopups() {
    for (ListField *list : listFields())
        list->popup->hide();
    supplier1->popup->hide();
    supplier2->popup->hide();
}

void ItemController::hideEvent(QHideEvent *event) {
    closePopups();
    ScreenController::hideEvent(event);
}

void ItemController::changed() {
    if (onChange)
        onChange();
}

void ItemController::showError(const std::exception_ptr &error, bool beep) {
    show(error);
    if (beep)
        QApplication::beep();
}

// ---- Loading

QCoro::Task<void> ItemController::openCard() {
    QPointer<ItemController> self(this);
    std::function<QCoro::Task<void>()> job = [this] { return load(); };
    const OpeningRead read = co_await runOpeningRead(this, std::move(job));
    if (!self)
        co_return;
    // Set before the redraw below, which would otherwise start neither the stock nor the picture
    // read.
    opened = true;
    // With nothing to show, a user who may manage items starts on a new one. newRecord() redraws
    // the card itself, so only the other branch has to.
    if (!saved && !isEditing && store->can(u"items.manage"_s))
        co_await newRecord();
    else
        refreshFields();
    // Comes last because newRecord() clears the message line and would wipe the failure out.
    if (self && read.failure)
        show(read.failure);
}

void ItemController::showLists() {
    for (ListField *list : listFields())
        list->setEntries(lists);
}

// Reads what the card needs to open: the lists, then the last item if the card has nothing to show
// yet.
QCoro::Task<void> ItemController::load() {
    QPointer<ItemController> self(this);
    const std::shared_ptr<kit::ItemStore> open = store;
    // The flag is used up by this test: the first load of a copy skips the request, and a later
    // one would read the lists afresh.
    if (!std::exchange(listsHanded, false)) {
        QList<S::ItemListInfo> loaded = co_await open->itemLists();
        if (!self)
            co_return;
        // The answer waits in a local until the controller is known to exist; assigning it
        // straight to the member could write into a deleted object.
        lists = std::move(loaded);
    }
    listsRead = true;
    showLists();
    // A rebuilt card keeps what it was handed, even if that is a blank card, and so does one
    // already holding an item or a draft.
    if (isRebuilt || saved || isEditing)
        co_return;
    std::optional<S::ItemView> last;
    try {
        last = co_await open->item(S::ItemStep::last, std::nullopt);
    } catch (...) {
        if (!isNotFound(std::current_exception()))
            throw; // a company without items opens on the empty card
    }
    // Tested again because a new item may have been started during the read.
    if (self && last && !saved && !isEditing)
        show(*last);
}

// Fills the line with the stock, for a stored item that is not being edited and is not a service,
// if the user may see stock. The line is emptied first, so an early return or a failed read leaves
// it blank rather than showing another item's figures.
QCoro::Task<void> ItemController::loadStock() {
    stockBar->clear();
    if (!saved || isEditing || !store->can(u"stock.view"_s) || saved->card.kind == S::ItemKind::service)
        co_return;
    QPointer<ItemController> self(this);
    const std::shared_ptr<kit::ItemStore> open = store;
    const quint64 asked = shownRun;
    const QString id = saved->id;
    // The stores are read once and kept for later items; after a failure the list is still empty
    // and the next item tries again.
    if (stores.isEmpty()) {
        try {
            QList<S::StoreInfo> all = co_await open->stores();
            if (!self)
                co_return;
            stores = std::move(all);
        } catch (...) {
            // the line names the stores by number
        }
    }
    S::ItemStock stock;
    try {
        QString itemId = id;
        stock = co_await open->itemStock(std::move(itemId));
    } catch (...) {
        co_return;
    }
    // The counter catches any redraw since the question was sent; the id and editing tests make
    // sure the figures still belong to what is on screen.
    if (!self || asked != shownRun || !saved || saved->id != id || isEditing)
        co_return;
    auto part = [](const QString &label, const QString &value) {
        return label + u": "_s + kit::Amount::show(kit::Amount::api(value));
    };
    QStringList parts{part(t(u"stock.available"), stock.available)};
    if (stock.cost)
        parts.append(part(t(u"item.averageCost"), *stock.cost));
    // A store found in the list goes by its name, others by their number: with store 3 unknown,
    // its part begins with "3: ".
    for (const S::StoreQuantity &entry : stock.stores) {
        QString label = QString::number(entry.number);
        for (const S::StoreInfo &known : std::as_const(stores))
            if (known.id == entry.storeId) {
                label = t.name(known.nameAr, known.nameEn);
                break;
            }
        parts.append(part(label, entry.quantity));
    }
    // An item with an average cost and two stores gives four parts here: available, cost and one
    // for each store.
    stockBar->setText(parts.join(u"   |   "_s));
}

// Reads the shown item's picture. pictureFor is set before the wait, so redraws of the same item
// meanwhile do not ask again. It has its own counter because a redraw raises shownRun even when
// the item, and so its picture, stays the same.
QCoro::Task<void> ItemController::loadPicture() {
    picture.reset();
    pictureView->setPicture({});
    pictureFor = saved ? std::optional(saved->id) : std::nullopt;
    pictureLanded = false;
    const quint64 asked = ++pictureRun;
    if (!saved)
        co_return;
    QPointer<ItemController> self(this);
    const std::shared_ptr<kit::ItemStore> open = store;
    const QString id = saved->id;
    std::optional<QByteArray> bytes;
    try {
        QString itemId = id;
        bytes = co_await open->picture(std::move(itemId));
    } catch (...) {
        // Read again at the next show.
        if (self && asked == pictureRun)
            pictureFor.reset();
        co_return;
    }
    // An answer for an item left behind, or overtaken by a later read, is dropped.
    if (!self || asked != pictureRun || !saved || saved->id != id)
        co_return;
    // Also set when the answer is that there is no picture; picture alone could not tell that from
    // a read still under way.
    pictureLanded = true;
    if (!bytes)
        co_return;
    picture = *bytes;
    pictureView->setPicture(pictureOf(*bytes));
    // Commands such as enlarging depend on picture, which has arrived after the redraw, so the
    // listener has to be told once more.
    changed();
}

// ---- Neighbours

QCoro::Task<void> ItemController::go(S::ItemStep where, bool quietly) {
    if (isBusy)
        co_return;
    QPointer<ItemController> self(this);
    // Asked before the job starts, so the card is not marked busy while the user makes up their
    // mind.
    if (isEditing && isChanged) {
        const QString question = t(u"item.unsaved");
        const QString button = t(u"action.discard");
        const bool discard = co_await confirmDestructive(this, question, button);
        if (!self || !discard)
            co_return;
    }
    std::function<QCoro::Task<void>()> job = [this, where, quietly] { return step(where, quietly); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> ItemController::step(S::ItemStep where, bool quietly) {
    QPointer<ItemController> self(this);
    const std::shared_ptr<kit::ItemStore> open = store;
    // Steps are counted from the stored item; a new or blank card has none and sends no starting
    // point.
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    const std::optional<S::ItemView> found = co_await readStep(
        QPointer<QWidget>(this), open->item(where, std::move(from)), quietly, u"client.noMoreItems"_s);
    // When the step finds nothing, the card stays exactly as it was.
    if (!self || !found)
        co_return;
    show(*found);
    refreshFields();
}

// ---- After a bulk discount

QCoro::Task<void> ItemController::applyDiscount(QString listId, kit::Decimal percent) {
    QPointer<ItemController> self(this);
    const std::shared_ptr<kit::ItemStore> open = store;
    const qint64 count = co_await open->discount(std::move(listId), percent);
    // Not reached if the store refuses the discount, so the sheet then stays open with its
    // entries.
    dismissAllSheets(self.data());
    if (!self)
        co_return;
    // The discount may have changed the prices of the shown item, so it is read again by its id. A
    // blank card has nothing to reread and goes straight to the message.
    if (saved) {
        std::function<QCoro::Task<void>()> job = [this, id = saved->id] { return reloadShown(id); };
        co_await runBusy(std::move(job));
        if (!self)
            co_return;
    }
    message->setText(t(u"item.discounted", {{u"count"_s, QString::number(count)}}));
}

QCoro::Task<void> ItemController::reloadShown(QString itemId) {
    QPointer<ItemController> self(this);
    const std::shared_ptr<kit::ItemStore> open = store;
    S::ItemView view = co_await open->item(std::move(itemId));
    if (!self)
        co_return;
    show(view);
    refreshFields();
}

// ---- Enlarged picture

void ItemController::enlarge() {
    if (!picture || presentsSheet(this))
        return;
    // Decoded again from the stored bytes, so the enlargement starts from the full picture and not
    // from the small box's scaled one.
    const QImage image = pictureOf(*picture);
    if (image.isNull())
        return;
    auto *sheet = new QDialog(this);
    sheet->setObjectName(u"enlargedPicture"_s);
    sheet->setWindowTitle(screenTitle());
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(20, 20, 20, 20);
    // Made without a parent; adding it to the sheet's layout gives it one, and it is freed along
    // with the sheet.
    auto *shown = new QLabel;
    shown->setAlignment(Qt::AlignCenter);
    shown->setFixedSize(640, 520);
    // The proportions are kept inside the 640 by 520 frame: a picture of 1280 by 800 is halved to
    // 640 by 400 and centred.
    shown->setPixmap(
        QPixmap::fromImage(image.scaled(640, 520, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    layout->addWidget(shown, 0, Qt::AlignCenter);
    auto *close = new QPushButton(t(u"action.close"));
    QPointer<ItemController> self(this);
    // The sheet is the connection's context, so the link goes when the sheet does.
    connect(close, &QPushButton::clicked, sheet, [self] { dismissAllSheets(self.data()); });
    layout->addWidget(close, 0, Qt::AlignCenter);
    applyLayoutDirection(sheet);
    sheet->open();
}

// ---- Picture box

PictureBox::PictureBox(QWidget *parent) : QLabel(parent) {
    setFixedSize(150, 92);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
}

// Keeps the picture at full size, so each rescale starts from the original and repeated resizing
// does not blur it.
void PictureBox::setPicture(const QImage &image) {
    shown = image;
    rescale();
}

void PictureBox::rescale() {
    // Scaling needs a real image; a null one empties the box, which is how the card removes a
    // picture.
    if (shown.isNull()) {
        clear();
        return;
    }
    // Fits the picture inside the frame: a square one is limited by the box's height and leaves
    // room at both sides.
    setPixmap(QPixmap::fromImage(
        shown.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void PictureBox::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    rescale();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event) {
    QLabel::mouseDoubleClickEvent(event);
    // The callback is optional; without one a double click has only the label's normal effect.
    if (onDoubleClick)
        onDoubleClick();
}

} // namespace ui
