// The account card: one sheet that creates an account or changes one, with its party and contact details,
// and the sheet of a party account's branches.
#pragma once

#include "AccountingUI/framework/FormSheet.h"
#include "accounts/Records.h"
#include "workspace/Records.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountForm : public FormSheet {
    Q_OBJECT

public:
    // `done` gets the saved account's code (digits Latin, blanks trimmed), or none on Cancel; the opener
    // closes the sheet.
    AccountForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books,
                std::optional<Components::Schemas::AccountInfo> account, QString suggestion,
                std::function<void(std::optional<QString>)> done);

    // The opener the framework's account fields and pickers use.
    static QDialog *make(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books,
                         std::optional<Components::Schemas::AccountInfo> account, QString suggestion,
                         std::function<void(std::optional<QString>)> done);

    const std::shared_ptr<kit::CompanyBooks> books;
    const std::optional<Components::Schemas::AccountInfo> account;

    QLineEdit *const code;
    QLineEdit *const nameAr;
    QLineEdit *const nameEn;
    QComboBox *const type;
    QComboBox *const accountClass;
    QCheckBox *const isGroup;
    QComboBox *const currency;
    QComboBox *const ifrs;
    QCheckBox *const active;
    QComboBox *const group;
    QComboBox *const status;
    QComboBox *const salesman;
    QComboBox *const salesman2;
    QComboBox *const tax;
    QComboBox *const payment;
    QPlainTextEdit *const notes;
    QCheckBox *const special;
    QPushButton *const branchesButton;
    QLineEdit *const address;
    QLineEdit *const governorate;
    QLineEdit *const city;
    QLineEdit *const mobile;
    QLineEdit *const phone1;
    QLineEdit *const phone2;
    QLineEdit *const fax;
    QLineEdit *const poBox;
    QLineEdit *const email;
    QLineEdit *const website;
    QLineEdit *const taxNumber;
    QLineEdit *const creditLimit;
    std::array<QComboBox *, 3> visits;
    std::array<QLineEdit *, 6> rates;
    QLabel *const detailsError;

    // The details may be edited: a new account, or the edited account's details have loaded.
    bool hasDetails() const { return detailsReady; }
    // The IFRS lines offered for the class that governs the account.
    QList<Components::Schemas::IfrsLine> ifrsChoices() const;

private:
    QCoro::Task<void> save();
    QCoro::Task<void> loadCurrencies();
    QCoro::Task<void> loadPlaces();
    QCoro::Task<void> loadLists();
    QCoro::Task<void> loadDetails();
    void showDetails();
    void fillSalesmen(QComboBox *box, const std::optional<QString> &held);
    void fillList(QComboBox *box, Components::Schemas::AccountListKind kind, const std::optional<QString> &held);
    void codeChanged();
    void fillIfrs();
    void typeChanged();
    void openBranches();
    // What is sent: the loaded details with every field the user touched.
    std::optional<Components::Schemas::AccountDetailsInfo> detailsToSend() const;

    std::function<void(std::optional<QString>)> done;
    Components::Schemas::AccountDetailsInfo details;
    bool detailsReady;
    std::optional<Components::Schemas::IfrsLine> ifrsLine;
    QList<Components::Schemas::AccountListInfo> lists;
    QWidget *ratesRow;
    QWidget *ratesLabel;
    QWidget *classLabel;
    QWidget *detailsColumn;
    QList<QWidget *> partyRows;
};

// The branches of one party account: added and deleted on the server, the list read again after each.
class PartyBranchesSheet : public QDialog {
    Q_OBJECT

public:
    PartyBranchesSheet(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books,
                       Components::Schemas::AccountInfo account);

    const std::shared_ptr<kit::CompanyBooks> books;
    const Components::Schemas::AccountInfo account;
    QList<Components::Schemas::PartyBranchInfo> branches;
    QTableWidget *const table;
    QLineEdit *const code;
    QLineEdit *const name;
    QPushButton *const add;
    QPushButton *const remove;
    QLabel *const error;
    bool isBusy() const { return busy; }

    void reject() override; // Close and Escape, even while a call runs

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class Work { none, add, remove };
    QCoro::Task<void> run(Work work, QString branchId = {});
    QCoro::Task<void> deleteChosen();
    void refreshButtons();
    int chosenRow() const;

    bool busy = false;
    bool loaded = false;
};

} // namespace ui
