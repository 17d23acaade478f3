// The serial numbers report: one line per serial number with its item and the date, document and quantity
// of the movement that brought it in and of the one that took it out, narrowed by a number, an item name
// and which numbers to list. A line opens the document behind it.
#pragma once

#include "AccountingUI/framework/ReportController.h"
#include "records/Tables.h"
#include "stock/Records.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace ui {

class SerialReportController : public ReportController {
    Q_OBJECT

public:
    explicit SerialReportController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    struct Filter {
        QString number;
        QString name;
        Components::Schemas::SerialShow show = Components::Schemas::SerialShow::available;
    };

    static const QList<Components::Schemas::SerialShow> &choices();
    // A cell as its column's kind shows it: amounts formatted, days as dd/mm/yyyy (empty when no day).
    static QString cellText(const QString &cell, Components::Schemas::CellKind kind);
    // The grid's rows of a report: its cells paired with its columns, then the totals as a strong row.
    static QList<Grid::Row> rowsOf(const Components::Schemas::TableView &table);

    std::optional<Components::Schemas::TableView> table;
    QLineEdit *const number;
    QLineEdit *const name;
    QComboBox *const showChoice;
    Grid list;

    Filter filterValues() const;
    void openRow(int row);

    QString screenTitle() const override { return t(u"map.3.13"); }
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QLineEdit *> inputFields() override { return {number, name}; }
    Grid &grid() override { return list; }
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    bool usesFromDate() const override { return false; }
    bool showsDateFields() const override { return false; }
    bool showsBranches() const override { return false; }
    CommandList moreCommands() override { return {}; }
    void search() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Opened: the report loads once, and the number field takes the keys.
    QCoro::Task<void> firstLoad();
};

} // namespace ui
