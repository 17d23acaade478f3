// The candidate a list of candidates has selected while it shows, whether the user took it or not.
#pragma once

#include "AccountingUI/framework/ChoicePopup.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <optional>

namespace ui_testing {

inline std::optional<ui::Choice> selectedChoice(ui::ChoicePopup &popup) {
    if (!popup.isVisible())
        return std::nullopt;
    const QModelIndexList rows = popup.table()->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.front().row() >= popup.items().size())
        return std::nullopt;
    return popup.items()[rows.front().row()];
}

} // namespace ui_testing
