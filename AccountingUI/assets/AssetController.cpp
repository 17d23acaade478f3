// The fixed-asset card's state, layout and single fields; the commands are in AssetCommands.cpp.
#include "AccountingUI/assets/AssetController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FittingGrid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Holds the asset being edited in card and the one last received in saved, and carries values
// between card and the fields. Widgets exist from construction, but layout and connections wait
// for the first showEvent, after which a timer starts loadFirst. refreshFields and showField write
// card into the fields; leaving a field or moving on by key runs commit, which reads the text
// back, and a text it cannot read is kept in refused with its error until corrected or reverted.
// The flag refreshing stops focus changes caused by the code itself from committing. A change to
// card or saved therefore needs a refreshFields after it.
QList<S::AccountInfo> postable(const QList<S::AccountInfo> &accounts) {
    QList<S::AccountInfo> out;
    for (const S::AccountInfo &account : accounts)
        if (!account.isGroup)
            out.append(account);
    return out;
}

// Blanks are spaces and tabs; line breaks stay.
QString trimBlanks(const QString &text) {
    // For " 12 " from stops at 1 and to at 3, which gives "12"; a text of blanks alone gives an
    // empty one.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

// Tells an empty date from a wrong one: a text without digits, such as a blank mask, means no day,
// while digits that form no day throw.
std::optional<kit::Day> readDay(const QString &text) {
    if (kit::Day::digits(text).isEmpty())
        return std::nullopt;
    const std::optional<kit::Day> day = kit::Day::fromTyped(text);
    if (!day)
        throw kit::ServerError(u"client.dateInvalid"_s);
    return day;
}

// A missing date and a stored text that is no ISO day both give the blank mask, which readDay
// takes as no day.
QString maskOf(const std::optional<QString> &iso) {
    if (iso)
        if (const std::optional<kit::Day> day = kit::Day::fromIso(*iso))
            return day->shown();
    return kit::Day::mask(QString()).text;
}

QLabel *rowLabel(const QString &key) {
    return captionLabel(u"asset."_s + key);
}

QWidget *spacer() {
    auto *view = new QWidget;
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return view;
}

QWidget *inRow(const QList<QWidget *> &views) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *view : views)
        layout->addWidget(view);
    return row;
}

QFrame *separator() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void figureLook(QLineEdit *field, bool strong) {
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    keepLeftToRight(field);
    QFont font = field->font();
    font.setWeight(strong ? QFont::DemiBold : QFont::Normal);
    field->setFont(font);
}

} // namespace

// Cost starts as "0" because commit accepts no empty amount, so a new card already holds a valid
// one. The static is shared; callers copy it into card.
const S::AssetCard &AssetController::emptyCard() {
    static const S::AssetCard empty = [] {
        S::AssetCard card;
        card.cost = u"0"_s;
        return card;
    }();
    return empty;
}

// The account fields are filled from the member books, as the parameter has been moved from, so
// books must be declared before them in the class. The fields offer postable accounts only, not
// groups.
AssetController::AssetController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                 std::optional<S::AssetView> view, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), card(emptyCard()),
      codeField(new QLineEdit(this)), nameField(new QLineEdit(this)), typeField(new QLineEdit(this)),
      supplierField(new QLineEdit(this)), boughtField(new DateField(std::nullopt, this)),
      locationField(new QLineEdit(this)), employeeField(new QLineEdit(this)), costField(new QLineEdit(this)),
      lifeField(new QLineEdit(this)), soldField(new DateField(std::nullopt, this)),
      assetAccount(new AccountField(postable(books->accounts()), false, this)),
      expenseAccount(new AccountField(postable(books->accounts()), false, this)),
      accumulatedAccount(new AccountField(postable(books->accounts()), false, this)),
      sold(new QRadioButton(this)), exists(new QRadioButton(this)), yearly(new QLineEdit(this)),
      value(new QLineEdit(this)), monthly(new QLineEdit(this)), accumulated(new QLineEdit(this)),
      net(new QLineEdit(this)), placeLabel(new QLabel(this)) {
    for (AccountField *field : {assetAccount, expenseAccount, accumulatedAccount})
        field->hint.clear();
    // Only state is set here; the fields are filled when the view is built.
    if (view)
        show(*view);
}

