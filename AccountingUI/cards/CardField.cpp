/*
 * Moves one value between a card's draft and the control that shows it. The kind picks the control
 * once, at construction, and then steers how the value is loaded and saved. Loading asks the
 * getter and fills the control; saving reads the control, checks and converts the text, hands the
 * result to the setter and loads again, so the user sees the stored form. Bad input is refused by
 * throwing before the setter runs. The control belongs to the field until a parent widget takes it
 * over.
 */
#include "AccountingUI/cards/CardField.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace S = Components::Schemas;

namespace ui {

namespace {

// Empty text means no value, so the draft gets nullopt and not an empty string.
std::optional<QString> orNone(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The control is made without a parent, which is how the destructor later tells whether a page has
// taken it.
QWidget *makeControl(const CardField::Kind &kind) {
    using K = CardField::Kind;
    switch (kind.value) {
    case K::choice: {
        auto *box = new QComboBox;
        // The box is filled in the order of the entries and the kind is const, so a box index is
        // also an index into kind.entries; load and save rely on that.
        for (const CardField::Entry &entry : kind.entries)
            box->addItem(entry.title, entry.value);
        return box;
    }
    case K::suggest: {
        auto *box = new QComboBox;
        // This has to come first: a combo box has neither a line edit nor a completer until it is
        // editable, and the completer is used below.
        box->setEditable(true);
        // Text typed by the user goes to the draft only; without this, pressing Enter would add it
        // to the suggestions.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(kind.words);
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        return box;
    }
    case K::account:
        return new AccountField(kind.accounts);
    case K::day:
        return new DateField(std::nullopt);
    default:
        return new QLineEdit;
    }
}

} // namespace

CardField::Kind CardField::Kind::choiceOf(QList<Entry> entries) {
    Kind kind(choice);
    kind.entries = std::move(entries);
    return kind;
}

CardField::Kind CardField::Kind::suggestOf(QStringList words) {
    Kind kind(suggest);
    kind.words = std::move(words);
    return kind;
}

CardField::Kind CardField::Kind::accountOf(QList<S::AccountInfo> accounts) {
    Kind kind(account);
    kind.accounts = std::move(accounts);
    return kind;
}

// The control is built from the member kind, which works because the class declares kind before
// control. Swapping those two declarations would pass an unconstructed kind to makeControl.
CardField::CardField(QString labelKey, Kind fieldKind, Getter getter, Setter setter)
    : label(std::move(labelKey)), kind(std::move(fieldKind)), control(makeControl(kind)),
      get(std::move(getter)), set(std::move(setter)), owned(control) {
    // A choice has no line, so none of this setup applies to it.
    if (QLineEdit *line = lineEdit()) {
        if (kind == Kind::amount || kind == Kind::count)
            alignAsFigure();
        // Every value keeps its start in view out of focus, typed or only shown, with a sign where the page's
        // width cuts it and the whole value as its tip; a day fits its field, an account shows its name.
        if (!accountField() && !dateField())
            holdFigure(line);
        if (kind == Kind::fixed) {
            line->setReadOnly(true);
            line->setFocusPolicy(Qt::NoFocus); // a click rings no field that takes no typing
            keepColour(line, QPalette::Text,
                       [] { return QApplication::palette().color(QPalette::PlaceholderText); });
        }
        // A long text scrolls inside the field instead of widening the page.
        if (!accountField() && !dateField())
            control->setSizePolicy(QSizePolicy::Ignored, control->sizePolicy().verticalPolicy());
    }
}

// The QPointer turns null when a page is destroyed together with the control, so the control is
// not deleted twice, whichever of page and field goes first.
CardField::~CardField() {
    // A control that never went into a page is the field's own.
    if (owned && !owned->parent())
        delete owned.data();
}

void CardField::alignAsFigure() {
    if (QLineEdit *line = lineEdit()) {
        // AlignAbsolute keeps figures at the right in a right-to-left layout too, where Qt would
        // otherwise mirror AlignRight to the left.
        line->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        keepLeftToRight(line);
    }
}

QLineEdit *CardField::lineEdit() const {
    // A box that is not editable returns null here, so callers must expect no line for a choice.
    if (auto *box = qobject_cast<QComboBox *>(control))
        return box->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

QComboBox *CardField::comboBox() const {
    return qobject_cast<QComboBox *>(control);
}

// Null for a choice, as its box is not editable and it has no line.
QWidget *CardField::keyWidget() const {
    if (QComboBox *box = comboBox(); box && box->isEditable())
        return box;
    return lineEdit();
}

AccountField *CardField::accountField() const {
    return qobject_cast<AccountField *>(control);
}

DateField *CardField::dateField() const {
    return qobject_cast<DateField *>(control);
}

// A day or an account is wrapped in a new row, which becomes the control's parent through the
// layout; any other control is returned bare, and the caller has to give it a parent.
QWidget *CardField::makeView() {
    QWidget *companion = nullptr;
    if (AccountField *field = accountField())
        companion = field->nameLabel;
    else if (!dateField())
        return control;
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(control);
    // The account's name takes the spare width; a day gets an empty stretch instead, so its field
    // stays at the left of the row at its own width.
    if (companion)
        layout->addWidget(companion, 1);
    else
        layout->addStretch(1);
    return row;
}

void CardField::load() {
    const std::optional<QString> value = get();
    switch (kind.value) {
    case Kind::choice: {
        // No value is looked up as an empty string, so an entry whose value is empty is matched
        // before the fallback to the first entry. With duplicate values the first one wins.
        const QString wanted = value.value_or(QString());
        int index = -1;
        for (int i = 0; i < kind.entries.size() && index < 0; ++i)
            if (kind.entries[i].value == wanted)
                index = int(i);
        // A stored value that is no entry shows no entry, so that saving keeps it; no value shows the first.
        if (index < 0 && wanted.isEmpty() && !kind.entries.isEmpty())
            index = 0;
        comboBox()->setCurrentIndex(index);
        return;
    }
    case Kind::account: {
        std::optional<S::AccountInfo> found;
        if (value)
            for (const S::AccountInfo &account : kind.accounts)
                if (account.id == *value) {
                    found = account;
                    break;
                }
        accountField()->setAccount(found);
        return;
    }
    case Kind::amount:
        lineEdit()->setText(value ? kit::Amount::show(kit::Amount::api(*value)) : QString());
        return;
    case Kind::day:
        dateField()->setDay(value ? kit::Day::fromIso(*value) : std::nullopt);
        return;
    case Kind::suggest:
        comboBox()->setEditText(value.value_or(QString()));
        return;
    // Text, codes, counts, times and fixed values are already stored in the form they are shown
    // in.
    default:
        lineEdit()->setText(value.value_or(QString()));
        return;
    }
}

QString CardField::shownText() const {
    if (QComboBox *box = comboBox(); box && box->isEditable())
        return box->currentText();
    if (QLineEdit *line = lineEdit())
        return line->text();
    return {};
}

// The value is read back through the getter, so the control ends up with what the draft now holds
// and not with what was typed.
void CardField::write(std::optional<QString> value) {
    set(std::move(value));
    load();
}

// Each check throws before write is called, which is what keeps the draft and the typed text
// intact on bad input.
void CardField::save() {
    const QString text = blanksTrimmed(shownText());
    switch (kind.value) {
    case Kind::choice: {
        const int index = comboBox()->currentIndex();
        // Index -1 stands for a stored value that is not among the entries; returning here leaves
        // it in the draft.
        if (index < 0 || index >= kind.entries.size())
            return;
        write(kind.entries[index].value);
        return;
    }
    case Kind::suggest:
    case Kind::text:
        write(orNone(text));
        return;
    case Kind::account: {
        AccountField *field = accountField();
        field->commit();
        write(field->account() ? std::optional<QString>(field->account()->id) : std::nullopt);
        return;
    }
    case Kind::amount: {
        const std::optional<kit::Decimal> number = kit::Amount::parse(text);
        if (!number)
            throw kit::ServerError(QStringLiteral("client.amountInvalid"));
        // An empty text that passed the parsing is stored as no value, not as a number.
        write(text.isEmpty() ? std::nullopt : std::optional<QString>(kit::Amount::api(*number)));
        return;
    }
    case Kind::count: {
        const QString digits = kit::Digits::latin(text);
        if (digits.isEmpty()) {
            write(std::nullopt);
            return;
        }
        const bool whole =
            std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        // The length is taken after the conversion to Latin digits: 1234567 passes with 7
        // characters, 12345678 is refused with 8, and a minus sign or decimal point is refused at
        // any length. The text itself is stored, so leading zeros stay.
        if (digits.size() > 7 || !whole)
            throw kit::ServerError(QStringLiteral("employee.numberInvalid"));
        write(digits);
        return;
    }
    case Kind::day: {
        const QString typed = dateField()->text();
        const std::optional<kit::Day> day = kit::Day::fromTyped(typed);
        // Text without any digit counts as an empty day and clears the value; text with digits
        // that form no day is refused.
        if (!kit::Day::digits(typed).isEmpty() && !day)
            throw kit::ServerError(QStringLiteral("client.dateInvalid"));
        write(day ? std::optional<QString>(day->iso()) : std::nullopt);
        return;
    }
    case Kind::code:
    case Kind::time:
        write(orNone(kit::Digits::latin(text)));
        return;
    // A fixed value is only shown, so saving it never calls the setter.
    case Kind::fixed:
        return;
    }
}

} // namespace ui
