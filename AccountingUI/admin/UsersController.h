// The users of the workspace with their roles in the open company: a new user, a user's flags, roles and
// defaults (the user form), another user's password, and the audit log about a user.
#pragma once

#include "AccountingUI/cards/ListController.h"
#include "workspace/Records.h"

#include <QMap>

namespace ui {

class UsersController : public ListController<Components::Schemas::UserInfo> {
    Q_OBJECT

public:
    explicit UsersController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    QList<Components::Schemas::RoleInfo> roles;
    QMap<QString, QList<QString>> members;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    QCoro::Task<QList<Components::Schemas::UserInfo>> load() override;
    Grid::Row gridRow(const Components::Schemas::UserInfo &user) const override;
    CommandList moreCommands() override;
    void open(const std::optional<Components::Schemas::UserInfo> &user) override;

    void showPasswordForm(const Components::Schemas::UserInfo &user);
    std::optional<Components::Schemas::UserInfo> selectedUser() const;

private:
    QCoro::Task<QList<Components::Schemas::UserInfo>> loading();
};

} // namespace ui
