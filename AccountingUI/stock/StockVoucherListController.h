// The saved stock vouchers of one kind, a page of 100 at a time as the user scrolls to the end, with the
// search form (number, days, store, party and a text in the notes).
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/PagedList.h"
#include "AccountingUI/framework/SearchSheet.h"
#include "items/Records.h"
#include "stock/Records.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountText;
class DateField;
class StorePicker;

// The search of the stock voucher list; `done` gets the accepted search, or none when cancelled.
class StockSearchForm : public SearchSheet<kit::StockVoucherSearch> {
    Q_OBJECT

public:
    StockSearchForm(QWidget *parent, kit::StockVoucherSearch search,
                    QList<Components::Schemas::StoreInfo> stores,
                    QList<Components::Schemas::AccountInfo> accounts, bool hasParty,
                    std::function<void(std::optional<kit::StockVoucherSearch>)> done);

    kit::StockVoucherSearch search;
    QLineEdit *const numberField;
    DateField *const fromField;
    DateField *const toField;
    StorePicker *const storePicker;
    AccountText *const accountField; // none without a party
    QLineEdit *const textField;

    // Checks what was typed, the number first; the accepted search, or a ServerError for the error line.
    kit::StockVoucherSearch accepted() const override;
};

class StockVoucherListController
    : public PagedListController<Components::Schemas::StockVoucherSummary, kit::StockVoucherSearch> {
    Q_OBJECT

public:
    StockVoucherListController(std::shared_ptr<kit::CompanyBooks> books,
                               Components::Schemas::StockVoucherKind kind, kit::StockVoucherSearch search,
                               QWidget *parent = nullptr);

    // The list of the kind on the host's current tab, brought forward or pushed, with the search form on
    // request.
    static void open(ScreenHost *host, Components::Schemas::StockVoucherKind kind, bool withSearch);

    const Components::Schemas::StockVoucherKind kind;
    QList<Components::Schemas::StoreInfo> stores;
    QLabel *const searchText;

    bool hasParty() const;
    QString screenTitle() const override;
    ScreenController *freshCopy() override;

    Grid::Row gridRow(const Components::Schemas::StockVoucherSummary &voucher) const override;
    QString storeName(const std::optional<QString> &id) const;
    void openSelected() override;
    void editSearch() override;

protected:
    QCoro::Task<Page> fetch(kit::StockVoucherSearch wanted, qint64 number) override;
    QCoro::Task<void> beforeFetching() override;
    void showSearch() override;
};

} // namespace ui
