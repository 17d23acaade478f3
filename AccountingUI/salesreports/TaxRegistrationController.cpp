/*
 * Puts a tax registration on screen, takes the edits and saves them through the company's books.
 * The view writes an accepted edit straight into the shared model and then tells the controller,
 * which passes the news on. Reading and saving run the other way: the controller awaits the books,
 * loads the answer into the model and only then refreshes the view from it. Whether there is
 * something to save is not a flag but a comparison of the model's present input with the one kept
 * at the last load. Both jobs go through runBusy, and the view refuses input while it is locked.
 */
#include "AccountingUI/salesreports/TaxRegistrationController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// A number the service reads: Latin digits, no blanks around it.
QString numberText(const QString &typed) {
    return kit::drafts::trimmedSpaces(kit::Digits::latin(typed));
}

} // namespace

S::TaxRegistrationInput TaxRegistrationModel::input(const kit::Day &day) const {
    S::TaxRegistrationInput made;
    made.taxpayer = taxpayer;
    made.sellerName = sellerName;
    // Cleaning happens here and not in the field, so the model keeps the text as typed. A number
    // typed as " ١٢٣ " goes out as "123", and retyping a saved "123" that way is no change,
    // because the unsaved test compares these cleaned inputs.
    made.taxNumber = numberText(taxNumber);
    made.incomeSource = numberText(incomeSource);
    made.clientId = kit::drafts::trimmedSpaces(clientId);
    // An empty field leaves the secret unset instead of sending an empty one. A typed secret is
    // taken exactly, blanks included, and by itself makes the input differ from the saved one.
    if (!secret.isEmpty())
        made.secret = secret;
    made.startDate = day.iso();
    made.sendsOnSave = sendsOnSave;
    return made;
}

// Gives nothing while the date field holds no valid day. Compared with a saved input, that counts
// as an unsaved change, so the save command stays enabled and saving() then reports the date.
std::optional<S::TaxRegistrationInput> TaxRegistrationModel::currentInput() const {
    if (!start)
        return std::nullopt;
    return input(*start);
}

void TaxRegistrationModel::load(const std::optional<S::TaxRegistrationView> &registration,
                                const S::CompanyInfo &company) {
    if (registration) {
        taxpayer = registration->taxpayer;
        sellerName = registration->sellerName;
        taxNumber = registration->taxNumber;
        incomeSource = registration->incomeSource;
        clientId = registration->clientId;
        start = kit::Day::fromIso(registration->startDate);
        sendsOnSave = registration->sendsOnSave;
        hasSecret = registration->hasSecret;
    } else {
        // Nothing registered: a new registration, whatever was typed before.
        const bool editing = mayEdit;
        *this = TaxRegistrationModel();
        // The editing right comes from the books and not from the registration, so it has to
        // survive the reset; without this line the form would be disabled as soon as a company
        // without a registration was loaded.
        mayEdit = editing;
        sellerName = company.nameAr;
    }
    // Has to come before the snapshot below. With the secret still in the model, the snapshot
    // would carry it, and clearing it afterwards would make a freshly loaded form look edited.
    secret.clear();
    isLoaded = true;
    // Taken last, through the same cleaning as a later comparison, so stored text with stray
    // blanks does not count as an edit. For a new registration the snapshot holds the company's
    // name and today's date, so the untouched form has no unsaved changes.
    saved = currentInput();
}

// A model handed in is shared with the screen this one is rebuilt from; without one a new,
// unloaded model is made. The editing right is asked again at each construction, also for a shared
// model.
TaxRegistrationController::TaxRegistrationController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                     std::shared_ptr<TaxRegistrationModel> given,
                                                     QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)),
      model(given ? std::move(given) : std::make_shared<TaxRegistrationModel>()) {
    model->mayEdit = books->can(u"invoices.register"_s);
    QPointer<TaxRegistrationController> self(this);
    view = new TaxRegistrationView(model, [self] {
        if (self)
            self->edited();
    });
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layOutWithMessage(this, {view}, message);
    // With a new model this hides the form until the first read is done; with a loaded one it
    // shows the values typed so far at once.
    view->refresh();
}

void TaxRegistrationController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    // The first showing reads the registration; a rebuilt copy of a loaded screen reads nothing.
    if (model->isLoaded || readStarted)
        return;
    // Set before the read is queued, so that hiding and showing the screen again while the answer
    // is still on its way does not queue a second read.
    readStarted = true;
    QPointer<TaxRegistrationController> self(this);
    // The zero timer lets the show event finish first; the read starts when control is back in the
    // event loop.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->reload();
    });
}

QString TaxRegistrationController::screenTitle() const {
    return t(u"map.1.05");
}

// Compares values, so an edit typed back to its old text is no longer an unsaved change. Before
// the first load there is no snapshot to compare with, and without the right nothing can be saved.
bool TaxRegistrationController::hasUnsavedChanges() const {
    if (!model->isLoaded || !model->mayEdit)
        return false;
    return model->currentInput() != model->saved;
}

