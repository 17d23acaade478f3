/*
 * Lets the user name a record by typing its code or picking a suggestion, with the record's name
 * shown beside the field. suggest fills the popup, doCommand steers it by keyboard, and commit
 * turns the text or the chosen row into a position in `codes` for take, or throws when nothing
 * matches. A click goes through picked, which marks it for the next commit.
 */
#include "AccountingUI/framework/PickField.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"

#include <QLabel>
#include <QPointer>

#include <numeric>

namespace ui {

namespace {

constexpr qsizetype mostSuggestions = 50;

// The search works on positions, so one number leads to a record's code, names and shown text; the
// three lists must run in the same order.
QList<qsizetype> positions(qsizetype count) {
    QList<qsizetype> all(count);
    std::iota(all.begin(), all.end(), qsizetype(0));
    return all;
}

} // namespace

// The search reads the member `codes`, as `allCodes` has been moved from by then, so the class
// must declare `codes` before `search`.
PickFieldBase::PickFieldBase(QList<QString> allCodes, QList<Names> names, QList<QString> allShown,
                             QString unknownCode, QWidget *parent)
    : QLineEdit(parent), nameLabel(new ElidedLabel), popup(new ChoicePopup(this)),
      unknown(std::move(unknownCode)), codes(std::move(allCodes)), shown(std::move(allShown)),
      search(
          positions(codes.size()), [this](const qsizetype &at) { return codes[at]; },
          [&names](const qsizetype &at) { return names[at]; }),
      beside(new Beside(this, nameLabel, false)) {
    ownUnplaced(this, {nameLabel}); // a form that shows no name leaves it out
    QPointer<PickFieldBase> self(this);
    popup->onClick = [self] {
        if (self)
            self->picked();
    };
    // The name says which record the text names; a reason standing there stays.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (beside->refusal())
            return;
        const std::optional<QString> code = heldCode();
        nameLabel->setText(code && kit::Digits::latin(text().trimmed()) == *code ? heldName : QString());
    });
}

// The refusal goes first, since the textChanged handler does nothing while one stands, and
// heldName is set before the text because that handler reads it. The label is set once more
// because setText sends no signal when the text stays the same.
void PickFieldBase::display(const std::optional<std::pair<QString, QString>> &codeAndName) {
    beside->withdraw();
    heldName = codeAndName ? codeAndName->second : QString();
    setText(codeAndName ? codeAndName->first : QString());
    nameLabel->setText(heldName);
}

std::optional<qsizetype> PickFieldBase::exact(const QString &code) const {
    return search.exact(code);
}

void PickFieldBase::suggest() {
    // A click on an earlier list must not count for this one.
    isClicked = false;
    QList<Choice> choices;
    for (const qsizetype at : search.find(text(), mostSuggestions))
        choices.append({codes[at], codes[at], shown[at], {}});
    popup->show(choices, {}, this);
}

// True means the key was used up. Escape closes the list and leaves the text as typed.
bool PickFieldBase::doCommand(int key) {
    if (!popup->isVisible())
        return false;
    if (key == Qt::Key_Escape) {
        popup->hide();
        return true;
    }
    return popup->handleKey(key);
}

void PickFieldBase::commit() {
    const QString typed = text().trimmed();
    // Cleared ahead of every return and throw, so a click counts for one commit only.
    const bool clicked = std::exchange(isClicked, false);
    if (const std::optional<QString> code = heldCode(); code && *code == typed) {
        beside->withdraw(); // its name back in place of the reason
        popup->hide();
        return;
    }
    if (typed.isEmpty()) {
        take(std::nullopt);
        popup->hide();
        return;
    }
    const std::optional<Choice> row = popup->chosen();
    // The first row is only a suggestion unless clicked: with 12 typed and 120 first, an existing
    // code 12 is taken, and 120 only where there is no 12. A clicked row or a lower one wins over
    // the text.
    const bool firstRow = row && !popup->items().isEmpty() && popup->items().first().code == row->code;
    std::optional<qsizetype> found;
    if (clicked)
        found = row ? exact(row->code) : std::nullopt;
    else if (row && !firstRow)
        found = exact(row->code);
    else {
        // A code typed whole wins over the first suggestion.
        found = exact(typed);
        if (!found && row)
            found = exact(row->code);
    }
    popup->hide();
    // Thrown before take is reached, so take never sees an unknown code.
    if (!found)
        throw kit::ServerError(unknown, {});
    take(found);
}

void PickFieldBase::picked() {
    // Set before onPick, so that a commit made from within it sees the click.
    isClicked = true;
    if (onPick)
        onPick();
}

} // namespace ui
