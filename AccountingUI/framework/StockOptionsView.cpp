/*
 * Lets the user choose which stock items a list shows, through a short bar of pickers and a full
 * sheet of search options. Both work on a kit::StockOptions: they show its values, and on reading
 * write back only what they have fields for, leaving the rest as it was. Stores and item lists are
 * read once by readStockChoices, or handed over by a caller that has them, and fill the pickers.
 * Pickers are matched to values by position in the fixed lists at the top, or by an id kept with
 * the entry. The sheet reports through one callback, with the chosen options or with none when it
 * is cancelled.
 */
#include "AccountingUI/framework/StockOptionsView.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/MoreNote.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/Started.h"
#include "AccountingUI/framework/StorePicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The order here is the order of entries in the bar's picker: fill adds them by it, showOptions
// finds the index in it and readOptions turns the index back into a value. Since all three use
// this list, reordering it keeps them in step.
const QList<S::StockShow> &showCases() {
    static const QList<S::StockShow> cases = {S::StockShow::all, S::StockShow::notZero,
                                              S::StockShow::positive, S::StockShow::negative,
                                              S::StockShow::zero};
    return cases;
}

const QList<S::StockSort> &sortCases() {
    static const QList<S::StockSort> cases = {S::StockSort::code, S::StockSort::name,
                                              S::StockSort::available};
    return cases;
}

// One row of the sheet with a lower and an upper amount. The name is the stem of the keys in the
// ranges map, so purchase gives purchaseFrom and purchaseTo, and the member pointers say which
// options the two fields show and set.
struct Range {
    const char16_t *title;
    const char16_t *name;
    std::optional<kit::Decimal> kit::StockOptions::*from;
    std::optional<kit::Decimal> kit::StockOptions::*to;
};

const QList<Range> &amountRanges() {
    static const QList<Range> ranges = {
        {u"item.purchasePrice", u"purchase", &kit::StockOptions::purchaseFrom,
         &kit::StockOptions::purchaseTo},
        {u"item.salePrice", u"sale", &kit::StockOptions::saleFrom, &kit::StockOptions::saleTo},
        {u"stock.available", u"stock", &kit::StockOptions::stockFrom, &kit::StockOptions::stockTo},
    };
    return ranges;
}

// A name that is not in the map gives a null member pointer, which callers apply without testing.
// Every entry of conditionNames therefore needs its pair here; a new condition has to be added in
// both places.
bool kit::StockOptions::*conditionField(const QString &name) {
    static const QMap<QString, bool kit::StockOptions::*> fields = {
        {u"onlyActive"_s, &kit::StockOptions::onlyActive},
        {u"belowCost"_s, &kit::StockOptions::belowCost},
        {u"reorderReached"_s, &kit::StockOptions::reorderReached},
        {u"zeroCost"_s, &kit::StockOptions::zeroCost},
        {u"hasMoreCodes"_s, &kit::StockOptions::hasMoreCodes},
        {u"isScale"_s, &kit::StockOptions::isScale},
        {u"hasDiscount"_s, &kit::StockOptions::hasDiscount},
    };
    return fields.value(name);
}

// Both the sheet's picker and chosen rely on this order. The picker has an entry for all in front,
// so the kind at position n here is entry n + 1 there.
const QList<S::ItemKind> &offeredKinds() {
    static const QList<S::ItemKind> kinds = {S::ItemKind::ready, S::ItemKind::rawMaterial,
                                             S::ItemKind::packing};
    return kinds;
}

// A missing bound shows as an empty field, and an empty field is read back as no bound, so zero
// and no limit stay distinct.
QLineEdit *amountField(const std::optional<kit::Decimal> &value) {
    auto *field = new QLineEdit(value ? kit::Amount::show(*value) : QString());
    field->setFixedWidth(110);
    keepLeftToRight(field);
    return field;
}

QWidget *pair(QWidget *first, QWidget *second) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(first);
    layout->addWidget(new QLabel(u"-"_s));
    layout->addWidget(second);
    layout->addStretch(1);
    return row;
}

// The index a picker starts at, kept in its property: a picker left there keeps the options' value.
constexpr const char *startIndex = "startIndex";

// Tells a picker the user left alone from one set to the first entry on purpose, which the index
// alone cannot do when the options name something the picker does not offer. Choosing another
// entry and then returning to the first one counts as untouched.
bool untouched(const QComboBox *picker) {
    return picker->currentIndex() == picker->property(startIndex).toInt();
}

} // namespace