QString TaxRegistrationController::unsavedQuestion() const {
    return t(u"taxRegistration.unsaved");
}

// Hands over the model itself, not a copy, so typed values carry over to the new screen. If the
// model is not loaded yet, the new screen does its own read when shown.
ScreenController *TaxRegistrationController::freshCopy() {
    return new TaxRegistrationController(books, model);
}

CommandList TaxRegistrationController::commands() {
    QPointer<TaxRegistrationController> self(this);
    // Save and cancel share this test: both are off while a job runs and while nothing differs
    // from the saved input.
    const auto saving = [self] { return self && self->canSave(); };
    Command saveCommand{.id = u"save"_s,
                        .icon = u"square.and.arrow.down"_s,
                        .key = u"s"_s,
                        .flags = commandModifier,
                        .also = functionKey(2)};
    saveCommand.isEnabled = saving;
    saveCommand.run = [self]() -> QCoro::Task<void> { return self ? self->save() : noWork(); };
    Command cancel{.id = u"cancel"_s, .icon = u"arrow.uturn.backward"_s};
    cancel.isEnabled = saving;
    cancel.run = [self]() -> QCoro::Task<void> { return self ? self->discard() : noWork(); };
    const Command close = closeCommand(this);
    return {saveCommand, cancel, std::nullopt, close};
}

// The view calls this after the model has taken the edit, so a listener that asks canSave() here
// gets the new answer.
void TaxRegistrationController::edited() {
    if (onChange)
        onChange();
}

