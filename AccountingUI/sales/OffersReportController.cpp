/*
 * Lists the offers that match the filter bar in a grid, and lets the user save that list as a
 * file, open an item or move the end day of all the matching offers. barFilter turns the fields
 * into a filter, and load sends it to the server, then keeps the answer in rows and the filter in
 * wanted. The file and the extension work from wanted and not from the fields, so they cover what
 * was last loaded even if the bar has been edited since. Grid rows and rows share one order, which
 * is how a selected line finds its offer. After each wait for the server a QPointer tells whether
 * the screen still exists.
 */
#include "AccountingUI/sales/OffersReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/sales/ExtendOffersForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The order must match the cells gridRow builds, since a cell belongs to a column by its position
// alone.
QList<Grid::Column> offerColumns() {
    using K = Grid::Kind;
    return {{u"item.code"_s, {}, K::code, 120},         {u"item.name"_s, {}, K::text, 260},
            {u"invoice.quantity"_s, {}, K::amount, 85}, {u"item.purchasePrice"_s, {}, K::amount, 95},
            {u"item.cost"_s, {}, K::amount, 90},        {u"offer.priceOfOne"_s, {}, K::amount, 95},
            {u"offer.start"_s, {}, K::code, 100},       {u"offer.end"_s, {}, K::code, 100}};
}

// Blank text and text that cannot be parsed both give none. A caller that must tell them apart has
// to look at the text itself, as checkFilterField does.
std::optional<kit::Decimal> typedQuantity(const QLineEdit *field) {
    const QString text = kit::drafts::trimmedSpaces(field->text());
    if (text.isEmpty())
        return std::nullopt;
    return kit::Amount::parse(text);
}

} // namespace

OffersReportController::OffersReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               kit::ReportFilter start, QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent), codeField(new QLineEdit(this)),
      nameField(new QLineEdit(this)), quantityFrom(new QLineEdit(this)), quantityTo(new QLineEdit(this)),
      startFrom(new DateField(std::nullopt, this)), startTo(new DateField(std::nullopt, this)),
      endFrom(new DateField(std::nullopt, this)), endTo(new DateField(std::nullopt, this)),
      count(makeTotalPair(u"offer.count"_s, this)), table(fittedHeadings(offerColumns())) {
    // With this widget as parent, Qt deletes the labels along with it.
    count.label->setParent(this);
    count.value->setParent(this);
    codeField->setFixedWidth(130);
    nameField->setFixedWidth(200);
    // The fixed left-to-right direction keeps AlignRight at the right edge; in a right-to-left
    // layout Qt would mirror it to the left.
    for (QLineEdit *quantity : {quantityFrom, quantityTo}) {
        quantity->setFixedWidth(70);
        quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        quantity->setLayoutDirection(Qt::LeftToRight);
    }
    // The table keeps these callbacks, so they hold a QPointer, which turns null when the screen
    // is destroyed, instead of a bare this.
    QPointer<OffersReportController> self(this);
    table.onOpen = [self](int) {
        if (self)
            self->openItem();
    };
    table.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
}

// Cells follow the order of offerColumns. An offer without a cost gets an empty cell, so an
// unknown cost does not read as zero.
Grid::Row OffersReportController::gridRow(const S::OfferView &offer) {
    return {{offer.code, kit::Texts::shared().name(offer.name, offer.nameEn), shownAmount(offer.quantity),
             shownAmount(offer.purchasePrice), offer.cost ? shownAmount(*offer.cost) : QString(),
             shownAmount(offer.price), shownDay(offer.startDate), shownDay(offer.endDate)}};
}

QString OffersReportController::screenTitle() const {
    return t(u"map.3.09");
}

// The cast holds because makeCopy below builds this class. The copy loads here only if this screen
// has loaded once; otherwise its own first showing starts the load.
ScreenController *OffersReportController::freshCopy() {
    auto *copy = static_cast<OffersReportController *>(makeCopy());
    if (isShown)
        copy->readFilterBar();
    return copy;
}

