// The card of one stock sheet: its number, day and packing day, the in lines (quantity, used, surplus,
// wastage) and the out lines (quantity, wastage), with the groups the server reports for a saved sheet; the
// sheet previews and prints as the server renders it, and a line opens its item's card.
#pragma once

#include "AccountingKit/works/SheetDrafts.h"
#include "AccountingUI/manufacturing/SheetCard.h"
#include "manufacturing/Records.h"

#include <QHash>

namespace ui {

class StockSheetController : public SheetCard<Components::Schemas::StockSheetView, kit::StockSheetDraft> {
    Q_OBJECT

public:
    StockSheetController(std::shared_ptr<kit::CompanyBooks> books,
                         std::optional<Components::Schemas::StockSheetView> saved = std::nullopt,
                         QWidget *parent = nullptr);

    // Every line the screen has seen, by its item's code; turns editor rows back into lines.
    QHash<QString, Components::Schemas::StockSheetLineView> known;

    // An editor row of a line (seven texts in, five out) and the line a typed row makes of a known one.
    QStringList rowFor(const Components::Schemas::StockSheetLineView &line, bool isOut) const;
    static Components::Schemas::StockSheetLineView lineFrom(Components::Schemas::StockSheetLineView line,
                                                            const QStringList &row, bool isOut);
    QCoro::Task<QStringList> completeRow(QStringList row, bool isOut);
    // The groups of the saved sheet, empty while editing.
    QString groupsText() const;
    std::optional<QString> selectedItemId() const;
    void openSelectedItem();
    bool showsSavedSheet() const { return !isBusy && !isEditing && saved.has_value(); }

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    std::optional<kit::StockSheetDraft> newDraft() override;
    QCoro::Task<Components::Schemas::StockSheetView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::StockSheetView view) override;
    void openList() override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;

private:
    std::shared_ptr<RowsEditor> makeLinesEditor(const QString &title, bool isOut);
};

} // namespace ui
