// Quick hands against slow hands: a script of gestures drawn from a seed is given to a document screen or a
// card in a real main window twice, slowly (every read answered at once, each step on an idle screen) and
// quickly (every step given while the server's answers are held, let go between some steps and at the end).
// What reached the server and what the screen shows at the end must be the same. A script may name reads that
// fail (a 500, a refusal) in both runs alike: where the quick run's refusal of what was given meanwhile came
// into view, it is held to the script given slowly without the steps that refusal named (those given after
// the failed read until the refusal was in view; of a step it came in the middle of, the presses before it),
// requests and screen alike. Where quick hands end with a question asked only sometimes standing and input
// kept behind it, they are held to slow hands as they stood with that question up, and where it was answered
// and what waited behind it went on, to slow hands giving those steps after the step that answered it, the
// clicks that met it as it was asked going nowhere (F5's
// list whose F5 asked it as two steps, its Escape or Return among those that waited; a refusal of what
// waited naming none given to the question); a
// language switch quick hands gave before that question showed acts at once, so slow hands then give it
// before the step that brought their question. A script prints itself as text that ACCOUNTING_QUICK_STEPS
// takes back, so that a failing one runs alone and can be shortened by hand.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace held_shell {
class LockedShell;
}

namespace quick_hands {

enum class Gesture {
    code,        // a code the kind knows typed (an item's, an account's, a cheque's number, a card's text)
    unknownCode, // a code no item has
    tab,
    enter, // Return
    linefeed,
    quantity,     // a figure typed
    clickCell,    // on any cell of lines 1–3 (a row past the lines is the table's blank part)
    clickHeader,  // on a header field, by its place among them all, those not in view among them
    clickCaption, // on a label of the screen
    clickBlank,   // on the table below its rows
    clickSpace,   // on the screen's blank space
    customer,     // the customer field clicked, its code typed, Tab
    saveKey,      // Ctrl+S
    saveF2,
    saveButton, // the toolbar's
    saveMenu,   // the Screen menu's
    next,       // Ctrl+]
    previous,   // Ctrl+[
    edit,       // Ctrl+E
    create,     // Ctrl+N
    escape,
    finalPay,    // the counter's Ctrl+S, then Return in its final payment
    finalCancel, // the same, then its Cancel
    language,    // Ctrl+Shift+L
    tabAway,     // Ctrl+Tab to the other tab and Ctrl+Shift+Tab back
    lock,        // the lock, then the password and Return
    pageTab,     // a card's page tab clicked
    pageKey,     // Ctrl+PageDown, or Ctrl+PageUp for an odd argument
    toolbar,  // the last header field clicked, then Tab: a saved document's Tab puts the keys on the toolbar
    list,     // F5, then at once an Escape (even argument) or Return (odd) on the list it opens
    lockKeys, // the lock, an Escape (even argument) or a figure and Return (odd) on the lock view, the unlock
    clickText,  // a header field clicked where a text of 1–3 figures ends, not at its middle
    clickTotal, // a line's Total (read only) clicked, then a figure typed
    saveHangs,  // Ctrl+S whose answer is held until the script's end, then Ctrl+W (even argument) or the lock
    // The counter's Ctrl+S, then its final payment's amount (which of a few) and Return typed at once: by
    // slow hands once the payment shows, by quick hands ahead of it.
    finalAhead,
    // F5 alone: drawn by no kind; slow hands give it in place of F5's list where a refusal of the read that
    // F5 asked threw away the Escape or Return quick hands gave at once after it, the same step's second
    // half.
    refresh,
};

struct Step {
    Gesture gesture;
    int arg = 0;        // a row, a field's or a label's place, which code or figure
    int arg2 = 0;       // a column's place
    bool letGo = false; // quick hands: the answers held so far land after this step
    bool operator==(const Step &) const = default;
};

struct Script {
    QString kind;
    bool arabic = true; // the language the screen opens in
    std::vector<Step> steps;
    QStringList failing; // the reads of the kind that fail, by their names ("code.500")
};

// The kinds of screen scripts run on: "sale", "quotation", "counter", "stockIn", "receipt", "journal",
// "chequeReturn", "employee", "purchase", "transfer".
QStringList kindNames();

// 8 to 20 steps the kind can take, drawn from the seed, and for some seeds a read or two that fail.
Script drawn(const QString &kind, unsigned seed);

// "sale ar: fails=code.500 code=0 tab qty=3 click=1,4 ^ save.key": the kind, the language, the reads that
// fail if any, then the steps, "^" after a step letting the answers held go.
QString written(const Script &script);
std::optional<Script> read(const QString &text);

// What reached the server below the company: every write in its order with its body (the ids the client makes
// afresh on every run read alike), then the reads of the gestures, each once, sorted (reads made together may
// arrive in any order).
QStringList requestsOf(held_shell::LockedShell &shell);
// The writes alone (the requests that change something), in their order.
QStringList writesOf(const QStringList &requests);

// The writes the script sends given once, slowly or quickly.
QStringList writesGiven(const Script &script, bool quick);

// Runs the script slowly and quickly; empty when both ended alike, else what differed (the script, the
// requests and the screens side by side).
QString differences(const Script &script);

// The shortest script found that still fails, steps, let-gos and failing reads left out one at a time.
Script shortened(Script script);

// The seeds ACCOUNTING_QUICK_SEEDS names ("17", "100-199", "3,5,9"); none when unset.
std::vector<unsigned> seedsAsked();

} // namespace quick_hands
