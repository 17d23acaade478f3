// The entries of one of the seven item lists (units, groups, origins, item types, the two families and
// colours): one list screen whose kind decides the list, with its entry sheet and delete.
#pragma once

#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/FormSheet.h"
#include "items/Records.h"

class QLineEdit;

namespace ui {

class ItemListEntriesController : public ListController<Components::Schemas::ItemListInfo> {
    Q_OBJECT

public:
    // One of the seven kinds that have an item list.
    ItemListEntriesController(std::shared_ptr<kit::CompanyBooks> books, ScreenKind kind,
                              QWidget *parent = nullptr);

    const ScreenKind kind;
    const Components::Schemas::ItemListKind list;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    QCoro::Task<QList<Components::Schemas::ItemListInfo>> load() override;
    Grid::Row gridRow(const Components::Schemas::ItemListInfo &entry) const override;
    void open(const std::optional<Components::Schemas::ItemListInfo> &entry) override;
};

// The sheet of one entry: its name and number, sent as typed (the number in Latin digits).
class ItemListForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(Components::Schemas::ItemListInput)>;

    ItemListForm(QWidget *parent, QString title, std::optional<Components::Schemas::ItemListInfo> entry,
                 Save save, std::function<void()> cancel);

    QLineEdit *const name;
    QLineEdit *const number;

    Components::Schemas::ItemListInput input() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> send();

    Save saving;
};

} // namespace ui
