// The saved receipts or payments of the open company, a page of 100 at a time as the user scrolls to the
// end, with the search form, the import of vouchers from a spreadsheet and its empty sheet.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/PagedList.h"
#include "AccountingUI/framework/SearchSheet.h"
#include "company/Records.h"
#include "treasury/Records.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

class DateField;

// The search of the voucher list: number, days, account and a text; `done` gets the accepted search.
class VoucherSearchForm : public SearchSheet<kit::VoucherSearch> {
    Q_OBJECT

public:
    VoucherSearchForm(QWidget *parent, kit::VoucherSearch search,
                      QList<Components::Schemas::AccountInfo> accounts,
                      std::function<void(std::optional<kit::VoucherSearch>)> done);

    kit::VoucherSearch search;
    QLineEdit *const numberField;
    DateField *const fromField;
    DateField *const toField;
    AccountText *const accountField;
    // The links of the accounts that match what is typed: the account field's.
    QWidget *const suggestions;
    QLineEdit *const textField;

    // Checks what was typed; the accepted search, or a ServerError for the error line.
    kit::VoucherSearch accepted() const override;
};

class VoucherListController
    : public PagedListController<Components::Schemas::VoucherSummary, kit::VoucherSearch> {
    Q_OBJECT

public:
    VoucherListController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::VoucherKind kind,
                          kit::VoucherSearch search, QWidget *parent = nullptr);

    const Components::Schemas::VoucherKind kind;
    QLabel *const searchText;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;

    Grid::Row gridRow(const Components::Schemas::VoucherSummary &voucher) const override;
    void openSelected() override;
    void editSearch() override;
    QCoro::Task<void> importVouchers();
    QCoro::Task<void> saveEmptySheet();

    // Which branch the import goes to when several are active; none when the user cancels. Tests may
    // replace it.
    std::function<QCoro::Task<std::optional<QString>>(QList<Components::Schemas::BranchInfo>)> askBranch;

protected:
    QCoro::Task<Page> fetch(kit::VoucherSearch wanted, qint64 number) override;
    void showSearch() override;
    void rowsShown() override;
    CommandList moreCommands() override;

private:
    bool referencesFitted = false;
    QCoro::Task<std::optional<QString>> chooseBranch(QList<Components::Schemas::BranchInfo> active);
};

} // namespace ui
