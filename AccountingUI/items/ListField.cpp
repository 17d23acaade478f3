/*
 * Lets the user pick one entry of a single list by name, number or suggestion. The owner first
 * gives all entries to setEntries, which keeps those of this field's kind and builds the search
 * that suggest uses. Typing alone does not alter the chosen entry; only select and commit do, and
 * commit ends in select, so the text then shows the entry's name.
 */
#include "AccountingUI/items/ListField.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/drafts/Common.h"

namespace ui {

namespace S = Components::Schemas;

namespace {

constexpr qsizetype mostSuggestions = 50;

kit::CodeSearch<S::ItemListInfo> searchOver(const QList<S::ItemListInfo> &entries) {
    return kit::CodeSearch<S::ItemListInfo>(
        entries, [](const S::ItemListInfo &entry) { return entry.number.value_or(QString()); },
        [](const S::ItemListInfo &entry) { return std::pair(entry.name, std::optional<QString>()); });
}

} // namespace

ListField::ListField(S::ItemListKind kind, QWidget *parent)
    : QLineEdit(parent), list(kind), popup(new ChoicePopup(this)), search(searchOver({})) {}

// Neither the text nor the chosen entry is touched, so the owner calls select to match them to the
// new entries.
void ListField::setEntries(const QList<S::ItemListInfo> &all) {
    offered.clear();
    for (const S::ItemListInfo &entry : all)
        if (entry.kind == list)
            offered.append(entry);
    search = searchOver(offered);
}

void ListField::select(const std::optional<QString> &id) {
    picked.reset();
    if (id)
        for (const S::ItemListInfo &entry : std::as_const(offered))
            if (entry.id == *id) {
                picked = entry;
                break;
            }
    setText(picked ? picked->name : QString());
}

void ListField::suggest() {
    QList<Choice> choices;
    for (const S::ItemListInfo &entry : search.find(text(), mostSuggestions))
        choices.append({entry.id, entry.number.value_or(QString()), entry.name, {}});
    popup->show(choices, {}, this);
}

bool ListField::commit() {
    const QString typed = kit::drafts::trimmedSpaces(text());
    const std::optional<Choice> row = popup->chosen();
    popup->hide();
    // Keeps the choice when names repeat: with two entries named "Box" and the second one chosen,
    // the name search below would switch to the first.
    if (picked && picked->name == typed)
        return true;
    const S::ItemListInfo *found = nullptr;
    for (const S::ItemListInfo &entry : std::as_const(offered))
        if (entry.name == typed) {
            found = &entry;
            break;
        }
    // A highlighted suggestion is tried before the number: typing 1 with entry 12 highlighted
    // gives entry 12, not entry 1.
    if (!found && row)
        for (const S::ItemListInfo &entry : std::as_const(offered))
            if (entry.id == row->id) {
                found = &entry;
                break;
            }
    if (!found && !typed.isEmpty()) {
        const QString number = kit::Digits::latin(typed);
        for (const S::ItemListInfo &entry : std::as_const(offered))
            if (entry.number && *entry.number == number) {
                found = &entry;
                break;
            }
    }
    if (found) {
        select(found->id);
        return true;
    }
    // Blank text clears the choice only when nothing above matched, so a highlighted suggestion
    // goes before it.
    if (typed.isEmpty()) {
        select(std::nullopt);
        return true;
    }
    return false;
}

} // namespace ui