AssetController::~AssetController() {
    // The controls go with the view; nothing may commit into the card meanwhile.
    refreshing = true;
}

// Takes a stored asset as the card's whole state and ends any edit, dropping refused texts with
// it. No widget is touched, so it also works before the view is built; callers follow it with
// refreshFields. Errors go through the base class function, called by its full name as
// ScreenController::show.
void AssetController::show(const S::AssetView &view) {
    saved = view;
    card = view.card;
    isChanged = false;
    isEditing = false;
    refused.clear();
}

// The code comes from the stored asset, so the title does not follow the typing and changes only
// when saved does.
QString AssetController::screenTitle() const {
    const QString title = t(u"screen.asset");
    return saved ? title + u' ' + saved->card.code : title;
}

QString AssetController::unsavedQuestion() const {
    return t(u"asset.unsaved");
}

// A new record has no id to be found by, hence no place.
std::optional<Place> AssetController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"asset"_s;
    where.id = saved->id;
    return where;
}

// Pairs each field with its member of the card, so showField and commit handle all four in one
// loop. An empty text is stored as no value. A further field of this kind must also be listed in
// editableControls to get its events.
QList<std::pair<QLineEdit *, std::optional<QString> S::AssetCard::*>> AssetController::optionalTexts() const {
    return {{typeField, &S::AssetCard::assetType},
            {supplierField, &S::AssetCard::supplier},
            {locationField, &S::AssetCard::location},
            {employeeField, &S::AssetCard::employee}};
}

// The same pairing for accounts; the card keeps the account's id, not its code or name.
QList<std::pair<AccountField *, std::optional<QString> S::AssetCard::*>>
AssetController::accountFields() const {
    return {{assetAccount, &S::AssetCard::assetAccountId},
            {expenseAccount, &S::AssetCard::expenseAccountId},
            {accumulatedAccount, &S::AssetCard::accumulatedAccountId}};
}

// The order is the one the keyboard moves in, as moveFocus steps through this list. The sale date
// is last and belongs to it only while "sold" is chosen.
QList<QLineEdit *> AssetController::editableControls() const {
    QList<QLineEdit *> controls{codeField,   nameField,     typeField,      supplierField,
                                boughtField, locationField, employeeField,  costField,
                                lifeField,   assetAccount,  expenseAccount, accumulatedAccount};
    if (sold->isChecked())
        controls.append(soldField);
    return controls;
}

// Includes the sale date whatever the choice, for work that must reach every field: event filters,
// filling and locking.
QList<QLineEdit *> AssetController::allControls() const {
    QList<QLineEdit *> controls = editableControls();
    if (!controls.contains(soldField))
        controls.append(soldField);
    return controls;
}

// Built once, on the first show. A card created but never shown has no layout and starts no read.
void AssetController::showEvent(QShowEvent *event) {
    if (!built)
        buildView();
    ScreenController::showEvent(event);
}

void AssetController::hideEvent(QHideEvent *event) {
    closeSuggestions();
    ScreenController::hideEvent(event);
}

