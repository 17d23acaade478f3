// The card of one workshop service sheet: its day and time, the customer's and the technician's accounts,
// the device, complaint and notes, the works and parts with their values, the discount and the figures
// computed from them. A closed sheet is no longer edited; the sheet previews and prints as the server
// renders it.
#pragma once

#include "AccountingKit/works/ServiceSheetDraft.h"
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/framework/Lookups.h"
#include "workshop/Records.h"

#include <QHash>

namespace ui {

class ServiceSheetController
    : public CardController<Components::Schemas::ServiceSheetView, kit::ServiceSheetDraft> {
    Q_OBJECT

public:
    ServiceSheetController(std::shared_ptr<kit::CompanyBooks> books,
                           std::optional<Components::Schemas::ServiceSheetView> saved = std::nullopt,
                           QWidget *parent = nullptr);

    // Parts shown or completed by the parts rows, the last one per code.
    QHash<QString, kit::MaintenancePart> known;
    std::shared_ptr<ItemConfirmation> confirmation = std::make_shared<ItemConfirmation>();

    // A sheet on the working day at the current hour and minute ("07:09").
    static kit::ServiceSheetDraft freshDraft(const kit::CompanyBooks &books);
    QCoro::Task<QStringList> completePart(QStringList row);
    QCoro::Task<void> closeSheet();

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    kit::ServiceSheetDraft draftFrom(const Components::Schemas::ServiceSheetView &view) override;
    std::optional<kit::ServiceSheetDraft> newDraft() override;
    QCoro::Task<Components::Schemas::ServiceSheetView> save() override;
    QCoro::Task<Components::Schemas::ServiceSheetView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::ServiceSheetView view) override;
    QString deleteQuestion() const override;
    QString placeText(const std::optional<Components::Schemas::ServiceSheetView> &view) const override;
    void openList() override;
    bool mayEdit() const override;
    void edit() override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;

private:
    QCoro::Task<void> closeJob();
};

} // namespace ui
