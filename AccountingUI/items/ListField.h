// The item card's field for one of the item's seven list values (unit, type, origin, group, the two
// families, colour): a name or a number typed in, up to 50 matching entries under it, the text resolved to
// one entry of its list on commit. Its owner loads the entries, drives the keys and decides what an
// unknown name means.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "items/Records.h"

#include <QLineEdit>

#include <optional>

namespace ui {

class ListField : public QLineEdit {
    Q_OBJECT

public:
    explicit ListField(Components::Schemas::ItemListKind list, QWidget *parent = nullptr);

    const Components::Schemas::ItemListKind list;
    ChoicePopup *const popup;

    const std::optional<Components::Schemas::ItemListInfo> &chosen() const { return picked; }
    const QList<Components::Schemas::ItemListInfo> &entries() const { return offered; }
    // The entries of the field's kind among all the company's entries, in their order; the search is
    // rebuilt from them here, once, not at every key.
    void setEntries(const QList<Components::Schemas::ItemListInfo> &all);

    // Shows the entry with the id, or empties the field for none or an id the list lacks.
    void select(const std::optional<QString> &id);
    // Up to 50 entries whose number begins with the text or whose name holds its words.
    void suggest();
    // Resolves the text: the chosen entry's own name, an entry's exact name, the highlighted suggestion,
    // an entry's number; blank text clears the choice. False, with nothing changed, when the text names
    // no entry. Closes the suggestions either way.
    bool commit();

private:
    QList<Components::Schemas::ItemListInfo> offered;
    kit::CodeSearch<Components::Schemas::ItemListInfo> search;
    std::optional<Components::Schemas::ItemListInfo> picked;
};

} // namespace ui
