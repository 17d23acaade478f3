// One labelled input of a card page: its kind, the control made for that kind, and the two closures that
// tie it to the card's draft. Values pass as optional text in the server's form (amounts as API decimal
// text, days as ISO text, counts and codes in Latin digits, a choice as its entry's value, an account as
// its id); the field alone converts between that and what the control shows, and it alone refuses bad
// input.
#pragma once

#include "accounts/Records.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;

namespace ui {

class AccountField;
class DateField;

class CardField {
public:
    struct Entry {
        QString value;
        QString title; // already translated
        bool operator==(const Entry &) const = default;
    };

    struct Kind {
        enum Case { choice, suggest, account, text, code, amount, count, day, time, fixed };
        Case value = text;
        QList<Entry> entries{};                             // choice
        QStringList words{};                                // suggest
        QList<Components::Schemas::AccountInfo> accounts{}; // account

        Kind(Case plain = text) : value(plain) {}
        static Kind choiceOf(QList<Entry> entries);
        static Kind suggestOf(QStringList words);
        static Kind accountOf(QList<Components::Schemas::AccountInfo> accounts);
        bool operator==(Case other) const { return value == other; }
    };

    using Getter = std::function<std::optional<QString>()>;
    using Setter = std::function<void(std::optional<QString>)>;

    CardField(QString label, Kind kind, Getter get, Setter set);
    ~CardField();
    CardField(const CardField &) = delete;
    CardField &operator=(const CardField &) = delete;

    const QString label; // a text key
    const Kind kind;
    QWidget *const control;
    const Getter get;
    const Setter set;

    // The line the user types into: the control, the suggest box's line, none for a choice.
    QLineEdit *lineEdit() const;
    QComboBox *comboBox() const;
    // Where the field's keys and focus arrive: the line, or the suggest box itself, which takes the focus
    // for its line and hands the keys on to it past any filter the line has.
    QWidget *keyWidget() const;
    AccountField *accountField() const;
    DateField *dateField() const;

    // The field stands as a card's figures do, typed or shown: at the right, read left to right.
    void alignAsFigure();

    // What the page puts into the field's cell: the control, or the control with its companion.
    QWidget *makeView();
    // Shows the draft's value.
    void load();
    // Checks and converts what the control holds and writes it into the draft, then shows it in its
    // normal form; a ServerError for bad input leaves the draft and the control as they were.
    void save();

private:
    QString shownText() const;
    void write(std::optional<QString> value);
    QPointer<QWidget> owned;
};

using FieldRef = std::shared_ptr<CardField>;

} // namespace ui
