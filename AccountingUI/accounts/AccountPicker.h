// The chart of accounts as a searchable outline over a grid, and the sheet in which a screen lets the
// user choose one account from it.
#pragma once

#include "AccountingKit/ledger/AccountTree.h"
#include "AccountingUI/framework/Grid.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;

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

class AccountPicker : public QDialog {
    Q_OBJECT

public:
    // Over the given accounts (the opener keeps only the active ones); window-modal on the parent.
    AccountPicker(QWidget *parent, QList<Components::Schemas::AccountInfo> accounts, bool groups,
                  std::optional<QString> heading = std::nullopt);

    AccountTreeView tree;
    const bool groups;
    // The chosen account, none when cancelled; the opener closes the sheet.
    std::function<void(const std::optional<Components::Schemas::AccountInfo> &)> done;

    void choose(const Components::Schemas::AccountInfo &account);
    void reject() override; // Cancel and Escape

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace ui
