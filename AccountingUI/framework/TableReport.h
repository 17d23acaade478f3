// The base of the report screens that show a table the server renders: its columns at the screen's
// least widths, its rows and the strong totals row as the lookups show cells, a row's link opened by the
// shell, one load when the screen is first shown, and the reload of a fresh copy that had loaded.
#pragma once

#include "AccountingUI/framework/ReportController.h"
#include "records/Tables.h"

#include <optional>

namespace ui {

class TableReportController : public ReportController {
    Q_OBJECT

public:
    // The least width of a column, in points: one for amounts, one for every other kind.
    struct Widths {
        double other = 75;
        double amount = 100;
    };

    TableReportController(std::shared_ptr<kit::CompanyBooks> books, Widths least, QWidget *parent = nullptr);

    const Widths least;
    // The table of the last load that succeeded; none until then.
    std::optional<Components::Schemas::TableView> table;
    Grid shown;

    Grid &grid() override { return shown; }
    // The bytes of the typed file the screen gives.
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    // A day field left as its empty mask sets no bound; the other fields go to the base check.
    bool checkFilterField(QLineEdit *field) override;

    // The server's column in the grid: 8.4 points per unit of its width, at least the screen's least.
    Grid::Column gridColumn(const Components::Schemas::TableColumn &column) const;
    // The columns, one plain row per table row and the strong totals row; the table is kept.
    void showTable(Components::Schemas::TableView shownTable);
    // The record behind a table row, through the shell; nothing for the totals row or a row without link.
    void openRow(int row);
    // The field that takes the keys after the first load; none leaves the focus where it is.
    virtual QLineEdit *firstField() { return nullptr; }
    // For a fresh copy: it loads again when this screen had loaded.
    void reloadIfLoaded(TableReportController *copy) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> firstLoad();
};

} // namespace ui