void AssetController::buildView() {
    // Set first, because refreshFields at the end does nothing while this is false.
    built = true;
    for (QLineEdit *control : allControls()) {
        control->installEventFilter(this);
        // textEdited reports typing by the user but not setText, so filling the fields from card
        // does not mark it as changed.
        connect(control, &QLineEdit::textEdited, this, [this, control] { typed(control); });
    }
    for (QLineEdit *field : {costField, lifeField})
        figureLook(field, false);
    holdTextFields(allControls());
    // The computed figures can be clicked, to select and copy them, but Tab passes over them.
    for (QLineEdit *field : {yearly, value, monthly, accumulated, net}) {
        figureLook(field, field == net);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::ClickFocus);
        field->setForegroundRole(QPalette::PlaceholderText);
    }
    QPointer<AssetController> self(this);
    // Picking a suggestion acts like Enter: moveFocus commits the account and goes to the next
    // field.
    for (AccountField *field : {assetAccount, expenseAccount, accumulatedAccount})
        field->onPick = [self] {
            if (self)
                self->moveFocus(+1);
        };
    sold->setText(t(u"asset.isSold"));
    exists->setText(t(u"asset.exists"));
    // clicked is not emitted for setChecked, so markSale can set the radios without coming back
    // into saleChosen.
    connect(sold, &QRadioButton::clicked, this, [this] { saleChosen(true); });
    connect(exists, &QRadioButton::clicked, this, [this] { saleChosen(false); });
    // Narrow enough for both halves of the card to stand side by side in the smallest window.
    costField->setFixedWidth(120);
    lifeField->setFixedWidth(60);
    codeField->setFixedWidth(120);
    for (AccountField *field : {assetAccount, expenseAccount, accumulatedAccount})
        field->nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    placeLabel->setForegroundRole(QPalette::PlaceholderText);

    // The card's rows: a caption and field on the leading half, another on the trailing one; none is a line.
    struct Row {
        QWidget *leftLabel = nullptr, *left = nullptr, *rightLabel = nullptr, *right = nullptr;
        QWidget *line = nullptr;
    };
    QList<Row> rows;
    // An empty key gives no caption, and a null widget leaves that half of the row empty.
    const auto add = [&](const QString &leftKey, QWidget *left, const QString &rightKey, QWidget *right) {
        rows.append({leftKey.isEmpty() ? nullptr : rowLabel(leftKey), left,
                     rightKey.isEmpty() ? nullptr : rowLabel(rightKey), right});
    };
    const auto line = [&] { rows.append({.line = separator()}); };
    auto *lifeLabel = new QLabel(t(u"asset.lifeYears"));
    lifeLabel->setForegroundRole(QPalette::PlaceholderText);
    add(u"code"_s, inRow({codeField, spacer()}), {}, nullptr);
    add(u"name"_s, nameField, u"assetType"_s, typeField);
    add(u"supplier"_s, supplierField, u"purchaseDate"_s, inRow({boughtField, spacer()}));
    add(u"location"_s, locationField, u"employee"_s, employeeField);
    line();
    add(u"cost"_s, inRow({costField, spacer(), lifeLabel, lifeField}), u"yearly"_s, yearly);
    line();
    add(u"assetAccount"_s, inRow({assetAccount, assetAccount->nameLabel}), u"value"_s, value);
    add(u"expenseAccount"_s, inRow({expenseAccount, expenseAccount->nameLabel}), u"monthly"_s, monthly);
    add(u"accumulatedAccount"_s, inRow({accumulatedAccount, accumulatedAccount->nameLabel}), u"accumulated"_s,
        accumulated);
    add({}, nullptr, u"net"_s, net);
    line();
    add(u"sale"_s, inRow({sold, exists, spacer()}), u"soldOn"_s, inRow({soldField, spacer()}));

    // Both halves side by side, or, in a view too narrow for them, each row's trailing half under its
    // leading one.
    auto *gridView = new QWidget;
    auto *fitting = new FittingGrid(gridView);
    // Both arrangements place the same widgets, so rows is built once and read twice. Side by side
    // there are four columns, caption and field twice; stacked there are two.
    for (const bool beside : {true, false}) {
        QGridLayout *grid = fitting->addArrangement();
        grid->setVerticalSpacing(9);
        grid->setHorizontalSpacing(10);
        const int across = beside ? 4 : 2;
        // The figures' column is as wide as a figure of millions needs; the captions take their own widths.
        grid->setColumnMinimumWidth(across - 1, 120);
        grid->setColumnStretch(1, 1);
        if (beside)
            grid->setColumnStretch(3, 1);
        int at = 0;
        for (const Row &row : std::as_const(rows)) {
            if (row.line) {
                fitting->put(grid, row.line, at++, 0, 1, across);
                continue;
            }
            // A caption goes into the given column and its field into the one after; at is
            // captured by reference and gives the current grid row.
            const auto half = [&](QWidget *label, QWidget *field, int column) {
                if (label)
                    fitting->put(grid, label, at, column, 1, 1, Qt::AlignLeading | Qt::AlignVCenter);
                if (field)
                    fitting->putField(grid, field, at, column + 1);
            };
            // Side by side a row always takes one grid row; stacked, each half that exists takes
            // its own. The code row has no trailing half and takes row 0 in both. Name and type
            // then share row 1 side by side, but take rows 1 and 2 when stacked. The net row has
            // no leading half and leaves no gap when stacked.
            half(row.leftLabel, row.left, 0);
            if (!beside && (row.leftLabel || row.left))
                ++at;
            half(row.rightLabel, row.right, beside ? 2 : 0);
            if (beside || row.rightLabel || row.right)
                ++at;
        }
    }

    auto *bottom = inRow({message, placeLabel});
    // The message takes the spare width, which pushes the asset's number to the trailing edge.
    message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    QWidget *stack = makeFormStack({gridView, bottom, filler});
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(stack);
    refreshFields();
    // The read starts from the event loop, after the show event has finished and the empty card is
    // laid out.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->loadFirst();
    });
}

