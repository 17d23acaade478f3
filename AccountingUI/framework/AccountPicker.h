// The chart of accounts as a searchable outline over a grid, and the sheet in which a screen lets the
// user choose one account from it.
#pragma once

#include "AccountingKit/ledger/AccountTree.h"
#include "AccountingUI/framework/Grid.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountTreeView : public QObject {
    Q_OBJECT

public:
    using Cells = std::function<QStringList(const Components::Schemas::AccountInfo &)>;

    AccountTreeView(QList<Components::Schemas::AccountInfo> accounts, QList<Grid::Column> columns,
                    Cells cells, QObject *parent = nullptr);
    ~AccountTreeView() override;

    kit::AccountTree tree;
    // The account of each row.
    QList<Components::Schemas::AccountInfo> shown;
    QLineEdit *const searchField;
    Grid grid;
    Cells cells;
    std::function<void(const Components::Schemas::AccountInfo &)> onOpen;

    // The code and the name in the interface language.
    static QStringList codeAndName(const Components::Schemas::AccountInfo &account);

    // Rebuilds the rows; the account of the code, or the one selected before, stays selected.
    void reload(const std::optional<QString> &selecting = std::nullopt);
    std::optional<Components::Schemas::AccountInfo> selected() const;
    // Applies a search text and selects the first account that is no group.
    void search(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The code proposed for a new account: the next free one under the selected group, or under the selected
// account's parent, over all the accounts given; empty at the top level or with nothing selected.
QString suggestedAccountCode(const std::optional<Components::Schemas::AccountInfo> &selected,
                             const QList<Components::Schemas::AccountInfo> &all);

class AccountPicker : public QDialog {
    Q_OBJECT

public:
    // Over the given accounts (the opener keeps only the active ones); window-modal on the parent. Books are
    // given only where the user may create accounts: they offer the new-account button and F7.
    AccountPicker(QWidget *parent, QList<Components::Schemas::AccountInfo> accounts, bool groups,
                  std::optional<QString> heading = std::nullopt,
                  std::shared_ptr<kit::CompanyBooks> books = nullptr);

    AccountTreeView tree;
    const bool groups;
    const std::shared_ptr<kit::CompanyBooks> books;
    QPushButton *const newButton;
    // The chosen account, none when cancelled; the opener closes the sheet.
    std::function<void(const std::optional<Components::Schemas::AccountInfo> &)> done;

    void choose(const Components::Schemas::AccountInfo &account);
    void reject() override; // Cancel and Escape
    // The new-account button and F7: the account form over the picker, its code proposed under the
    // selected account; false without books or while the form is open.
    bool newAccount();
    // The form's answer: a saved account is selected, not chosen.
    void accountCreated(const std::optional<QString> &code);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace ui
