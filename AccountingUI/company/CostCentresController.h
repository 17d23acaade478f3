// The cost centres of the open company: the books' own list, refreshed when the screen loads, with the
// sheet of one cost centre, the import of a file of them and the spreadsheet export.
#pragma once

#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/FormSheet.h"
#include "accounts/Records.h"

class QCheckBox;
class QLineEdit;

namespace ui {

class CostCentresController : public ListController<Components::Schemas::CostCentreInfo> {
    Q_OBJECT

public:
    explicit CostCentresController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    QCoro::Task<QList<Components::Schemas::CostCentreInfo>> load() override;
    Grid::Row gridRow(const Components::Schemas::CostCentreInfo &centre) const override;
    void open(const std::optional<Components::Schemas::CostCentreInfo> &centre) override;

    QCoro::Task<void> import();
};

// The sheet of one cost centre: code and names, and for a saved one whether it is active.
class CostCentreForm : public FormSheet {
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<void>(Components::Schemas::CostCentreInput)>;

    CostCentreForm(QWidget *parent, std::optional<Components::Schemas::CostCentreInfo> centre, Save save,
                   std::function<void()> cancel);

    QLineEdit *const code;
    QLineEdit *const nameAr;
    QLineEdit *const nameEn;
    QCheckBox *const active; // none for a new cost centre

    // The code in Latin digits, the names as typed; an empty English name is none.
    Components::Schemas::CostCentreInput input() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Save saving;
};

} // namespace ui
