// The five short lists that describe party accounts (governorates, areas, banks, account groups and
// balance statuses): one list screen whose kind decides the list, with its entry sheet and delete.
#pragma once

#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/FormSheet.h"
#include "accounts/Records.h"

class QComboBox;
class QLineEdit;

namespace ui {

class AccountListsController : public ListController<Components::Schemas::AccountListInfo> {
    Q_OBJECT

public:
    // One of governorates, areas, banks, accountGroups and balanceStatuses.
    AccountListsController(std::shared_ptr<kit::CompanyBooks> books, ScreenKind kind,
                           QWidget *parent = nullptr);

    const ScreenKind kind;
    const Components::Schemas::AccountListKind list;
    // Every entry of every list, as last loaded: areas name their governorates from it.
    QList<Components::Schemas::AccountListInfo> all;

    static Components::Schemas::AccountListKind listOf(ScreenKind kind);

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    QCoro::Task<QList<Components::Schemas::AccountListInfo>> load() override;
    Grid::Row gridRow(const Components::Schemas::AccountListInfo &entry) const override;
    void open(const std::optional<Components::Schemas::AccountListInfo> &entry) override;
};

// The sheet of one entry: its two names and, for an area, its governorate.
class AccountListForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(Components::Schemas::AccountListInput)>;

    AccountListForm(QWidget *parent, QString title, std::optional<Components::Schemas::AccountListInfo> entry,
                    std::optional<QList<Components::Schemas::AccountListInfo>> governorates, Save save,
                    std::function<void()> cancel);

    QLineEdit *const name;
    QLineEdit *const nameEn;
    QComboBox *const governorate; // none unless governorates are offered

    Components::Schemas::AccountListInput input() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> send();

    const std::optional<Components::Schemas::AccountListInfo> entry;
    Save saving;
};

} // namespace ui
