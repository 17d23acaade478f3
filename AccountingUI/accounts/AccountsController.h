// The chart of accounts screen: every account, inactive ones too, as a searchable outline, with the
// commands that create, change, delete, merge, fold, import, export, preview and print it.
#pragma once

#include "AccountingUI/framework/AccountPicker.h"
#include "AccountingUI/framework/Screen.h"

#include <memory>
#include <optional>

class QLabel;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountsController : public ScreenController {
    Q_OBJECT

public:
    // With `merging`, the merge starts as soon as the screen is first shown.
    explicit AccountsController(std::shared_ptr<kit::CompanyBooks> books, bool merging = false,
                                QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    QLabel *const count;
    AccountTreeView tree;

    CommandList commands() override;
    QString screenTitle() const override;
    ScreenController *freshCopy() override;

    // The account form for the account, or for a new one with its code proposed under the selection.
    void openForm(const std::optional<Components::Schemas::AccountInfo> &account);
    // Asks the server again when no call runs, then shows the books' accounts, keeping the code selected.
    QCoro::Task<void> reload(std::optional<QString> selecting = std::nullopt);
    QCoro::Task<void> deleteSelected();
    void merge();
    void foldAll(bool folded);
    void showCount();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool mayChange() const;
    void redraw(const std::optional<QString> &selecting);
    void pickAccount(const QString &heading, const QList<Components::Schemas::AccountInfo> &candidates,
                     std::function<void(const Components::Schemas::AccountInfo &)> then);
    void mergeFrom(const Components::Schemas::AccountInfo &from);
    QCoro::Task<void> mergeInto(Components::Schemas::AccountInfo from, Components::Schemas::AccountInfo into);
    QCoro::Task<void> import();
    QCoro::Task<void> imported();

    bool merging;
    bool shown = false;
};

} // namespace ui
