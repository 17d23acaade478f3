// The account field of the search and option forms: an account typed by code or part of a name, with the
// name of the account whose code it is under it, or up to six matching accounts as links that fill it in.
// The text becomes an account only when the form is confirmed (resolve).
//
// Use: make an AccountText over the accounts, put it into the form with addTo(form, title), set its text
// to the code of the account the form starts with, and read resolve() in the form's save.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "accounts/Records.h"

#include <QLineEdit>

#include <optional>

class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace ui {

class AccountText : public QLineEdit {
    Q_OBJECT

public:
    // Active accounts that are not groups are named, suggested and resolved.
    explicit AccountText(QList<Components::Schemas::AccountInfo> accounts, QWidget *parent = nullptr);

    // The name of the account whose code is the text.
    QLabel *const nameLabel;
    // The links of the accounts that match the text, one QPushButton each.
    QWidget *const suggestions;

    // Adds the field under the title's text, then the links and the name, as three rows of the form.
    void addTo(QFormLayout *form, const QString &title);
    // The accounts the links offer: none for an empty text or the code of an account.
    QList<Components::Schemas::AccountInfo> suggested() const;
    // A link pressed: the account's code becomes the text.
    void pick(const Components::Schemas::AccountInfo &account);
    // The account of the text, trimmed: none for an empty text, else the account whose code it is, else the
    // first account it finds; "account.unknown" when it finds none.
    std::optional<Components::Schemas::AccountInfo> resolve() const;
    static std::optional<Components::Schemas::AccountInfo> resolve(const QString &text,
                                                                   const kit::AccountSearch &among);

private:
    void refresh();

    kit::AccountSearch search;
    QVBoxLayout *links;
};

} // namespace ui
