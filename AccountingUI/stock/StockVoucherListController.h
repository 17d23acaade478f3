// The saved stock vouchers of one kind, a page of 100 at a time as the user scrolls to the end, with the
// search form (number, days, store, party and a text in the notes).
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"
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
class StockSearchForm : public FormSheet {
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
    kit::StockVoucherSearch accepted() const;

private:
    QCoro::Task<void> submit();

    std::function<void(std::optional<kit::StockVoucherSearch>)> done;
};

class StockVoucherListController : public ScreenController {
    Q_OBJECT

public:
    StockVoucherListController(std::shared_ptr<kit::CompanyBooks> books,
                               Components::Schemas::StockVoucherKind kind, kit::StockVoucherSearch search,
                               QWidget *parent = nullptr);

    // The list of the kind on the host's current tab, brought forward or pushed, with the search form on
    // request.
    static void open(ScreenHost *host, Components::Schemas::StockVoucherKind kind, bool withSearch);

    const Components::Schemas::StockVoucherKind kind;
    const std::shared_ptr<kit::CompanyBooks> books;
    kit::StockVoucherSearch search;
    QList<Components::Schemas::StockVoucherSummary> items;
    QList<Components::Schemas::StoreInfo> stores;
    qint64 total = 0;
    qint64 page = 0;
    QString sum;
    QLabel *const searchText;
    QLabel *const count;
    Grid grid;
    // Opens the search form once the list is shown.
    bool searchOnShow = false;

    bool hasParty() const;
    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    // The first page of the search; one asked for while a page loads is loaded when that load ends.
    QCoro::Task<void> load(kit::StockVoucherSearch wanted);
    void gridReachedEnd();
    QCoro::Task<void> loadNextPage();
    void showItems();
    Grid::Row gridRow(const Components::Schemas::StockVoucherSummary &voucher) const;
    QString storeName(const std::optional<QString> &id) const;
    void openSelected();
    void editSearch();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> firstPage(kit::StockVoucherSearch wanted);
    QCoro::Task<void> nextPage();
    QCoro::Task<void> searchChosen(std::optional<kit::StockVoucherSearch> chosen);
    void showSearch();

    std::optional<kit::StockVoucherSearch> waiting;
    bool started = false;
    qsizetype shownRows = 0; // the rows the grid holds; later pages are appended under them
};

} // namespace ui
