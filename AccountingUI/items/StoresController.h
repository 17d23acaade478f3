// The company's stores with their branch, cost centre and cash account, and the sheet that adds or
// changes one. Stores are never deleted here.
#pragma once

#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/FormSheet.h"
#include "accounts/Records.h"
#include "items/Records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class StoresController : public ListController<Components::Schemas::StoreInfo> {
    Q_OBJECT

public:
    explicit StoresController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    // The books' lists refreshed first: the rows and the sheet name branches, centres and accounts by them.
    QCoro::Task<QList<Components::Schemas::StoreInfo>> load() override;
    Grid::Row gridRow(const Components::Schemas::StoreInfo &store) const override;
    void open(const std::optional<Components::Schemas::StoreInfo> &store) override;
};

// The sheet of one store: names, branch, cost centre, cash account by its code and, for a saved store,
// whether it is active.
class StoreForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(Components::Schemas::StoreInput)>;

    StoreForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books,
              std::optional<Components::Schemas::StoreInfo> store, Save save, std::function<void()> cancel);

    QLineEdit *const nameAr;
    QLineEdit *const nameEn;
    QComboBox *const branch;
    QComboBox *const centre;
    QLineEdit *const cash;
    QLabel *const cashName;
    QCheckBox *const active; // none for a new store

    // What the sheet sends; "account.unknown" for a cash code the chart lacks.
    Components::Schemas::StoreInput input() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<Components::Schemas::AccountInfo> typedAccount() const;
    QCoro::Task<void> send();

    const std::shared_ptr<kit::CompanyBooks> books;
    const std::optional<Components::Schemas::StoreInfo> store;
    Save saving;
    bool cashEdited = false;
};

} // namespace ui
