// The asset register as of one day: the assets the criteria select with the server's depreciation figures
// and their totals, the month's depreciation handed to a new journal entry, the import of assets, and an
// asset's card opened from its row.
#pragma once

#include "AccountingKit/drafts/JournalDraft.h"
#include "AccountingKit/works/WorksOptions.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "assets/Records.h"

#include <QMap>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ui {

class JournalEntryController;

class AssetReportController : public ReportController {
    Q_OBJECT

public:
    AssetReportController(std::shared_ptr<kit::CompanyBooks> books, kit::AssetSearch wanted,
                          kit::ReportFilter filter, QWidget *parent = nullptr);
    // As the menu and the card open it: every asset, as of the working day.
    static AssetReportController *standard(const std::shared_ptr<kit::CompanyBooks> &books);

    // A cell of one asset's row and the texts of the totals row, as the grid shows them.
    static QString assetCell(const Components::Schemas::AssetView &view, int column);
    static QStringList totalCells(const Components::Schemas::AssetTotals &totals);
    // Shows a register the server sent: the grid formats the assets' rows it shows.
    void showReport(Components::Schemas::AssetReport reply);

    kit::AssetSearch wanted;
    std::optional<Components::Schemas::AssetReport> report;
    QLineEdit *const codeFrom;
    QLineEdit *const codeTo;
    QLineEdit *const nameField;
    QLineEdit *const supplierField;
    QLineEdit *const employeeField;
    DateField *const boughtFrom;
    DateField *const boughtTo;
    QCheckBox *const byDate;
    QComboBox *const presence;
    QComboBox *const sort;
    TotalPair count;
    Grid table;
    // The depreciation entries this screen opened, by month ("m/yyyy"), while they are still drafts.
    QMap<QString, QPointer<JournalEntryController>> openedDrafts;

    QString screenTitle() const override { return t(u"asset.report"); }
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return table; }
    QList<QWidget *> totalsViews() override { return totalViews({count}); }
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    // The register's file as the server typed it: the preview and print take only a PDF, an export is
    // written under the served type.
    QCoro::Task<kit::TypedFile> typedFile(Components::Schemas::ReportFormat format) override;
    bool usesFromDate() const override { return false; }
    bool showsBranches() const override { return false; }
    CommandList moreCommands() override;
    void search() override;

    // "makeJournal": the register read again, then the month's depreciation as a new journal entry, after a
    // question when that month already has one.
    QCoro::Task<void> makeJournal();
    QCoro::Task<void> importAssets();
    void openRow(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Prepared {
        kit::JournalDraft draft;
        QString month;
        std::optional<QString> savedNumber; // a saved entry of the month with that description
        bool hasDraft = false;              // a draft this screen opened for the month is still open
    };
    QCoro::Task<void> prepareJournal(kit::AssetSearch search, kit::Day of);
    void chosenByMouse();

    std::optional<Prepared> prepared;
};

} // namespace ui
