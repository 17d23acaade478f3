// The card of one workshop customer: name, phones, fax, e-mail, addresses, contact person and the
// customer's motorcycles, which keep their ids through edits.
#pragma once

#include "AccountingUI/cards/CardController.h"
#include "workshop/Records.h"

namespace ui {

class WorkshopCustomerController : public CardController<Components::Schemas::WorkshopCustomerView,
                                                         Components::Schemas::WorkshopCustomerInput> {
    Q_OBJECT

public:
    WorkshopCustomerController(std::shared_ptr<kit::CompanyBooks> books,
                               std::optional<Components::Schemas::WorkshopCustomerView> saved = std::nullopt,
                               QWidget *parent = nullptr);

    // The motorcycles editor's rows (model, year, plate, VIN, id) and back; an empty cell is none but for
    // the model, which stays the empty text.
    static QList<QStringList> motorcycleRows(const QList<Components::Schemas::Motorcycle> &motorcycles);
    static QList<Components::Schemas::Motorcycle> motorcyclesOf(const QList<QStringList> &rows);

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    Components::Schemas::WorkshopCustomerInput
    draftFrom(const Components::Schemas::WorkshopCustomerView &view) override;
    std::optional<Components::Schemas::WorkshopCustomerInput> newDraft() override;
    QCoro::Task<Components::Schemas::WorkshopCustomerView> save() override;
    QCoro::Task<Components::Schemas::WorkshopCustomerView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::WorkshopCustomerView view) override;
    QString deleteQuestion() const override;
    QString placeText(const std::optional<Components::Schemas::WorkshopCustomerView> &view) const override;
    void openList() override;
    bool mayEdit() const override;
    CardController *makeTwin() override;
};

} // namespace ui
