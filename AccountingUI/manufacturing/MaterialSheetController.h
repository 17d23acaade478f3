// The card of one material sheet: its number and day and a table of quantities, one row per group and
// one column per material of the sheet frame read when the screen opened, with each material's total
// under it. Rows are changed, never added or removed.
#pragma once

#include "AccountingKit/works/SheetDrafts.h"
#include "AccountingUI/manufacturing/SheetCard.h"
#include "manufacturing/Records.h"

namespace ui {

class MaterialSheetController
    : public SheetCard<Components::Schemas::MaterialSheetView, kit::MaterialSheetDraft> {
    Q_OBJECT

public:
    MaterialSheetController(std::shared_ptr<kit::CompanyBooks> books,
                            Components::Schemas::MaterialSheetFrame frame,
                            std::optional<Components::Schemas::MaterialSheetView> saved = std::nullopt,
                            QWidget *parent = nullptr);

    // The frame read first, then the sheet when one is asked for; a failure of either opens nothing.
    static QCoro::Task<ScreenController *> opened(std::shared_ptr<kit::CompanyBooks> books,
                                                  std::optional<QString> sheetId);

    // The rows and columns of the table for the life of the screen.
    const Components::Schemas::MaterialSheetFrame frame;

    // The editor's rows: the group's name, then one quantity text per material of the frame.
    QList<QStringList> rows() const;
    // Writes the rows' cells into the draft, group by group as the frame lists them; only cells that
    // differ are written, so a changed cell costs one write whatever the size of the sheet.
    void setRows(const QList<QStringList> &rows);
    QStringList totals() const;

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    std::optional<kit::MaterialSheetDraft> newDraft() override;
    QCoro::Task<Components::Schemas::MaterialSheetView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::MaterialSheetView view) override;
    void openList() override;
    CardController *makeTwin() override;
};

} // namespace ui