// Fields are paired by index, so inputFields must give the same order on both objects. The text is
// copied as it stands, even when it has not been checked yet.
ReportController *OffersReportController::makeCopy() {
    auto *copy = new OffersReportController(books, filter);
    const QList<QLineEdit *> mine = inputFields();
    const QList<QLineEdit *> theirs = copy->inputFields();
    for (qsizetype i = 0; i < mine.size(); ++i)
        theirs[i]->setText(mine[i]->text());
    return copy;
}

QList<QWidget *> OffersReportController::filterViews() {
    return {captionLabel(u"item.code"_s),        codeField,    captionLabel(u"item.name"_s), nameField,
            captionLabel(u"invoice.quantity"_s), quantityFrom, captionLabel(u"report.to"_s), quantityTo};
}

QList<QWidget *> OffersReportController::secondRowViews() {
    return {captionLabel(u"offer.start"_s), startFrom, captionLabel(u"report.to"_s), startTo,
            captionLabel(u"offer.end"_s),   endFrom,   captionLabel(u"report.to"_s), endTo};
}

QList<QLineEdit *> OffersReportController::inputFields() {
    return {codeField, nameField, startFrom, startTo, endFrom, endTo, quantityFrom, quantityTo};
}

// Three cases: a date field without any digit is an open bound, a quantity may be blank but must
// parse otherwise, and the remaining fields go to the base class. The date case has to come first,
// because an empty mask would otherwise be judged as a date.
bool OffersReportController::checkFilterField(QLineEdit *field) {
    if (auto *day = qobject_cast<DateField *>(field); day && kit::Day::digits(day->text()).isEmpty()) {
        clearMessage(); // a mask alone leaves that bound open
        return true;
    }
    if (field == quantityFrom || field == quantityTo) {
        if (!kit::drafts::trimmedSpaces(field->text()).isEmpty() && !typedQuantity(field)) {
            show(std::make_exception_ptr(kit::ServerError(u"client.amountInvalid"_s)));
            return false;
        }
        clearMessage();
        return true;
    }
    const bool accepted = ReportController::checkFilterField(field);
    if (accepted)
        clearMessage();
    return accepted;
}

// Each blank field leaves its part of the filter unset, so it does not narrow the list. A quantity
// that cannot be parsed would also come out as no bound, without an error, which is why
// checkFilterField has to run first.
kit::OfferFilter OffersReportController::barFilter() const {
    kit::OfferFilter made;
    const QString code = kit::drafts::trimmedSpaces(codeField->text());
    if (!code.isEmpty())
        made.code = kit::Digits::latin(code);
    const QString name = kit::drafts::trimmedSpaces(nameField->text());
    if (!name.isEmpty())
        made.name = name;
    made.startFrom = startFrom->day();
    made.startTo = startTo->day();
    made.endFrom = endFrom->day();
    made.endTo = endTo->day();
    made.quantityFrom = typedQuantity(quantityFrom);
    made.quantityTo = typedQuantity(quantityTo);
    return made;
}

// The filter handed in is ignored, since the bar holds all the conditions. The filter and the
// books are copied into locals before the wait: the fields may change meanwhile, and the screen
// may be gone when the answer comes. If the request throws, the old rows, wanted and isShown stay
// as they were.
QCoro::Task<void> OffersReportController::load(kit::ReportFilter) {
    QPointer<OffersReportController> self(this);
    const kit::OfferFilter asked = barFilter();
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QList<S::OfferView> offers = co_await open->offers(asked);
    if (!self)
        co_return;
    // rows and wanted change together with no wait in between, so the file and the extension never
    // pair a new filter with an old list.
    rows = std::move(offers);
    wanted = asked;
    isShown = true;
    QList<Grid::Row> shown;
    shown.reserve(rows.size());
    for (const S::OfferView &offer : std::as_const(rows))
        shown.append(gridRow(offer));
    table.rows = std::move(shown);
    table.reload();
    count.value->setText(QString::number(rows.size()));
}

