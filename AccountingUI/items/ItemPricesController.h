// Every item's prices in one table of typed cells: the new prices of each changed item wait until the save
// sends them all in one repricing.
#pragma once

#include "AccountingUI/framework/Screen.h"
#include "items/Records.h"

#include <QHash>
#include <QMap>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

namespace ui {

class LinesTable;
class PriceCells;

class ItemPricesController : public ScreenController {
    Q_OBJECT

public:
    // The five price columns, in the order of the table and of Tab.
    enum class Column { purchasePrice, salePrice, wholesalePrice, taxPercent, reorderLevel };
    static constexpr int priceColumns = 5;
    // The table's columns: code and name, then the prices.
    static constexpr int firstPriceColumn = 2;

    explicit ItemPricesController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);
    ~ItemPricesController() override;

    const std::shared_ptr<kit::CompanyBooks> books;
    QList<Components::Schemas::ItemSummary> items;
    // The pending prices of each changed item, whole; only items whose prices differ from those loaded.
    QHash<QString, Components::Schemas::ItemPrices> changed;
    LinesTable *const table;
    QLabel *const count;

    QString screenTitle() const override;
    CommandList commands() override;
    bool hasUnsavedChanges() const override { return !changed.isEmpty() || !refused.isEmpty(); }
    ScreenController *freshCopy() override;

    static QString rawValue(Column column);
    static QString fieldOf(const Components::Schemas::ItemPrices &prices, Column column);

    // The row's prices: the pending ones, else those loaded.
    Components::Schemas::ItemPrices prices(int row) const;
    QString cellText(Column column, int row) const;
    // What a cell shows: a refused text as typed, else the cell text.
    QString shownText(Column column, int row) const;
    bool isChanged(int row) const;
    // Takes a typed price into the row; false, changing nothing, when the text is no amount.
    bool commit(const QString &typed, Column column, int row);
    void focus(Column column, int row);
    std::optional<int> currentRow() const;
    // The price cell being typed into.
    QLineEdit *editedField() const;
    // The cell of a price editor; none for any other view.
    std::optional<std::pair<Column, int>> cellOf(const QWidget *view) const;
    // Cells whose text did not read when they lost the focus: kept as typed, they stop the save.
    QMap<std::pair<QString, int>, QString> refused;

    QCoro::Task<void> reload();
    QCoro::Task<void> save();
    void showRows();

    // The editor's keys and end, from the cells.
    bool keyPressed(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers);
    void editingEnded(QLineEdit *field);
    void typed(QLineEdit *field);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadAllItems();
    QCoro::Task<void> discard();
    QCoro::Task<void> refresh();
    QCoro::Task<void> sendPrices(QList<Components::Schemas::ItemRepricing> prices);
    void openItem();
    void changedRow(int row);
    // Ends the editing of the cell being typed into, as leaving it would.
    void endEditing();

    PriceCells *const cells;
    bool built = false;
};

} // namespace ui
