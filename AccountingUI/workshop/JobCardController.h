// The card of one workshop job card: the customer and motorcycle brought in (from typed text, over the
// workshop customers the screen knows), the dates, the job type, the maintenance plan and the spare parts,
// with its three printed papers and the unsaved sales invoice it becomes.
#pragma once

#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/works/JobCardDraft.h"
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/framework/LanguageBuiltIn.h"
#include "AccountingUI/framework/Lookups.h"
#include "workshop/Records.h"

#include <QHash>
#include <QPointer>

class QComboBox;

namespace ui {

class JobCardController : public CardController<Components::Schemas::JobCardView, kit::JobCardDraft> {
    Q_OBJECT

public:
    JobCardController(std::shared_ptr<kit::CompanyBooks> books,
                      std::optional<Components::Schemas::JobCardView> saved = std::nullopt,
                      QWidget *parent = nullptr);

    // The workshop customers the screen knows; the customer rules look the card's customer up here.
    const QList<Components::Schemas::WorkshopCustomerView> &customers() const { return customerList; }
    void setCustomers(QList<Components::Schemas::WorkshopCustomerView> customers);
    // Parts shown or completed by the parts rows, the last one per code.
    QHash<QString, kit::MaintenancePart> known;
    QPointer<QComboBox> customerBox;
    QPointer<QComboBox> motorcycleBox;
    // The item a part row's code stands for, an item found only by search waiting for its confirmation.
    std::shared_ptr<ItemConfirmation> confirmation = std::make_shared<ItemConfirmation>();

    // The card's customer among those known; none when its id names none.
    const Components::Schemas::WorkshopCustomerView *cardCustomer() const;
    std::optional<Components::Schemas::Motorcycle> chosenMotorcycle() const;
    // The set actions of the customer and motorcycle fields.
    void customerTyped(const std::optional<QString> &typed);
    void motorcycleTyped(const std::optional<QString> &typed);
    // Every workshop customer, then the boxes; a failed load keeps what was known.
    QCoro::Task<void> loadCustomers();
    // The boxes' lists: every customer's title, the card customer's motorcycles. Refilled only when the
    // customers or the card's customer changed since the last fill.
    void fillBoxes();
    // The completed part row of a typed one: the item by its code (its own code shown), quantity 1 and the
    // item's sale price where none was typed.
    QCoro::Task<QStringList> completePart(QStringList row);
    static QList<QStringList> partRows(const QList<kit::MaintenancePart> &parts,
                                       QHash<QString, kit::MaintenancePart> &known);
    static QStringList partsTotals(const QList<QStringList> &rows);

    // The unsaved sale the saved card becomes: its customer's name, the card's title as notes, one line
    // per part at the card's quantity and price. A part figure that does not read stops it, naming the line.
    QCoro::Task<kit::InvoiceDraft> salesInvoice(Components::Schemas::JobCardView card);
    QCoro::Task<void> toSale();
    void openCustomer();
    bool showsSavedCard() const;

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    kit::JobCardDraft draftFrom(const Components::Schemas::JobCardView &view) override;
    std::optional<kit::JobCardDraft> newDraft() override;
    QCoro::Task<Components::Schemas::JobCardView> save() override;
    QCoro::Task<Components::Schemas::JobCardView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::JobCardView view) override;
    QString deleteQuestion() const override;
    QString placeText(const std::optional<Components::Schemas::JobCardView> &view) const override;
    void openList() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;
    void refreshFields() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> saleJob();
    void fillMotorcycles();

    QList<Components::Schemas::WorkshopCustomerView> customerList;
    QHash<QString, qsizetype> customerAt; // by id
    quint64 customersVersion = 0;
    std::optional<quint64> filledVersion;
    std::optional<QString> filledFor; // the customer whose motorcycles the box lists
    LanguageBuiltIn languageBuiltIn;
};

} // namespace ui