QCoro::Task<QByteArray> OffersReportController::file(S::ReportFormat format) {
    return books->offersFile(wanted, format);
}

void OffersReportController::search() {
    codeField->setFocus(Qt::OtherFocusReason);
    codeField->selectAll();
}

// Tests the selection against both lists, because callers use the grid's index directly on rows. A
// negative index means no selection.
bool OffersReportController::hasSelectedRow() const {
    const int row = table.selectedRow();
    return row >= 0 && row < table.rows.size() && row < rows.size();
}

void OffersReportController::openItem() {
    if (!hasSelectedRow() || !app || !app->openBooks())
        return;
    // Through the document kind, so that a card already showing the item comes forward.
    app->showDocument(u"item"_s, rows[table.selectedRow()].itemId);
}

// The bar is read first so that the count shown in the form belongs to the current fields. After
// the wait, self is tested before presentsSheet(this), as this may no longer exist. Nothing opens
// when a field was refused, another sheet is up or the list is empty.
QCoro::Task<void> OffersReportController::askExtension() {
    QPointer<OffersReportController> self(this);
    const bool read = co_await readFilterBar();
    if (!read || !self || presentsSheet(this) || rows.isEmpty())
        co_return;
    auto *form = new ExtendOffersForm(this, int(rows.size()), std::nullopt,
                                      [self](std::optional<kit::Day> day) -> QCoro::Task<void> {
                                          return self ? self->extendChosen(day) : noWork();
                                      });
    form->open();
}

// Called by the form with the chosen day, or with none, which just closes the sheets. If
// extendOffers throws, the coroutine ends before the dismissal below, so this method leaves the
// form open.
QCoro::Task<void> OffersReportController::extendChosen(std::optional<kit::Day> day) {
    QPointer<OffersReportController> self(this);
    if (!day) {
        dismissAllSheets(QPointer<QWidget>(this));
        co_return;
    }
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // A copy, so that a load finishing during the request cannot change which offers are extended.
    const kit::OfferFilter extended = wanted;
    const qint64 n = co_await open->extendOffers(extended, *day);
    if (!self)
        co_return;
    // Reloads to show the new end days. Offers may leave the list here: with an end range up to 30
    // June, an offer extended to 31 December no longer matches.
    co_await readFilterBar();
    if (!self)
        co_return;
    // Set after the reload, because checkFilterField clears the message when a field passes.
    message->setText(t(u"offer.extended", {{u"count"_s, QString::number(n)}}));
    setTone(message, Tone::faint);
    dismissAllSheets(QPointer<QWidget>(this));
}

CommandList OffersReportController::moreCommands() {
    QPointer<OffersReportController> self(this);
    Command extend{.id = u"extendOffers"_s, .icon = u"calendar.badge.plus"_s};
    // Needs an idle screen, at least one listed offer and the right to manage sales.
    extend.isEnabled = [self] {
        return self && !self->isBusy && !self->rows.isEmpty() && self->books->can(u"sales.manage"_s);
    };
    extend.run = [self]() -> QCoro::Task<void> { return self ? self->askExtension() : noWork(); };
    Command offers{.id = u"offers"_s, .icon = u"gift"_s, .inToolbar = false};
    offers.isEnabled = alwaysEnabled;
    offers.run = [self]() -> QCoro::Task<void> {
        if (self && self->app)
            self->app->openKind(u"offers"_s);
        return noWork();
    };
    Command item{.id = u"item"_s, .icon = u"shippingbox"_s};
    item.isEnabled = [self] { return self && self->hasSelectedRow(); };
    item.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openItem();
        return noWork();
    };
    return {std::nullopt, extend, offers, item};
}

void OffersReportController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    if (isShown)
        return;
    // Every showing tries again until one load has succeeded.
    QPointer<OffersReportController> self(this);
    // The zero timer lets the show event finish before the load starts. isShown is tested again
    // when it fires, since a load may have succeeded in between; giving this as context drops the
    // call if the screen is destroyed.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->isShown)
            self->refreshAndFocus();
    });
}

} // namespace ui