// Adds the fixed entries, so it has to run once and before showOptions: a second call would add
// them again, and an index set on an empty picker has no effect.
void StockBar::fill() const {
    kit::Texts &t = kit::Texts::shared();
    for (const S::StockShow each : showCases())
        show->addItem(t(u"stockShow."_s + api::wire(each)));
    for (const S::StockSort each : sortCases())
        sort->addItem(t(u"stockSort."_s + api::wire(each)));
    makeMoreNote(more);
}

void StockBar::showOptions(const kit::StockOptions &options, const QList<S::StoreInfo> &stores) const {
    kit::Texts &t = kit::Texts::shared();
    // Emptied first, so the bar can be shown again with other stores. The first entry stands for
    // all stores and carries no id; it stays current when the options name no store, or one that
    // is not in the list.
    store->clear();
    store->addItem(t(u"report.all"));
    for (const S::StoreInfo &each : stores) {
        store->addItem(QString::number(each.number) + u" - "_s + t.name(each.nameAr, each.nameEn), each.id);
        if (options.storeId && *options.storeId == each.id)
            store->setCurrentIndex(store->count() - 1);
    }
    // A value missing from the list gives index -1, which is raised to 0 so that the picker shows
    // its first entry instead of a blank.
    show->setCurrentIndex(std::max(0, int(showCases().indexOf(options.show))));
    sort->setCurrentIndex(std::max(0, int(sortCases().indexOf(options.sort))));
    text->setText(options.text);
    showMoreNote(more, options.hasMore());
}

QList<QWidget *> StockBar::views() const {
    return {captionLabel(u"item.name"_s),
            text,
            captionLabel(u"stock.store"_s),
            store,
            captionLabel(u"stock.available"_s),
            show,
            captionLabel(u"report.order"_s),
            sort,
            more};
}

// Changes only the text, store, show and sort of the options passed in; what was set in the sheet
// stays. With no stores to offer, the picker holds nothing but all, so reading it would wipe a
// store chosen earlier; the stored id is kept instead.
void StockBar::readOptions(kit::StockOptions &options, const QList<S::StoreInfo> &stores) const {
    options.text = kit::drafts::trimmedSpaces(text->text());
    if (!stores.isEmpty())
        options.storeId = chosenString(store);
    options.show = showCases().value(std::max(0, show->currentIndex()), S::StockShow::all);
    options.sort = sortCases().value(std::max(0, sort->currentIndex()), S::StockSort::code);
}

QCoro::Task<StockChoices> readStockChoices(std::shared_ptr<kit::CompanyBooks> books) {
    // Asked together; without the stores the screen works on, the choice offering all only.
    Started<QList<S::StoreInfo>> stores = books->stores();
    // Both reads are made before the first await below, so the second does not wait for the first
    // to finish. A read that fails gives none, which becomes an empty list, and does not spoil the
    // other.
    Started<QList<S::ItemListInfo>> lists = books->itemLists();
    StockChoices read;
    std::optional<QList<S::StoreInfo>> storesRead = co_await stores.answerOrNone();
    std::optional<QList<S::ItemListInfo>> listsRead = co_await lists.answerOrNone();
    read.stores = storesRead.value_or(QList<S::StoreInfo>());
    read.lists = listsRead.value_or(QList<S::ItemListInfo>());
    co_return read;
}

// Returns false only when the screen went away during the read. The two output pointers are
// written after that test, so they may point into the screen itself; a caller that gets false must
// not touch the screen either. Choices handed in are used without any wait, so the screen needs no
// test on that path.
QCoro::Task<bool> takeStockChoices(QPointer<QObject> screen, std::optional<StockChoices> handed,
                                   std::shared_ptr<kit::CompanyBooks> books, QList<S::StoreInfo> *stores,
                                   QList<S::ItemListInfo> *lists) {
    StockChoices read;
    if (handed) {
        read = std::move(*handed);
    } else {
        read = co_await readStockChoices(std::move(books));
        if (!screen)
            co_return false;
    }
    *stores = std::move(read.stores);
    *lists = std::move(read.lists);
    co_return true;
}

// Each name serves as the key of the check box in the conditions map, as the end of its text key
// and as the name conditionField looks up. The order is that of the boxes in the sheet.
const QStringList &StockOptionsView::conditionNames() {
    static const QStringList names = {u"onlyActive"_s,   u"belowCost"_s, u"reorderReached"_s, u"zeroCost"_s,
                                      u"hasMoreCodes"_s, u"isScale"_s,   u"hasDiscount"_s};
    return names;
}