// Brings every widget in line with card, saved and the mode. It ends the current field's edit
// without committing, so text that is to be kept must be committed before the call.
void AssetController::refreshFields() {
    if (!built)
        return;
    closeSuggestions();
    if (QLineEdit *field = editedField()) {
        // The fields are about to show the card: ending this edit commits nothing.
        refreshing = true;
        // Clearing the focus sends FocusOut at once, and endEditing skips its commit because
        // refreshing is set.
        field->clearFocus();
        // Reset here as well, since eventFilter passes FocusOut to endEditing only when
        // typingEndsAsFocusLeaves says so.
        editing = nullptr;
        refreshing = false;
    }
    refused.clear();
    // In a changed edit the radio itself counts: "sold" without a date yet is not recorded in
    // card.soldOn, and the choice would otherwise jump back. This comes before the sale date field
    // is enabled, which follows the radio.
    markSale(isEditing && isChanged ? sold->isChecked() : card.soldOn.has_value());
    for (QLineEdit *control : allControls())
        showField(control);
    lockWhileBusy();
    sold->setEnabled(isEditing);
    exists->setEnabled(isEditing);
    soldField->setEnabled(sold->isChecked());
    showFigures();
    // A stored asset shows its number, a card not yet stored the text for new.
    placeLabel->setText(saved ? QString::number(saved->number) : t(u"journal.status.new"));
    if (onChange)
        onChange();
}

// Writes one value from card into its field, replacing whatever was typed there. Escape uses this
// to revert a refused text, and commit to show the value in its normal form.
void AssetController::showField(QLineEdit *control) {
    if (control == codeField) {
        codeField->setText(card.code);
    } else if (control == nameField) {
        nameField->setText(card.name);
    } else if (control == boughtField) {
        boughtField->setText(
            maskOf(card.purchaseDate.isEmpty() ? std::nullopt : std::optional(card.purchaseDate)));
    } else if (control == soldField) {
        soldField->setText(maskOf(card.soldOn));
    } else if (control == costField) {
        costField->setText(shownAmount(card.cost));
    } else if (control == lifeField) {
        // No life and a life of 0 differ: the first shows an empty field, the second "0".
        lifeField->setText(card.lifeYears ? QString::number(*card.lifeYears) : QString());
    } else {
        for (const auto &[field, member] : accountFields()) {
            if (field != control)
                continue;
            // Searched among all accounts, not just the postable ones the field offers, so an
            // asset whose account is a group still shows it. An id that is not found leaves the
            // field without an account.
            std::optional<S::AccountInfo> found;
            if (const std::optional<QString> &id = card.*member)
                for (const S::AccountInfo &account : books->accounts())
                    if (!found && account.id == *id)
                        found = account;
            field->setAccount(found);
            return;
        }
        for (const auto &[field, member] : optionalTexts())
            if (field == control)
                field->setText((card.*member).value_or(QString()));
    }
}

// The figures belong to the stored asset, so they are blank as soon as the card is changed, and
// for a new one. They return when a stored view is shown again.
void AssetController::showFigures() {
    const S::AssetView *source = isChanged || !saved ? nullptr : &*saved;
    const QList<std::pair<QLineEdit *, QString>> figures =
        source ? QList<std::pair<QLineEdit *, QString>>{{yearly, source->yearly},
                                                        {value, source->card.cost},
                                                        {monthly, source->monthly},
                                                        {accumulated, source->accumulated},
                                                        {net, source->net}}
               : QList<std::pair<QLineEdit *, QString>>{};
    // Cleared first, because with no source the loop below has nothing to write.
    for (QLineEdit *field : {yearly, value, monthly, accumulated, net})
        field->clear();
    for (const auto &[field, text] : figures)
        field->setText(shownAmount(text));
}

