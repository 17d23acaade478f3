/*
 * Shows an agreement as a card with its date, account and two texts, and keeps up to three
 * pictures with it. The fields work on `draft` and reach the books through save(), while pictures
 * bypass the draft: they need a saved agreement that is not being edited, and each change is
 * stored at once. openPicture() shows a filled slot in AgreementPictureSheet and asks for a file
 * for an empty one. The sheet's buttons lead back to choosePicture() and removePicture(), which
 * both end in setPicture() and store(). store() then reads the agreement again, so that the card
 * knows which slots are filled.
 */
#include "AccountingUI/subscriptions/AgreementController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/people/Subscriptions.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Picture.h"
#include "AccountingUI/framework/PicturePick.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/SheetFit.h"
#include "AccountingUI/subscriptions/Riding.h"
#include "subscriptions/Operations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;
using Member = std::optional<QString> S::AgreementInput::*;

// Slots are numbered from 1, so they run from 1 to 3. The same numbers stand in `saved->pictures`,
// in the command ids and in the calls to the books.
constexpr int slotCount = 3;

// The draft keeps a missing account as an empty string, while a card field expects no value at
// all. The account's setter turns it back with value_or().
std::optional<QString> orNone(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

// `openBooks` is copied to the base and not moved: newInput() reads it in another argument of the
// same call, and the order in which arguments are evaluated is not fixed.
AgreementController::AgreementController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                         std::optional<S::AgreementView> view, QWidget *parent)
    : CardController(openBooks, view, view ? kit::input(*view) : newInput(*openBooks), parent) {}

// Fills in only the working day. The account is left to the user, and save() refuses a draft
// without one.
S::AgreementInput AgreementController::newInput(const kit::CompanyBooks &books) {
    S::AgreementInput input;
    input.date = books.workingDay().iso();
    return input;
}

QString AgreementController::screenTitle() const {
    const QString title = t(u"map.2.28");
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

std::optional<Place> AgreementController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"agreement"_s;
    where.id = saved->id;
    return where;
}

// The getters and setters capture the card and work on `draft` directly, so the fields keep no
// values of their own and must not outlive the card.
QList<CardPage> AgreementController::makePages() {
    const auto field = [](const QString &label, K kind, CardField::Getter get, CardField::Setter set) {
        return std::make_shared<CardField>(label, std::move(kind), std::move(get), std::move(set));
    };
    // One pair of functions serves both texts: the member pointer says which one, and a cleared
    // field stores no value.
    const auto text = [this, field](const QString &label, Member member) {
        return field(
            label, K::text, [this, member] { return draft.*member; },
            [this, member](std::optional<QString> value) { draft.*member = std::move(value); });
    };
    // The number is read from `saved`, so it is empty on a new agreement. The setter does nothing
    // because the number is no part of the draft.
    auto number = field(
        u"agreement.number"_s, K::fixed,
        [this] { return std::optional(saved ? QString::number(saved->number) : QString()); },
        [](std::optional<QString>) {});
    auto date = field(
        u"agreement.date"_s, K::day, [this] { return std::optional(draft.date); },
        [this](std::optional<QString> value) {
            // `date` cannot be without a value, so clearing the field leaves the previous day in
            // the draft.
            if (value)
                draft.date = *value;
        });
    auto account = field(
        u"agreement.account"_s, K::accountOf(riderAccounts(*books)),
        [this] { return orNone(draft.accountId); },
        [this](std::optional<QString> value) { draft.accountId = value.value_or(QString()); });
    return {{{},
             {{number, date},
              {account},
              {text(u"agreement.text"_s, &S::AgreementInput::text1)},
              {text(QString(), &S::AgreementInput::text2)}}}};
}

S::AgreementInput AgreementController::draftFrom(const S::AgreementView &view) {
    return kit::input(view);
}

std::optional<S::AgreementInput> AgreementController::newDraft() {
    return newInput(*books);
}

QCoro::Task<S::AgreementView> AgreementController::save() {
    // Checked before anything is sent, so a missing account costs no call to the books.
    if (draft.accountId.isEmpty())
        throw kit::ServerError(u"agreement.accountRequired"_s);
    // Copies are handed over, so `draft` and `saved` stay as they are if the call fails. `over`
    // has no value for a new agreement.
    S::AgreementInput input = draft;
    std::optional<S::AgreementView> over = saved;
    S::AgreementView stored = co_await books->save(std::move(input), std::move(over));
    co_return stored;
}

