// The saved orders of one kind, a page of 100 at a time as the user scrolls to the end, with the count and
// grand total of the whole search, the search line and the search form. It has no screen kind and no place:
// the order screen reaches it through the shell (ScreenHost::openOrderList), which calls open().
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/PagedList.h"
#include "orders/Records.h"

#include <memory>
#include <optional>

class QLabel;

namespace kit {
class CompanyBooks;
}

namespace ui {

class OrderListController : public PagedListController<Components::Schemas::OrderSummary, kit::OrderSearch> {
    Q_OBJECT

public:
    OrderListController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::OrderKind kind,
                        kit::OrderSearch search, QWidget *parent = nullptr);

    // The list of the kind on the host's current tab, brought forward or pushed with the empty search; with
    // withSearch its search form opens.
    static void open(ScreenHost *host, Components::Schemas::OrderKind kind, bool withSearch);
    static QList<Grid::Column> columnsOf(Components::Schemas::OrderKind kind);
    // The caption of the kind's party: the supplier of supplier orders, else the customer.
    static QString partyKey(Components::Schemas::OrderKind kind);

    const Components::Schemas::OrderKind kind;
    QLabel *const searchText;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;

    Grid::Row gridRow(const Components::Schemas::OrderSummary &order) const override;
    void openSelected() override;
    void editSearch() override;

protected:
    QCoro::Task<Page> fetch(kit::OrderSearch wanted, qint64 number) override;
    void showSearch() override;
    void showCount(qint64 total, const std::optional<QString> &sum) override;
};

} // namespace ui