// Reads one field into card and then shows the value as stored. Unreadable text throws before card
// is assigned, so the card keeps its former value and the field its text. Callers catch this and
// record it in refused.
void AssetController::commit(QLineEdit *control) {
    if (control == codeField) {
        // Digits typed in another script become Latin ones and outer blanks go; the name below is
        // kept exactly as typed.
        card.code = trimBlanks(kit::Digits::latin(codeField->text()));
    } else if (control == nameField) {
        card.name = nameField->text();
    } else if (control == boughtField) {
        const std::optional<kit::Day> day = readDay(boughtField->text());
        // An empty purchase date is accepted here, so the field can be left blank for now; saveJob
        // refuses it.
        card.purchaseDate = day ? day->iso() : QString();
    } else if (control == soldField) {
        const std::optional<kit::Day> day = readDay(soldField->text());
        card.soldOn = day ? std::optional(day->iso()) : std::nullopt;
    } else if (control == costField) {
        const std::optional<kit::Decimal> amount = kit::Amount::parse(costField->text());
        if (!amount)
            throw kit::ServerError(u"client.amountInvalid"_s);
        card.cost = kit::Amount::api(*amount);
    } else if (control == lifeField) {
        const QString text = trimBlanks(kit::Digits::latin(lifeField->text()));
        if (text.isEmpty()) {
            card.lifeYears.reset();
        } else {
            // Only whole numbers from 0 to 99 pass: "5" gives 5, while "100", "-1" and "2.5"
            // throw. An empty text has already been taken as no life.
            bool whole = false;
            const int years = text.toInt(&whole);
            if (!whole || years < 0 || years > 99)
                throw kit::ServerError(u"asset.lifeInvalid"_s, {{u"max"_s, u"99"_s}});
            card.lifeYears = years;
        }
    } else {
        for (const auto &[field, member] : accountFields()) {
            if (field != control)
                continue;
            // The field first settles its own text into an account; only then is the id read from
            // it.
            field->commit();
            card.*member = field->account() ? std::optional(field->account()->id) : std::nullopt;
            showField(control);
            return;
        }
        for (const auto &[field, member] : optionalTexts())
            if (field == control)
                card.*member = field->text().isEmpty() ? std::nullopt : std::optional(field->text());
    }
    showField(control);
}

// Returns false when the text is refused, which tells the caller to stop where it is. The field
// keeps its text, and the stored exception lets saveCard show the same error again later.
bool AssetController::commitShown(QLineEdit *control) {
    try {
        commit(control);
    } catch (...) {
        refused[control] = std::current_exception();
        ScreenController::show(std::current_exception());
        QApplication::beep();
        return false;
    }
    // A corrected text must leave refused, or saveCard would go on stopping at it.
    refused.remove(control);
    return true;
}

// Set on FocusIn and cleared by endEditing or refreshFields. It can name a field without focus,
// for example while another window is in front and the edit has not ended.
QLineEdit *AssetController::editedField() const {
    return editing;
}

// The whole text is selected, so typing replaces it.
void AssetController::focusControl(QLineEdit *control) {
    focusInView(control, Qt::TabFocusReason);
    control->selectAll();
}

// Commits before it moves, and a refused text keeps the focus in its field. At either end the
// commit still happens but the focus stays: from the code field, index 0, a step of -1 gives -1,
// which is no field. Outside an edit it only moves. The FocusOut that follows a move commits
// again, now from the text already in normal form.
void AssetController::moveFocus(int step) {
    QLineEdit *field = editedField();
    const QList<QLineEdit *> controls = editableControls();
    const qsizetype index = controls.indexOf(field);
    if (index < 0)
        return;
    if (isEditing && !commitShown(field))
        return;
    const qsizetype target = index + step;
    if (target >= 0 && target < controls.size())
        focusControl(controls[target]);
}

void AssetController::closeSuggestions() {
    for (AccountField *field : {assetAccount, expenseAccount, accumulatedAccount})
        field->popup->hide();
}

