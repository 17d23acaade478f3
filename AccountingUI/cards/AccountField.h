// A text field for choosing an account by code or name, with the suggestions of the typed text in a
// choice popup under it and the chosen account's name in a label beside it.
#pragma once

#include "AccountingUI/cards/ChoicePopup.h"
#include "accounts/Records.h"

#include <QLineEdit>

#include <functional>
#include <optional>

class QLabel;

namespace ui {

class AccountField : public QLineEdit {
    Q_OBJECT

public:
    explicit AccountField(QList<Components::Schemas::AccountInfo> accounts, bool headings = false,
                          QWidget *parent = nullptr);

    QLabel *const nameLabel;
    ChoicePopup *const popup;
    std::function<void()> onPick;
    QString hint; // shown beside an empty field

    const std::optional<Components::Schemas::AccountInfo> &account() const { return chosenAccount; }
    // Shows the account's code in the field and its name beside it; none empties both.
    void setAccount(const std::optional<Components::Schemas::AccountInfo> &account);

    // Active accounts whose code begins with, or whose name holds, the text; groups only with headings.
    QList<Components::Schemas::AccountInfo> find(const QString &text, int limit) const;
    // Up to 50 accounts matching the typed text, in the popup under the field.
    void suggest();
    // The popup's Down, Up and Escape while it is shown.
    bool doCommand(int key);
    // The popup's choice, else the account whose code is the text; empty clears it. An unknown code or a
    // group account is refused.
    void commit();

private:
    QList<Components::Schemas::AccountInfo> offered;
    bool headings;
    std::optional<Components::Schemas::AccountInfo> chosenAccount;
};

} // namespace ui