const QList<S::ItemListKind> &StockOptionsView::listKinds() {
    static const QList<S::ItemListKind> kinds = {
        S::ItemListKind::unit,    S::ItemListKind::origin,  S::ItemListKind::_type, S::ItemListKind::group,
        S::ItemListKind::family1, S::ItemListKind::family2, S::ItemListKind::colour};
    return kinds;
}

// Builds the sheet from the options it is opened with. They move into start, which the body reads
// from here on and which chosen later copies as its base. The callback is held in done: submitting
// calls it with the options, cancelling with none.
StockOptionsView::StockOptionsView(QWidget *parent, kit::StockOptions options, QList<S::StoreInfo> stores,
                                   QList<S::ItemListInfo> lists, QList<S::AccountInfo> accounts,
                                   Done finished)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.search"), u"action.show"_s, 820, [this] { return submit(); },
          [this] { done(std::nullopt); }),
      textField(new QLineEdit(options.text)), supplierField(new AccountText(std::move(accounts))),
      store1(new StorePicker(stores)), store2(new StorePicker(stores)),
      idleFrom(new DateField(options.idleFrom)), idleTo(new DateField(options.idleTo)),
      kindPicker(new QComboBox), location(new QLineEdit(options.location)),
      foreignNumber(new QLineEdit(options.foreignNumber)), start(std::move(options)),
      done(std::move(finished)) {
    kit::Texts &t = kit::Texts::shared();
    auto *sides = new QWidget;
    auto *sideBySide = new QHBoxLayout(sides);
    sideBySide->setContentsMargins(0, 0, 0, 0);
    sideBySide->setSpacing(24);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    for (QFormLayout *form : {left, right}) {
        form->setVerticalSpacing(8);
        sideBySide->addLayout(form, 1);
        sideBySide->setAlignment(form, Qt::AlignTop);
    }
    left->addRow(t(u"item.name"), textField);
    // The field shows the supplier's code, and chosen has the field turn its text back into an
    // account.
    if (start.supplier)
        supplierField->setText(start.supplier->code);
    supplierField->addTo(left, t(u"stock.supplier"));
    store1->setStore(start.storeId);
    store2->setStore(start.store2Id);
    left->addRow(t(u"stock.store1"), store1);
    left->addRow(t(u"stock.store2"), store2);
    for (const Range &range : amountRanges()) {
        const QString name = QString::fromUtf16(range.name);
        QLineEdit *from = amountField(start.*range.from);
        QLineEdit *to = amountField(start.*range.to);
        // The keys must be the ones chosen asks for, the name followed by From or To, because its
        // lookup uses the field it finds without testing it.
        ranges.insert(name + u"From"_s, from);
        ranges.insert(name + u"To"_s, to);
        left->addRow(t(QString::fromUtf16(range.title)), pair(from, to));
    }
    QLineEdit *tax = amountField(start.taxPercent);
    ranges.insert(u"tax"_s, tax);
    left->addRow(t(u"item.taxPercent"), tax);
    left->addRow(t(u"stock.idle"), pair(idleFrom, idleTo));
    for (const QString &name : conditionNames()) {
        auto *box = new QCheckBox(t(u"stockOption."_s + name));
        box->setChecked(start.*conditionField(name));
        conditions.insert(name, box);
        left->addRow(box);
    }
    for (const S::ItemListKind kind : listKinds()) {
        auto *picker = new QComboBox;
        picker->addItem(t(u"report.all"));
        // Looked up once per kind and compared with every entry below. If the chosen id is not
        // among the entries, the picker stays at all, and the choice survives only because of the
        // start index recorded after the loop.
        const auto chosenId = start.lists.constFind(kind);
        for (const S::ItemListInfo &entry : std::as_const(lists)) {
            if (entry.kind != kind)
                continue;
            picker->addItem(entry.name, entry.id);
            if (chosenId != start.lists.constEnd() && *chosenId == entry.id)
                picker->setCurrentIndex(picker->count() - 1);
        }
        // Recorded after the entries are added and the chosen one is selected; taken any earlier,
        // a picker nobody touched would look changed.
        picker->setProperty(startIndex, picker->currentIndex());
        listPickers.insert(kind, picker);
        right->addRow(t(u"item."_s + api::wire(kind)), picker);
    }
    kindPicker->addItem(t(u"report.all"));
    for (const S::ItemKind kind : offeredKinds()) {
        kindPicker->addItem(t(u"itemKind."_s + api::wire(kind)));
        if (start.kind == kind)
            kindPicker->setCurrentIndex(kindPicker->count() - 1);
    }
    // A kind the picker does not offer leaves it at all, and this index then lets chosen keep that
    // kind if the picker is not moved.
    kindPicker->setProperty(startIndex, kindPicker->currentIndex());
    right->addRow(t(u"item.kind"), kindPicker);
    right->addRow(t(u"item.location"), location);
    right->addRow(t(u"item.foreignNumber"), foreignNumber);
    fields()->addRow(sides);
    // Applied after every row is in place, so that all the fields made above are covered.
    applyLayoutDirection(this);
    textField->setFocus(Qt::OtherFocusReason);
}

