// The order screen's state and layout: creation, the kinds' differences, the screen overrides, the rows of
// the view, the full refresh and the first display.
#include "AccountingUI/orders/OrderController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/TypedNumber.h"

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

namespace {

QLabel *caption(const QString &text) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget *spacer() {
    auto *space = new QWidget;
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}

QWidget *rowOf(const QList<QWidget *> &views) {
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *view : views)
        layout->addWidget(view);
    return line;
}

void setFigureFont(QWidget *view, int size, QFont::Weight weight) {
    QFont font = view->font();
    font.setPointSize(size);
    font.setWeight(weight);
    view->setFont(font);
}

AccountField *accountField(const QList<S::AccountInfo> &accounts) {
    auto *field = new AccountField(accounts);
    field->setFixedSize(110, 24);
    field->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return field;
}

} // namespace

OrderController::OrderController(std::shared_ptr<kit::CompanyBooks> openBooks, S::OrderKind orderKind,
                                 std::optional<S::OrderView> shown, std::optional<kit::OrderDraft> prepared,
                                 QWidget *parent)
    : LinesController(std::move(openBooks), nullptr, parent), kind(orderKind),
      draft(orderKind, books->workingDay(), std::nullopt), saved(std::move(shown)),
      dateField(new DateField(std::nullopt)), numberField(new QLineEdit),
      partyField(accountField(books->accounts())), attentionField(new QLineEdit), subjectField(new QLineEdit),
      notesField(new QLineEdit), status(new QLabel), author(new QLabel), total(new QLabel),
      discount(new QLabel), net(new QLabel), tax(new QLabel), grandTotal(new QLabel) {
    askConfirm = [this](QString question, QString destructive) {
        return confirmDestructive(this, std::move(question), std::move(destructive));
    };
    if (prepared) {
        draft = std::move(*prepared);
        isChanged = true;
        isEditing = true;
        draft.goods.lines.append(kit::InvoiceDraft::Line());
    } else if (saved) {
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

bool OrderController::hasUnsavedChanges() const {
    return isChanged && !draft.isEmpty();
}

QString OrderController::unsavedQuestion() const {
    return t(u"voucher.unsaved");
}

std::optional<Place> OrderController::place() const {
    if (!saved)
        return std::nullopt;
    // One type for every kind: the order read again by id decides its screen.
    Place where;
    where.type = u"quotation"_s;
    where.id = saved->id;
    return where;
}

ScreenController *OrderController::freshCopy() {
    if (QLineEdit *field = editedField()) {
        // A typed code would need an item lookup; it is left behind.
        const std::optional<CellPosition> cell = cellPosition(field);
        if (!cell || cell->column != C::code)
            commit(field, true);
    }
    auto *copy = new OrderController(books, kind, saved);
    copy->draft = draft;
    copy->suggested = suggested;
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    copy->isRebuilt = true;
    copy->showAll();
    return copy;
}

// ---- Layout

void OrderController::buildView() {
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
    for (QLabel *label : {status, author})
        label->setTextFormat(Qt::PlainText);
    for (QLabel *figure : {total, discount, net, tax, grandTotal}) {
        setFigureFont(figure, 14, QFont::DemiBold);
        figure->setTextFormat(Qt::PlainText);
        keepLeftToRight(figure);
    }
    attentionField->setMinimumWidth(160);
    subjectField->setMinimumWidth(220);

    const QString partyKey =
        kind == S::OrderKind::supplierOrder ? u"invoice.supplier"_s : u"invoice.customer"_s;
    QList<QWidget *> rows{rowOf({caption(t(u"invoice.date")), dateField, caption(t(u"invoice.number")),
                                 numberField, spacer(), status})};
    rows.append(rowOf({caption(t(partyKey)), partyField, partyField->nameLabel,
                       caption(t(u"order.attention")), attentionField, spacer()}));
    if (!isDelivery())
        rows.append(rowOf({caption(t(u"order.subject")), subjectField, spacer()}));
    else
        subjectField->hide();
    rows.append(makeTable());
    QList<QWidget *> totals{caption(t(u"invoice.total")), total};
    if (!isDelivery())
        totals += {caption(t(u"invoice.discount")), discount, caption(t(u"invoice.net")),        net,
                   caption(t(u"invoice.tax")),      tax,      caption(t(u"invoice.grandTotal")), grandTotal};
    else
        for (QLabel *figure : {discount, net, tax, grandTotal})
            figure->hide();
    totals.append(spacer());
    rows.append(rowOf(totals));
    rows.append(rowOf({caption(t(u"invoice.notes")), notesField, caption(t(u"journal.author")), author}));
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows.append(message);

    hook({dateField, numberField, partyField, attentionField, subjectField, notesField});
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(rows));
    applyLayoutDirection(this);
    showAll();
}

QList<QWidget *> OrderController::headerFields() const {
    QList<QWidget *> fields{dateField, numberField, partyField, attentionField};
    if (!isDelivery())
        fields.append(subjectField);
    return fields;
}

void OrderController::commitHeader(QWidget *field) {
    if (!isEditing)
        return;
    if (field == dateField) {
        const std::optional<kit::Day> day = kit::Day::fromTyped(dateField->text());
        if (!day)
            throw kit::ServerError(u"client.dateInvalid"_s);
        const std::optional<kit::Day> before = draft.goods.date;
        if (before == day)
            return;
        draft.goods.date = day;
        if (!before || before->year() != day->year()) {
            // A number of another year no longer holds; one the user typed on a new order stays.
            if (saved || draft.goods.number == suggested)
                draft.goods.number.reset();
            suggestNumber();
        }
        return;
    }
    if (field == numberField) {
        const QString typed = kit::drafts::trimmedSpaces(kit::Digits::latin(numberField->text()));
        if (typed.isEmpty()) {
            draft.goods.number.reset();
            numberField->setText(suggested ? QString::number(*suggested) : QString());
            return;
        }
        const std::optional<qint64> number = typedDocumentNumber(typed);
        if (!number)
            throw kit::ServerError(u"invoice.numberInvalid"_s);
        // The proposed number is the server's to give: a new order keeps none.
        if (!saved && suggested == *number)
            draft.goods.number.reset();
        else
            draft.goods.number = *number;
        return;
    }
    if (field == partyField) {
        partyField->commit();
        draft.goods.party = partyField->account();
        return;
    }
    if (field == attentionField)
        draft.attention = attentionField->text();
    else if (field == subjectField)
        draft.subject = subjectField->text();
    else if (field == notesField)
        draft.goods.notes = notesField->text();
}

void OrderController::showHeader(QWidget *field) {
    if (field == dateField)
        dateField->setDay(draft.goods.date);
    else if (field == numberField)
        numberField->setText(draft.goods.number ? QString::number(*draft.goods.number)
                             : suggested        ? QString::number(*suggested)
                                                : QString());
    else if (field == partyField)
        partyField->setAccount(draft.goods.party);
    else if (field == attentionField)
        attentionField->setText(draft.attention);
    else if (field == subjectField)
        subjectField->setText(draft.subject);
    else if (field == notesField)
        notesField->setText(draft.goods.notes);
}

// ---- State

void OrderController::showAll() {
    closePopups();
    for (QWidget *field : headerFields() + extraHeaderFields()) {
        showHeader(field);
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setReadOnly(!isEditing);
    }
    reloadTable();
    author->setText(saved ? saved->author : books->userName());
    QString state = t(u"journal.status.new");
    QPalette::ColorRole role = QPalette::WindowText;
    if (saved) {
        if (saved->status == S::OrderStatus::voided) {
            state = t(u"journal.status.voided");
            role = QPalette::BrightText;
        } else {
            state = t(saved->became ? u"order.converted" : u"order.status.open");
        }
    }
    status->setText(state);
    QPalette colours = palette();
    if (role == QPalette::BrightText)
        colours.setColor(QPalette::WindowText, QColor(0xd7, 0x30, 0x27));
    status->setPalette(colours);
    showTotals();
    if (onChange)
        onChange();
}

void OrderController::show(const S::OrderView &view) {
    saved = view;
    isChanged = false;
    isEditing = false;
    suggested.reset();
    draft = kit::OrderDraft(view, stores, books->accounts(), books->costCentres());
}

QCoro::Task<void> OrderController::firstDisplay() {
    QPointer<OrderController> self(this);
    co_await load();
    if (!self)
        co_return;
    isLoaded = true;
    showAll();
    if (!saved && !isEditing && may(u"manage"_s))
        co_await newOrder();
}

void OrderController::showEvent(QShowEvent *event) {
    LinesController::showEvent(event);
    if (hasShown) {
        recheckShown();
        return;
    }
    hasShown = true;
    QPointer<OrderController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->firstDisplay();
    });
}

} // namespace ui