// Replaces whatever was typed without asking; discard() is the way in that puts the question
// first.
QCoro::Task<void> TaxRegistrationController::reload() {
    std::function<QCoro::Task<void>()> job = [this] { return reading(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> TaxRegistrationController::reading() {
    QPointer<TaxRegistrationController> self(this);
    // The local copy keeps the books alive across the wait even if the screen is destroyed
    // meanwhile. After the wait no member may be touched until self has been tested.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::optional<S::TaxRegistrationView> answer = co_await open->taxRegistration();
    if (!self)
        co_return;
    model->load(answer, open->company());
    view->refresh();
}

QCoro::Task<void> TaxRegistrationController::save() {
    // Every edit is in the model already; the focus leaves the field as a save elsewhere does.
    if (QWidget *focused = window()->focusWidget())
        focused->clearFocus();
    std::function<QCoro::Task<void>()> job = [this] { return saving(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> TaxRegistrationController::saving() {
    // Thrown before anything is sent, so the model and the typed text stay as they are.
    if (!model->start)
        throw kit::ServerError(u"client.dateInvalid"_s);
    QPointer<TaxRegistrationController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::TaxRegistrationInput input = model->input(*model->start);
    S::TaxRegistrationView answer = co_await open->save(std::move(input));
    if (!self)
        co_return;
    // The answer becomes the new model and snapshot: the typed secret is emptied, hasSecret
    // follows the answer, and the form has no unsaved changes again.
    model->load(answer, open->company());
    view->refresh();
}

void TaxRegistrationController::onBusyChange() {
    view->setLocked(isBusy);
}

QCoro::Task<void> TaxRegistrationController::discard() {
    QPointer<TaxRegistrationController> self(this);
    if (hasUnsavedChanges()) {
        const bool confirmed = co_await confirmDestructive(this, t(u"voucher.unsaved"), t(u"action.discard"));
        // The screen may have gone while the question was open, so a confirmed answer alone is not
        // enough to go on.
        if (!confirmed || !self)
            co_return;
    }
    co_await reload();
}

TaxRegistrationView::TaxRegistrationView(std::shared_ptr<TaxRegistrationModel> shared,
                                         std::function<void()> onEdit, QWidget *parent)
    : QWidget(parent), salesTax(new QRadioButton), incomeTax(new QRadioButton), sellerName(new QLineEdit),
      taxNumber(new QLineEdit), incomeSource(new QLineEdit), clientId(new QLineEdit), secret(new QLineEdit),
      start(new DateField(std::nullopt)), sendsOnSave(new QCheckBox), hint(new QLabel),
      model(std::move(shared)), edited(std::move(onEdit)), formArea(new QWidget) {
    kit::Texts &t = kit::Texts::shared();
    salesTax->setText(t(u"electronic.salesTax"));
    incomeTax->setText(t(u"electronic.incomeTax"));
    // The group makes the two buttons exclusive, so one choice sends two toggled signals: on for
    // the new button and off for the other.
    auto *taxpayers = new QButtonGroup(this);
    taxpayers->addButton(salesTax);
    taxpayers->addButton(incomeTax);
    auto *choice = new QWidget;
    auto *choiceRow = new QHBoxLayout(choice);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->addWidget(salesTax);
    choiceRow->addWidget(incomeTax);
    choiceRow->addStretch(1);
    secret->setEchoMode(QLineEdit::Password);
    // A secret never goes to a clipboard or a completion list.
    secret->setContextMenuPolicy(Qt::NoContextMenu);
    secret->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    sendsOnSave->setText(t(u"electronic.sendsOnSave"));
    hint->setText(t(u"electronic.hint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    setTone(hint, Tone::faint);
    start->setFixedWidth(110);
    keepLeftToRight(taxNumber);
    keepLeftToRight(incomeSource);
    keepLeftToRight(clientId);

    auto *form = new QFormLayout(formArea);
    form->setContentsMargins(8, 8, 8, 8);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(t(u"field.taxpayer"), choice);
    form->addRow(t(u"field.sellerName"), sellerName);
    form->addRow(t(u"company.taxNumber"), taxNumber);
    form->addRow(t(u"field.incomeSource"), incomeSource);
    form->addRow(t(u"field.clientId"), clientId);
    form->addRow(t(u"field.secret"), secret);
    form->addRow(t(u"electronic.start"), start);
    form->addRow(QString(), sendsOnSave);
    form->addRow(hint);
    formArea->setMaximumWidth(560);

    auto *page = new QWidget;
    auto *centred = new QHBoxLayout(page);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addStretch(1);
    // The form gets 100 of 102 stretch shares, nearly the full width, until its maximum of 560. On
    // a page 1000 wide the remaining 440 is split between the two sides, which centres it.
    centred->addWidget(formArea, 100);
    centred->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    leaveKeysToFields(scroll);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(scroll);

    connectField(sellerName, &TaxRegistrationModel::sellerName);
    connectField(taxNumber, &TaxRegistrationModel::taxNumber);
    connectField(incomeSource, &TaxRegistrationModel::incomeSource);
    connectField(clientId, &TaxRegistrationModel::clientId);
    connectField(secret, &TaxRegistrationModel::secret);
    connect(salesTax, &QRadioButton::toggled, this, [this](bool on) {
        // Dropping the "off" signal makes each switch count as one edit, reported by the button
        // that was turned on.
        if (filling || !on)
            return;
        if (isLocked) {
            // A radio button has no read-only state, so a click during a job is undone by showing
            // the model again. The signals this causes stop at the filling test.
            refresh();
            return;
        }
        model->taxpayer = S::Taxpayer::salesTax;
        edited();
    });
    connect(incomeTax, &QRadioButton::toggled, this, [this](bool on) {
        if (filling || !on)
            return;
        if (isLocked) {
            refresh();
            return;
        }
        model->taxpayer = S::Taxpayer::incomeTax;
        edited();
    });
    connect(start, &QLineEdit::textChanged, this, [this] {
        if (filling)
            return;
        // Text that is not a valid day empties the model's start, so the old day cannot be saved
        // under a half-typed one.
        model->start = start->day();
        edited();
    });
    connect(sendsOnSave, &QCheckBox::toggled, this, [this](bool on) {
        if (filling)
            return;
        if (isLocked) {
            refresh();
            return;
        }
        model->sendsOnSave = on;
        edited();
    });
}

// One handler serves all the plain text fields, with the member pointer naming the model field to
// write. Since textChanged also fires for text set by code, the filling test is what tells typing
// from refresh().
void TaxRegistrationView::connectField(QLineEdit *field, QString TaxRegistrationModel::*member) {
    connect(field, &QLineEdit::textChanged, this, [this, field, member] {
        if (filling)
            return;
        (*model).*member = field->text();
        edited();
    });
}

// Read-only stops typing but not setText, so refresh() can still fill a locked form. The radio
// buttons and the checkbox test isLocked in their own handlers.
void TaxRegistrationView::setLocked(bool locked) {
    isLocked = locked;
    for (QLineEdit *field :
         {sellerName, taxNumber, incomeSource, clientId, secret, static_cast<QLineEdit *>(start)})
        field->setReadOnly(locked);
}

void TaxRegistrationView::refresh() {
    // Must stay set until the last widget is filled. Otherwise each setter would fire its handler,
    // write back into the model and report an edit nobody made.
    filling = true;
    formArea->setVisible(model->isLoaded);
    formArea->setEnabled(model->mayEdit);
    // An exclusive group does not let its checked button be unchecked directly. Going from sales
    // tax to income tax, this line has no effect and the next one, by checking the other button,
    // clears this one.
    salesTax->setChecked(model->taxpayer == S::Taxpayer::salesTax);
    incomeTax->setChecked(model->taxpayer == S::Taxpayer::incomeTax);
    sellerName->setText(model->sellerName);
    taxNumber->setText(model->taxNumber);
    incomeSource->setText(model->incomeSource);
    clientId->setText(model->clientId);
    secret->setText(model->secret);
    // A placeholder shows only in an empty field, which the secret is after each load; it tells
    // the user that a secret is stored although none is displayed.
    secret->setPlaceholderText(model->hasSecret ? kit::Texts::shared()(u"electronic.secretKept") : QString());
    start->setDay(model->start);
    sendsOnSave->setChecked(model->sendsOnSave);
    filling = false;
}

} // namespace ui
