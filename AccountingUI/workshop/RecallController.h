// The card of one recall: its number, day and notes and the vehicles it calls back, with the recall's
// file previewed, printed or exported, and recalls imported from a spreadsheet.
#pragma once

#include "AccountingUI/cards/CardController.h"
#include "workshop/Records.h"

namespace ui {

class RecallController
    : public CardController<Components::Schemas::RecallView, Components::Schemas::RecallInput> {
    Q_OBJECT

public:
    RecallController(std::shared_ptr<kit::CompanyBooks> books,
                     std::optional<Components::Schemas::RecallView> saved = std::nullopt,
                     QWidget *parent = nullptr);

    // The vehicles editor's rows (ten texts in column order) and back; an empty cell is none.
    static QList<QStringList> vehicleRows(const QList<Components::Schemas::RecallVehicle> &vehicles);
    static QList<Components::Schemas::RecallVehicle> vehiclesOf(const QList<QStringList> &rows);
    // A typed vehicle row with its number cells in Latin digits; an odometer that is not a whole number
    // from 0 within 32 bits is refused ("maintenance.amountInvalid").
    static QStringList completedVehicle(QStringList row);
    QCoro::Task<void> importRecalls();
    // After an import: the last recall on the server is shown.
    QCoro::Task<void> showLast();

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    Components::Schemas::RecallInput draftFrom(const Components::Schemas::RecallView &view) override;
    std::optional<Components::Schemas::RecallInput> newDraft() override;
    QCoro::Task<Components::Schemas::RecallView> save() override;
    QCoro::Task<Components::Schemas::RecallView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::RecallView view) override;
    QString deleteQuestion() const override;
    QString placeText(const std::optional<Components::Schemas::RecallView> &view) const override;
    void openList() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;

private:
    QCoro::Task<void> lastJob();
};

} // namespace ui
