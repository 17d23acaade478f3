// The roles of the workspace, each a set of permission keys with its sales settings: new, edit, copy and
// delete; the administrator role holds everything, is copied but never edited.
#pragma once

#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/FormSheet.h"
#include "workspace/Records.h"

#include <QSet>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ui {

class RolesController : public ListController<Components::Schemas::RoleInfo> {
    Q_OBJECT

public:
    explicit RolesController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    QList<QString> permissions; // every key of the workspace, in the server's order

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    QCoro::Task<QList<Components::Schemas::RoleInfo>> load() override;
    Grid::Row gridRow(const Components::Schemas::RoleInfo &role) const override;
    CommandList moreCommands() override;
    void open(const std::optional<Components::Schemas::RoleInfo> &role) override;

    void showForm(std::optional<QString> name, QList<QString> chosen,
                  std::optional<Components::Schemas::RoleInfo> sample, std::optional<QString> over);
    void copy(const Components::Schemas::RoleInfo &role);
    QCoro::Task<void> remove(Components::Schemas::RoleInfo role);
    std::optional<Components::Schemas::RoleInfo> selectedRole() const;

private:
    QCoro::Task<QList<Components::Schemas::RoleInfo>> loading();
};

// The sheet of one role: its name, the sales settings and the permission tree, ticked by key, by area or
// all at once.
class RoleForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(Components::Schemas::RoleInput)>;

    struct Settings {
        bool canEditSalePrice = false;
        bool canViewPurchasePrices = false;
        bool canViewOthersSales = false;
        QString maxDiscount;
    };

    RoleForm(QWidget *parent, QString title, QList<QString> permissions, QString name, QSet<QString> chosen,
             Settings settings, Save save, std::function<void()> cancel);

    const QList<QString> permissions;
    QSet<QString> chosen;
    QLineEdit *const nameField;
    QCheckBox *const editSalePrice;
    QCheckBox *const viewPurchasePrices;
    QCheckBox *const viewOthersSales;
    QLineEdit *const maxDiscount;
    QLabel *const countText;
    QCheckBox *const all;
    QList<std::pair<QCheckBox *, QList<QString>>> boxes; // every box of the tree with the keys it ticks

    bool allChosen(const QList<QString> &keys) const;
    void setAllChosen(const QList<QString> &keys, bool on);
    // The input as the sheet stands; "role.discountInvalid" for a discount that is no amount.
    Components::Schemas::RoleInput input() const;

private:
    void refreshBoxes();
    Save saving;
};

} // namespace ui
