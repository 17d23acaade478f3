// The sales and purchase reports: one screen for every kind the server computes as a table, with the
// kind's own controls in the bar, the further options in a sheet, and commands that open a row's document
// or item and turn a report's goods or a listed stock voucher into a new document.
#pragma once

#include "AccountingKit/trade/InvoiceReports.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/StockOptionsView.h"
#include "AccountingUI/salesreports/InvoiceReportKinds.h"
#include "items/Records.h"
#include "records/Tables.h"
#include "salesreports/Records.h"
#include "stock/Records.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kit {
struct InvoiceDraft;
struct StockDraft;
} // namespace kit

namespace ui {

class InvoiceReportController : public ReportController {
    Q_OBJECT

public:
    InvoiceReportController(std::shared_ptr<kit::CompanyBooks> books,
                            Components::Schemas::InvoiceReport report, kit::InvoiceReportOptions options,
                            kit::ReportFilter filter, std::optional<StockChoices> handed = std::nullopt,
                            QWidget *parent = nullptr);

    const Components::Schemas::InvoiceReport report;
    kit::InvoiceReportOptions options;
    std::optional<Components::Schemas::TableView> table;
    Grid shown;
    QLineEdit *const itemField;
    QLineEdit *const yearField;
    QComboBox *const user;
    QComboBox *const store;
    QComboBox *const salesman;
    QComboBox *const month;
    QComboBox *const by;
    QComboBox *const sort;
    QComboBox *const kinds;
    QCheckBox *const withTax;
    QCheckBox *const descending;
    QLabel *const more;
    QList<Components::Schemas::StoreInfo> stores;
    QList<Components::Schemas::ItemListInfo> lists;
    QList<Components::Schemas::ReportUser> users;

    const ReportShape &shape() const { return reportShape(report); }
    // Worked out once for the screen, from the user's permissions.
    const QList<Components::Schemas::ReportedPaper> &allowedKinds();
    // The custody report's choice between until a day and a period; made on first use.
    QComboBox *custodyDates();
    bool isUntilDate() const;

    // Writes the options into the bar's controls, and reads the controls back ("invoice.yearRequired" for a
    // year report whose year is not a year from 1900 to 2200; what was read before it stays read).
    void showOptions();
    void readOptions();
    // The days every request of the report sends.
    std::pair<std::optional<kit::Day>, std::optional<kit::Day>> reportDays() const;
    // The first store chosen, once the stores are read: the store cash report opened from the menu.
    QCoro::Task<void> loadStores();

    // Rows and their documents.
    std::optional<Components::Schemas::RowLink> selectedLink() const;
    void openSelected();
    QCoro::Task<void> convertStockVoucher();
    // The goods of the report as the bar now reads, handed to `open`, which makes and opens the document.
    using GoodsOpener = std::function<void(const QList<Components::Schemas::ReportedGood> &)>;
    QCoro::Task<void> makeDocument(GoodsOpener open);
    // The new document's drafts: dated on the working day in the chosen store, with the options' party and
    // the salesman only when the books have it.
    kit::StockDraft stockDraft(Components::Schemas::StockVoucherKind kind,
                               const QList<Components::Schemas::ReportedGood> &goods) const;
    kit::InvoiceDraft returnDraft(const QList<Components::Schemas::ReportedGood> &goods) const;
    // The chosen store when it is active, else the user's own active store, else the first active one.
    std::optional<Components::Schemas::StoreInfo> chosenStore() const;

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return shown; }
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    // Shows a table the server sent: the grid formats the cells it shows from its own share of it.
    void showReply(Components::Schemas::TableView reply);
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    bool usesFromDate() const override;
    bool showsDateFields() const override;
    bool showsBranches() const override { return false; }
    bool showsCostCentres() const override { return shape().centre; }
    CommandList moreCommands() override;
    // F1: the options sheet, for the kinds that have one.
    void search() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<QWidget *> barViews(const QList<BarControl> &controls, bool endsWithMore);
    QCoro::Task<void> loadChoices(std::optional<StockChoices> handed);
    bool choicesRead = false;
    QCoro::Task<void> storesJob(QPointer<InvoiceReportController> self);
    QCoro::Task<void> convertJob(QString voucherId);
    QCoro::Task<void> goodsJob(GoodsOpener open);
    void datesChosen();
    void reloadSoon();

    std::optional<QList<Components::Schemas::ReportedPaper>> allowed;
    QComboBox *dates = nullptr;
};

} // namespace ui
