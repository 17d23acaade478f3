// The sheet of one user: for a new user the sign-in name, display name and first password (typed twice),
// for a saved one the active switch; then the administrator switch, the roles in the open company and the
// user's default store and cash account there.
#pragma once

#include "AccountingUI/framework/FormSheet.h"
#include "accounts/Records.h"
#include "company/Records.h"
#include "items/Records.h"
#include "workspace/Records.h"

#include <QSet>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

class UserForm : public FormSheet {
    Q_OBJECT

public:
    UserForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books,
             std::optional<Components::Schemas::UserInfo> user, QList<Components::Schemas::RoleInfo> roles,
             QSet<QString> chosen, std::function<void()> saved, std::function<void()> cancel);

    const std::shared_ptr<kit::CompanyBooks> books;
    // Replaced by the created user once a new one is made, so that a save tried again makes no second one.
    std::optional<Components::Schemas::UserInfo> user;
    const QList<Components::Schemas::RoleInfo> roles;

    QLineEdit *const username;
    QLineEdit *const displayName;
    QLineEdit *const password;
    QLineEdit *const passwordAgain;
    QCheckBox *const active;
    QCheckBox *const admin;
    QList<QCheckBox *> roleBoxes; // one per role, in the roles' order
    QList<QWidget *> defaults;    // the defaults' rows, closed until they are read
    QComboBox *const store;
    QLineEdit *const cash;
    QLabel *const cashName;

    bool hasDefaults() const { return loaded; }
    // The account of the typed cash code, any kind of account.
    std::optional<Components::Schemas::AccountInfo> cashAccount() const;
    QCoro::Task<void> loadDefaults();
    QCoro::Task<void> submit();
    // Where the question before one turns off one's own switches answers; tests may replace it.
    std::function<QCoro::Task<bool>(QString question)> confirm;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showShape();
    void fillStores();
    QString typedCash() const;

    QList<Components::Schemas::StoreInfo> stores;
    std::optional<Components::Schemas::UserDefaultsInfo> before;
    bool loaded = false;
    bool cashEdited = false;
    bool started = false;
    std::function<void()> onSaved;
};

} // namespace ui