void AssetController::markSale(bool isSold) {
    // The two radios exclude each other: the checked one cannot be switched off, only the other one on.
    (isSold ? sold : exists)->setChecked(true);
}

void AssetController::lockWhileBusy() {
    // Read-only, a field keeps its focus and cursor; a save on its way brings the card back, so nothing
    // typed meanwhile may seem taken.
    for (QLineEdit *control : allControls())
        control->setReadOnly(!isEditing || isBusy);
}

void AssetController::onBusyChange() {
    if (built)
        lockWhileBusy();
}

// Runs after the click has already switched the radio, so refusing a choice means setting the
// other one again.
void AssetController::saleChosen(bool isSold) {
    if (!isEditing)
        return;
    if (isBusy) {
        markSale(!isSold); // no choice is taken while a job runs
        return;
    }
    markSale(isSold);
    soldField->setEnabled(isSold);
    // "Exists" drops the date and also any refused text in its field; a refusal left behind would
    // block the save from a field that is now disabled.
    if (!isSold) {
        card.soldOn.reset();
        refused.remove(soldField);
        showField(soldField);
    }
    isChanged = true;
    showFigures();
    if (onChange)
        onChange();
    // Possible only after the field was enabled above, as a disabled widget takes no focus.
    if (isSold)
        focusControl(soldField);
}

// Marks the card as changed while card itself still has the old value; the text gets there only
// through commit. Code that needs the current typing has to commit the edited field first, as
// saveCard and freshCopy do.
void AssetController::typed(QLineEdit *control) {
    clearMessage();
    if (auto *account = qobject_cast<AccountField *>(control))
        account->suggest();
    isChanged = true;
    showFigures();
    if (onChange)
        onChange();
}

// The counterpart of commitShown for a focus that is already leaving: an error is recorded and
// shown, but the focus is not held and there is no beep. Outside an edit, or while the fields are
// being refreshed, nothing is committed.
void AssetController::endEditing(QLineEdit *control) {
    if (editing == control)
        editing = nullptr;
    if (refreshing || !isEditing) {
        closeSuggestions();
        return;
    }
    // A text the click away could not take stays with its error, and the save waits for it.
    try {
        commit(control);
        refused.remove(control);
    } catch (...) {
        refused[control] = std::current_exception();
        ScreenController::show(std::current_exception());
    }
    closeSuggestions();
}

// Watches the focus and keys of every card field. Focus events return false so that the field
// handles them too; true means a key was used up here.
bool AssetController::eventFilter(QObject *watched, QEvent *event) {
    auto *control = qobject_cast<QLineEdit *>(watched);
    const QEvent::Type type = event->type();
    if (!control || (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut))
        return ScreenController::eventFilter(watched, event);
    if (type == QEvent::FocusIn) {
        editing = control;
        bringSuggestionsBack(control);
        return false;
    }
    if (type == QEvent::FocusOut) {
        // Only the user's move ends the edit: a popup, another window, a tab switch or the lock leave the
        // field as typed, no suggestion taken.
        if (typingEndsAsFocusLeaves(*static_cast<QFocusEvent *>(event), control))
            endEditing(control);
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    // An account field gets the key first, so keys its suggestions use, if it takes them, do not
    // move between fields.
    if (auto *account = qobject_cast<AccountField *>(control); account && account->doCommand(key->key()))
        return true;
    // The keypad flag is dropped so that Enter on the keypad counts as a plain key.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Down:
        if (mods != Qt::NoModifier)
            break;
        moveFocus(+1);
        return true;
    case Qt::Key_Backtab:
    case Qt::Key_Up:
        // Modifiers are tested for Up only: Backtab normally arrives with Shift set, and the test
        // would shut it out.
        if (key->key() == Qt::Key_Up && mods != Qt::NoModifier)
            break;
        moveFocus(-1);
        return true;
    case Qt::Key_Escape:
        // Escape first takes back a text the card refused.
        if (mods == Qt::NoModifier && refused.contains(control)) {
            // Only the refused text is given up: the field shows card's value again and the edit
            // goes on. A further Escape finds nothing refused here and passes to the base class.
            refused.remove(control);
            showField(control);
            clearMessage();
            return true;
        }
        break;
    default:
        break;
    }
    return ScreenController::eventFilter(watched, event);
}

} // namespace ui