// Reads one typed amount: blank text means no limit, and text that cannot be read throws. A
// leading minus is handled here for the stock bounds alone, as stock on hand can fall below zero:
// -5 in stockFrom is read as 5 and negated. In any other field the text goes to the parser whole.
std::optional<kit::Decimal> StockOptionsView::amount(const QString &name, const QString &typed) {
    const QString text = kit::drafts::trimmedSpaces(typed);
    if (text.isEmpty())
        return std::nullopt;
    std::optional<kit::Decimal> value;
    // The test is on the start of the key, so it covers stockFrom and stockTo; another range whose
    // name began the same way would take negative amounts too.
    if (text.startsWith(u'-') && name.startsWith(u"stock"_s)) {
        // A blank after the sign would read as zero.
        const QString rest = text.mid(1);
        // For a lone minus the value stays empty, so it ends in the error below rather than as a
        // bound of zero.
        if (!kit::drafts::trimmedSpaces(rest).isEmpty())
            if (const std::optional<kit::Decimal> read = kit::Amount::parse(rest))
                value = -*read;
    } else {
        value = kit::Amount::parse(text);
    }
    if (!value)
        throw kit::ServerError(u"client.amountInvalid"_s);
    return value;
}

// Starts from a copy of the opening options, so that what the sheet has no field for, such as show
// and sort, passes through unchanged. It changes nothing in the sheet's own state, so after a
// field fails the user can correct it and submit again.
kit::StockOptions StockOptionsView::chosen() const {
    kit::StockOptions result = start;
    result.text = kit::drafts::trimmedSpaces(textField->text());
    result.supplier = supplierField->resolve();
    result.storeId = store1->store();
    result.store2Id = store2->store();
    // A field that does not read is the one the sheet focuses with its error.
    const auto typed = [this](const QString &name) {
        // The name is passed on to amount as well, since it decides whether a minus is handled.
        QLineEdit *field = ranges.value(name);
        return readField(field, [&name](QLineEdit *in) { return amount(name, in->text()); });
    };
    for (const Range &range : amountRanges()) {
        const QString name = QString::fromUtf16(range.name);
        result.*range.from = typed(name + u"From"_s);
        result.*range.to = typed(name + u"To"_s);
    }
    result.taxPercent = typed(u"tax"_s);
    // Each day goes through readField like the amounts, so an unreadable one is reported at its
    // own field.
    result.idleFrom = readField(idleFrom, &DateField::searchedDay);
    result.idleTo = readField(idleTo, &DateField::searchedDay);
    for (const QString &name : conditionNames())
        result.*conditionField(name) = conditions.value(name)->isChecked();
    for (const S::ItemListKind kind : listKinds()) {
        const QComboBox *picker = listPickers.value(kind);
        if (untouched(picker))
            continue; // an entry the lists lack stays chosen
        const QVariant id = picker->currentData();
        // The user moved the picker back to all, so the kind is removed from the map rather than
        // stored with an empty id.
        if (picker->currentIndex() <= 0 || !id.isValid())
            result.lists.remove(kind);
        else
            result.lists.insert(kind, id.toString());
    }
    if (!untouched(kindPicker)) {
        const int at = kindPicker->currentIndex();
        // Entry 0 is all and means no kind; entry 2 gives offeredKinds at 1, which is rawMaterial.
        result.kind = at <= 0 ? std::nullopt : std::optional<S::ItemKind>(offeredKinds().value(at - 1));
    }
    result.location = kit::drafts::trimmedSpaces(location->text());
    result.foreignNumber = kit::drafts::trimmedSpaces(foreignNumber->text());
    return result;
}

QCoro::Task<void> StockOptionsView::submit() {
    // A field that cannot be read throws here, before done is called, so the callback never gets
    // half-read options.
    const kit::StockOptions result = chosen();
    done(result);
    // Nothing is awaited, but this makes the function a coroutine, so that an error thrown above
    // reaches the caller through the task and not at the call.
    co_return;
}

} // namespace ui
