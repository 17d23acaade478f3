// What a field refused, said beside it: the reason stands in the label beside the field (an account's or a
// store's name, or a label kept for reasons alone), in the tone of a warning, where the user is typing. A
// reason on the message line at the page's foot would take the page away from the field.
//
// Every field a screen's header or filter bar takes a value through says its refusals so: the account and
// pick fields with their name label, a field whose screen writes a name beside it (`saysBeside`), and a
// field with nothing beside it (a date, a number, an amount) through a label of its own, made the first
// time the field refuses (`besideOf`): one floating over the page beside the field where it hides nothing
// the page shows, else in room it takes under the field's line. `ScreenController::show(error, field)` says a
// reason about any of them there.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

class Beside : public QObject {
    Q_OBJECT

public:
    // The field owns it; with `untilTyped` a reason is withdrawn once the field's text changes (typed over,
    // or shown afresh by the screen), else only when the field's owner withdraws it. `reasonsOnly` for a
    // label kept for the reasons alone, where the screen writes no name.
    Beside(QWidget *field, QLabel *label, bool untilTyped, bool reasonsOnly = false);

    QLabel *const label;

    // The field's label for reasons; none where the field says nothing beside itself.
    static Beside *of(const QWidget *field);

    // The reason stands in the label in place of what it said, shown even where the screen hid it; the
    // field's text stays as typed.
    void refuse(const std::exception_ptr &error);
    // Words said after the reason stand with it (what was given after it was not applied); nothing when no
    // reason stands. Kept as said, so that a copy of the field in the other language says them in its own.
    void sayAfter(std::function<QString()> wording);
    const QList<std::function<QString()>> &saidAfter() const { return after; }
    // The reason goes: the label says and shows what it did before it, in its plain tone. False when no
    // reason stood.
    bool withdraw();
    const std::exception_ptr &refusal() const { return reason; }
    // Whether the label is one made for the reasons alone, not a name's.
    bool saysReasonsOnly() const { return reasonsOnly; }

private:
    QWidget *field() const;
    // Once laid out, the reason comes into view with its field, the field first where both cannot.
    void bringIntoView();
    // The label went (a row built again took it with it): the field has none until it refuses again.
    void labelGone();

    std::exception_ptr reason;             // none while nothing is refused
    QList<std::function<QString()>> after; // said after the reason
    QString before;                        // what the label said before the reason
    bool hiddenBefore = false;
    const bool reasonsOnly;
};

// Whether the label is one a field's name stands in (an account's, a picker's, one its screen writes beside
// it), not one made for reasons alone: in a flowing row it keeps its room whatever name it shows.
bool namesField(const QWidget *label);

// The label the screen writes a name into beside the field (a cost centre's) says its refusals too.
void saysBeside(QLineEdit *field, QLabel *label);
// Shows the code in the field and the name beside it: the name stands while the field's text is that code,
// gives way while another is typed, and comes back once the code is typed back.
void showNamed(QLineEdit *field, QLabel *label, const QString &code, const QString &name);

// The reasons of a table's cell, in no layout, float over the page beside it as a date's do, over no cell
// the table shows with words: for the code cell whose look-up failed, whose reason would stand at the
// page's foot, away from the cell the user is in.
void floatReasonsBeside(QLineEdit *cell);

// The field's label for reasons: its own; else, for a line edit that stands in a layout (a flowing row, a
// box, a grid's or a form's cell), a label made for it: in a row or a box one that floats over the page
// beside the field (under it first, on its reading side) over nothing the page shows, else in room it
// takes under the field's line, its words going on in lines past a reading width, following the field and
// showing while it does; in a grid one on a line of
// its own under the field, taking no room while it says nothing. None for a field in no layout (a table's
// cell editor), whose screen's message line says its refusals, unless it floats them (floatReasonsBeside).
Beside *besideOf(QWidget *field);

// What refused a value typed into a field, said beside it (`besideOf`), with a beep. False, saying nothing,
// for a field with no label for reasons.
bool refuseBeside(QWidget *field, const std::exception_ptr &error);
// The same without the beep, for a screen that sounds its own with every refusal.
bool sayBeside(QWidget *field, const std::exception_ptr &error);

} // namespace ui
