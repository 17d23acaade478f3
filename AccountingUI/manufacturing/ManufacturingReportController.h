// The manufacturing reports in their four kinds (productions, output, material sheets, stock sheets): the
// server's table for a number range and a period and, for productions and output, an author, a product and
// the stores; a row opens its record.
#pragma once

#include "AccountingKit/works/WorksOptions.h"
#include "AccountingUI/framework/TableReport.h"
#include "items/Records.h"
#include "manufacturing/Records.h"

#include <optional>

class QComboBox;

namespace ui {

class ManufacturingReportController : public TableReportController {
    Q_OBJECT

public:
    ManufacturingReportController(std::shared_ptr<kit::CompanyBooks> books,
                                  Components::Schemas::ManufacturingReport report, QWidget *parent = nullptr);

    const Components::Schemas::ManufacturingReport report;
    QLineEdit *const numberFrom;
    QLineEdit *const numberTo;
    QLineEdit *const author;
    QLineEdit *const item;
    DateField *const first;
    DateField *const last;
    QComboBox *const materialStore;
    QComboBox *const store;
    QComboBox *const sort;
    // The company's stores, read on the first load of the kinds that filter by store.
    QList<Components::Schemas::StoreInfo> stores;
    // The options of the last load that succeeded: the report file asks with them.
    kit::ManufacturingOptions options;

    // The report of the kind on the current tab comes forward, or a new one is pushed; nothing without
    // open books. The cards' "view" opens theirs so.
    static void open(ScreenController *from, const std::shared_ptr<kit::CompanyBooks> &books,
                     Components::Schemas::ManufacturingReport kind);

    // A number bound as typed: none when blank; a whole number from 1 within 32 bits, Arabic digits and
    // blanks around it allowed, else "production.numberInvalid".
    static std::optional<qint32> number(const QString &typed);
    // Both store choices refilled from `stores`, each keeping what it had chosen.
    void fillStores();
    bool filtersByStore() const;

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    ScreenController *freshCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<kit::TypedFile> typedFile(Components::Schemas::ReportFormat format) override;
    bool usesFromDate() const override { return false; }
    bool showsDateFields() const override { return false; }
    bool showsBranches() const override { return false; }
    CommandList moreCommands() override { return {}; }
    void search() override;
    QLineEdit *firstField() override { return numberFrom; }

private:
    ManufacturingReportController *copyControls();
    QCoro::Task<kit::ManufacturingOptions> readOptions();
};

} // namespace ui
