// The store choice of the search and option forms: "all" (no store) first, then each store as its number
// and name, in the order given.
#pragma once

#include "items/Records.h"

#include <QComboBox>

#include <optional>

namespace ui {

class StorePicker : public QComboBox {
    Q_OBJECT

public:
    explicit StorePicker(QList<Components::Schemas::StoreInfo> stores, QWidget *parent = nullptr);

    const QList<Components::Schemas::StoreInfo> &stores() const { return offered; }
    // The chosen store's id; none for "all".
    std::optional<QString> store() const;
    // Chooses the store with the id; none, or an id of no offered store, chooses "all".
    void setStore(const std::optional<QString> &id);

private:
    QList<Components::Schemas::StoreInfo> offered;
};

} // namespace ui
