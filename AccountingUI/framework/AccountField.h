// The one field through which screens take an account: a code or part of a name typed in, the matching
// accounts in a choice popup under it, the chosen account's name in a label beside it, and F7 for a new
// account on the spot.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/SuggestingField.h"
#include "accounts/Records.h"

#include <QLineEdit>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;

namespace kit {
class CompanyBooks;
}

namespace ui {

// The sheet that creates or changes an account, window-modal over the parent: `done` gets the saved
// account's code, or none when cancelled; the opener closes it. The chart of accounts screens provide it;
// while none is set, F7 and the new-account buttons open nothing.
using AccountFormOpener =
    std::function<QDialog *(QWidget *parent, std::shared_ptr<kit::CompanyBooks> books,
                            std::optional<Components::Schemas::AccountInfo> account, QString suggestion,
                            std::function<void(std::optional<QString>)> done)>;
AccountFormOpener &accountFormOpener();

class AccountField : public QLineEdit, public SuggestingField {
    Q_OBJECT

public:
    // Every candidate is kept, groups and inactive accounts included; the suggestions and the exact codes
    // offer only active ones, and groups only with headings.
    explicit AccountField(QList<Components::Schemas::AccountInfo> accounts, bool headings = false,
                          QWidget *parent = nullptr);

    QLabel *const nameLabel;
    ChoicePopup *const popup;
    ChoicePopup *choicePopup() const override { return popup; }
    QString hint; // shown beside an empty field

    const std::optional<Components::Schemas::AccountInfo> &account() const { return chosenAccount; }
    // Whether the text is the chosen account's code (in either digits): what tells of the account beside
    // the field stands only while it is.
    bool namesAccount() const;
    const QList<Components::Schemas::AccountInfo> &candidates() const { return offered; }
    // Shows the account's code in the field and its name beside it; none empties the field and shows the
    // hint.
    void setAccount(const std::optional<Components::Schemas::AccountInfo> &account);
    // An account chosen elsewhere (a picker): added to the candidates when missing, and shown unless it is a
    // group new to a field without headings.
    void setAccounts(const Components::Schemas::AccountInfo &account);

    // Up to 50 accounts matching the typed text, in the popup under the field.
    void suggest() override;
    // The popup's Down, Up and Escape while it is shown; true when consumed.
    bool doCommand(int key) override;
    // The highlighted suggestion, else the held account's own code, else the account of the exact code;
    // blank text clears it. A group's code in a field without headings is "client.chooseSubAccount",
    // an inactive account's code "account.inactive", anything else unknown "account.unknown"; each leaves
    // the field as typed.
    void commit() override;
    // A code the screen refused (what commit threw): its reason stands where the name does, beside the
    // field and in its tone of warning, so that no name reads as applied and the reason is in view with the
    // field; the typed text stays. An account or none shown again takes its place.
    void refuse(const std::exception_ptr &error);
    bool isRefused() const { return beside->refusal() != nullptr; }
    // The field as the user left it on the screen this one stands for (its copy after a language switch):
    // the account it holds, the text as typed, and a refused code's reason worded again in the language in
    // force.
    void carryTyping(const AccountField &left);
    // F7 while the field is edited: the account form for a new account, which then fills the field. False
    // when the key is not for it (not edited, no screen or books, no right to change accounts).
    bool newAccount();

Q_SIGNALS:
    // The text or the account chosen changed: whether the text names the account may have too.
    void namingChanged();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::shared_ptr<kit::CompanyBooks> editingBooks() const;
    void added(const Components::Schemas::AccountInfo &account);

    QList<Components::Schemas::AccountInfo> offered;
    bool headings;
    kit::AccountSearch search;
    std::optional<Components::Schemas::AccountInfo> chosenAccount;
    Beside *const beside; // says what refused the typed code where the name stands
};

// A line that tells of the account a field holds (a party's balance and credit limit): it stands only while
// the field's text names that account, gives way while another code is typed there or refused, and comes
// back once the text names it again. The label's owner owns it.
class AccountLine : public QObject {
public:
    AccountLine(AccountField *field, QLabel *label);

    // The line of the account with that id, shown while the field names it.
    void show(const QString &accountId, const QString &text);
    void clear();

private:
    void follow();

    const QPointer<AccountField> field;
    QLabel *const label;
    QString accountId;
    QString line;
};

} // namespace ui