QCoro::Task<S::AgreementView> AgreementController::neighbour(Direction direction) {
    // An unsaved card has no id to step from and passes no value.
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::AgreementView found = co_await books->agreement(subscriptionStep(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> AgreementController::remove(S::AgreementView view) {
    co_await books->deleteAgreement(view.id);
}

QString AgreementController::deleteQuestion() const {
    return t(u"agreement.deleteQuestion");
}

// An unsaved card gives the text for a new one, and a saved one without pictures gives nothing.
// With slots 1 and 3 filled, the label is followed by ": 1, 3".
QString AgreementController::placeText(const std::optional<S::AgreementView> &view) const {
    if (!view)
        return t(u"journal.status.new");
    if (view->pictures.isEmpty())
        return {};
    QStringList numbers;
    for (qint32 slot : view->pictures)
        numbers.append(QString::number(slot));
    return t(u"agreement.pictures") + u": "_s + numbers.join(u", "_s);
}

void AgreementController::openList() {
    showSubscriptionReport(this, books, S::SubscriptionReport::agreements);
}

bool AgreementController::mayEdit() const {
    return books->can(u"subscriptions.manage"_s);
}

// Goes by the list in the saved view, not by the picture itself, so it is right only while `saved`
// is current; store() reads the agreement again for this reason.
bool AgreementController::holdsPicture(int slot) const {
    return saved && saved->pictures.contains(slot);
}

CommandList AgreementController::moreCommands() {
    QPointer<AgreementController> self(this);
    CommandList list;
    for (int slot = 1; slot <= slotCount; ++slot) {
        Command picture{.id = u"agreementPicture"_s + QString::number(slot),
                        .icon = QString::number(slot) + u".square"_s};
        // Anyone who sees the card can open a filled slot, but an empty one needs the permission,
        // because opening it means adding a picture. Asked anew each time, so it follows the state
        // of the card.
        picture.isEnabled = [self, slot] {
            return self && !self->isBusy && !self->isEditing && self->saved &&
                   (self->holdsPicture(slot) || self->books->can(u"subscriptions.manage"_s));
        };
        picture.run = [self, slot]() -> QCoro::Task<void> {
            return self ? self->openPicture(slot) : noWork();
        };
        list.append(picture);
    }
    return list;
}

AgreementController::CardController *AgreementController::makeTwin() {
    // Passes on the saved view and not the draft, so edits not yet saved stay with this card.
    return new AgreementController(books, saved);
}

// Delivers through a shared buffer, because a job for runBusy() returns no value. Job and caller
// both own the buffer, so it lasts until the later of them is done.
QCoro::Task<void> AgreementController::download(int slot, std::shared_ptr<QByteArray> into) {
    const QString id = saved ? saved->id : QString();
    std::optional<QByteArray> bytes = co_await books->agreementPicture(id, slot);
    // No bytes become an error here, so an empty buffer is not passed on as a picture.
    if (!bytes)
        throw kit::ServerError(u"notFound"_s);
    *into = std::move(*bytes);
}

QCoro::Task<void> AgreementController::openPicture(int slot) {
    if (!saved)
        co_return;
    // An empty slot has nothing to show, so its command goes straight to choosing a file.
    if (!holdsPicture(slot)) {
        co_await choosePicture(slot);
        co_return;
    }
    QPointer<AgreementController> self(this);
    auto bytes = std::make_shared<QByteArray>();
    std::function<QCoro::Task<void>()> job = [this, slot, bytes] { return download(slot, bytes); };
    const bool fetched = co_await runBusy(std::move(job));
    // `self` is tested first: the card may have been closed during the download, and showPicture()
    // would then run on a deleted object.
    if (self && fetched)
        showPicture(slot, *bytes);
}

void AgreementController::showPicture(int slot, const QByteArray &bytes) {
    QImage image;
    try {
        image = decodePicture(bytes, api::subscriptions::agreementPictureMaxBytes);
    } catch (...) {
        // Bytes that are no picture are said so, not passed over in silence.
        ScreenController::show(std::current_exception());
        QApplication::beep();
        return;
    }
    // Asked only now, because another sheet may have opened while the bytes were on their way.
    if (presentsSheet(this))
        return;
    auto *sheet = new AgreementPictureSheet(this, slot, image, books->can(u"subscriptions.manage"_s));
    // Nobody keeps the pointer, so the sheet deletes itself when it is finished, however it was
    // closed.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
}

QCoro::Task<void> AgreementController::choosePicture(int slot) {
    QPointer<AgreementController> self(this);
    // Read under the limit the server's picture download accepts.
    QCoro::Task<std::optional<QByteArray>> picking =
        pickPicture(this, askPicturePath, api::subscriptions::agreementPictureMaxBytes);
    std::optional<QByteArray> bytes = co_await std::move(picking);
    // No bytes means that no picture was taken, and it must not get as far as setPicture(), where
    // no bytes means removal.
    if (!self || !bytes)
        co_return;
    co_await setPicture(slot, std::move(bytes));
}

QCoro::Task<void> AgreementController::removePicture(int slot) {
    QPointer<AgreementController> self(this);
    const QString question = t(u"agreement.deletePictureQuestion", {{u"number"_s, QString::number(slot)}});
    const QString button = t(u"action.delete");
    const bool confirmed = co_await confirmDestructive(this, question, button);
    if (self && confirmed)
        co_await setPicture(slot, std::nullopt);
}

QCoro::Task<void> AgreementController::store(int slot, std::optional<QByteArray> bytes) {
    QPointer<AgreementController> self(this);
    // Copied, because `saved` belongs to the card and may change or go away during the waits
    // below.
    const QString id = saved->id;
    co_await books->saveAgreementPicture(id, slot, std::move(bytes));
    S::AgreementView again = co_await books->agreement(id);
    if (!self)
        co_return;
    // The view read back carries the new list of filled slots, by which holdsPicture() decides
    // what a picture command does next.
    show(again);
    refreshFields();
}

QCoro::Task<void> AgreementController::setPicture(int slot, std::optional<QByteArray> bytes) {
    // The state is checked again, since the user may have started an edit while a file was being
    // chosen or a question answered. store() also relies on this check when it reads `saved->id`.
    if (!saved || isEditing)
        co_return;
    // The job holds its own `bytes`; QByteArray shares its data, so these copies do not duplicate
    // the picture.
    std::function<QCoro::Task<void>()> job = [this, slot, bytes] { return store(slot, bytes); };
    co_await runBusy(std::move(job));
}

AgreementPictureSheet::AgreementPictureSheet(AgreementController *card, int slot, const QImage &image,
                                             bool mayChange)
    : QDialog(card), picture(new QLabel(this)),
      change(new QPushButton(kit::text(u"action.agreementPictureChange"_s), this)),
      remove(new QPushButton(kit::text(u"action.delete"_s), this)),
      close(new QPushButton(kit::text(u"action.close"_s), this)) {
    setWindowTitle(card->screenTitle());
    setWindowModality(Qt::WindowModal);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(12);
    picture->setAlignment(Qt::AlignCenter);
    // Holds the image by value because it is called again after the constructor has returned. Each
    // call scales from the original, so repeated resizing does not blur the picture. An image of
    // 1280 by 960 becomes 640 by 480 in the full frame, and a smaller one is enlarged to fit.
    const auto showAt = [label = picture, image](QSize frame) {
        label->setFixedSize(frame);
        label->setPixmap(
            QPixmap::fromImage(image.scaled(frame, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    };
    const QSize whole(640, 520);
    showAt(whole);
    stack->addWidget(picture, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(change);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    stack->addLayout(buttons);
    // The picture at its whole size where the window has room; smaller at a small window, its proportions
    // kept, so that the buttons below it stay in view.
    new SheetFit(this, [this, stack, buttons, showAt, whole](QSize most) {
        const QMargins margins = stack->contentsMargins();
        // With margins of 20 and a spacing of 12, buttons 30 high take 82 from the height, and the
        // margins take 40 from the width. Room for 600 by 500 then leaves the picture 560 by 418.
        const int below = stack->spacing() + buttons->sizeHint().height();
        const QSize beside(margins.left() + margins.right(), margins.top() + margins.bottom() + below);
        // The lower limit is applied last, so the frame never falls below 160 by 120, even when
        // the room is smaller.
        const QSize frame = whole.boundedTo(most - beside).expandedTo(QSize(160, 120));
        // Scaling smoothly is costly, so it is skipped when the frame has not changed.
        if (picture->size() != frame)
            showAt(frame);
        // Makes the layout take in the new fixed size of the picture before its size hint is used
        // for the sheet.
        stack->activate();
        resize(stack->totalSizeHint());
    });
    change->setVisible(mayChange);
    remove->setVisible(mayChange);
    // Buttons in a QDialog are auto-default, and Enter could otherwise press one of them, deletion
    // included.
    for (QPushButton *button : {change, remove, close})
        button->setAutoDefault(false);
    // Escape presses the button, so it takes the same way out as a click.
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    const QPointer<AgreementController> owner(card);
    connect(close, &QPushButton::clicked, this,
            [owner] { dismissAllSheets(QPointer<QWidget>(owner.data())); });
    // The sheet is dismissed before the file is asked for. `owner` is tested afterwards, as the
    // card may be gone by then.
    connect(change, &QPushButton::clicked, this, [owner, slot] {
        dismissAllSheets(QPointer<QWidget>(owner.data()));
        if (owner)
            owner->choosePicture(slot);
    });
    connect(remove, &QPushButton::clicked, this, [owner, slot] {
        dismissAllSheets(QPointer<QWidget>(owner.data()));
        if (owner)
            owner->removePicture(slot);
    });
    applyLayoutDirection(this);
}

} // namespace ui
