// The saved cheque operations of one kind, a page at a time as the list is scrolled, searched by number
// and days; an operation opens on the cheque operation screen.
#pragma once

#include "AccountingKit/drafts/OperationDraft.h"
#include "AccountingUI/cheques/ChequeForms.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"
#include "cheques/Records.h"

#include <memory>
#include <optional>

class QLabel;

namespace kit {
class CompanyBooks;
}

namespace ui {

class OperationListController : public ScreenController {
    Q_OBJECT

public:
    OperationListController(std::shared_ptr<kit::CompanyBooks> books, kit::ChequeWork work,
                            QWidget *parent = nullptr);

    const kit::ChequeWork work;
    const std::shared_ptr<kit::CompanyBooks> books;
    OperationSearch search; // the search in force
    QList<Components::Schemas::OperationSummary> items;
    qint64 total = 0;
    qint64 page = 0;
    QLabel *const count;
    Grid grid;
    // Opens the search form once the list is shown (the operation screen's search command).
    bool searchOnShow = false;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    // The first page of a search; one asked for while a load runs is loaded when that load ends.
    QCoro::Task<void> load(OperationSearch wanted);
    QCoro::Task<void> loadMore();
    void showRows();
    Grid::Row row(const Components::Schemas::OperationSummary &operation) const;
    void askSearch();
    void openSelected();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> firstPage(OperationSearch wanted);
    QCoro::Task<void> nextPage();
    void endReached();

    std::optional<OperationSearch> waiting;
    bool started = false;
};

} // namespace ui
