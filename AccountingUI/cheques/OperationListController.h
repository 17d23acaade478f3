// The saved cheque operations of one kind, a page at a time as the list is scrolled, searched by number
// and days; an operation opens on the cheque operation screen.
#pragma once

#include "AccountingKit/drafts/OperationDraft.h"
#include "AccountingUI/cheques/ChequeForms.h"
#include "AccountingUI/framework/PagedList.h"
#include "cheques/Records.h"

#include <memory>
#include <optional>

namespace kit {
class CompanyBooks;
}

namespace ui {

class OperationListController
    : public PagedListController<Components::Schemas::OperationSummary, OperationSearch> {
    Q_OBJECT

public:
    OperationListController(std::shared_ptr<kit::CompanyBooks> books, kit::ChequeWork work,
                            QWidget *parent = nullptr);

    const kit::ChequeWork work;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;

    Grid::Row gridRow(const Components::Schemas::OperationSummary &operation) const override;
    void editSearch() override;
    // The operation screen's search command asks here.
    void askSearch() { editSearch(); }
    void openSelected() override;

protected:
    QCoro::Task<Page> fetch(OperationSearch wanted, qint64 number) override;
};

} // namespace ui
