// The card of one staff action (an advance, deduction, commission, overtime, injury, penalty, leave or
// bonus against one employee): one page whose fields follow the kind, stepping within the kind, the
// action's paper, the kind's import and empty sheet, and an advance's monthly instalments.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/cards/CardController.h"
#include "employees/Records.h"

namespace ui {

class StaffActionController
    : public CardController<Components::Schemas::StaffActionView, Components::Schemas::StaffActionInput> {
    Q_OBJECT

public:
    StaffActionController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::StaffActionKind kind,
                          std::optional<Components::Schemas::StaffActionView> saved = std::nullopt,
                          QWidget *parent = nullptr);

    const Components::Schemas::StaffActionKind kind;

    // The report of the kind's actions.
    static Components::Schemas::EmployeeReport reportOf(Components::Schemas::StaffActionKind kind);

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override; // StaffActionPage.cpp
    Components::Schemas::StaffActionInput
    draftFrom(const Components::Schemas::StaffActionView &view) override;
    std::optional<Components::Schemas::StaffActionInput> newDraft() override;
    QCoro::Task<Components::Schemas::StaffActionView> save() override;
    QCoro::Task<Components::Schemas::StaffActionView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::StaffActionView view) override;
    QString deleteQuestion() const override;
    QString placeText(const std::optional<Components::Schemas::StaffActionView> &view) const override;
    void openList() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;
    void adjustFields(CardField &field) override; // StaffActionPage.cpp
    // Opened from the menu the card starts on a new action of its kind.
    QCoro::Task<void> loadFirst() override;

    // The instalments sheet; confirmed, its months replace the advance's instalments.
    void askInstalments();
    void splitInto(int months, const kit::Day &first);

private:
    QCoro::Task<void> importActions();
};

} // namespace ui
