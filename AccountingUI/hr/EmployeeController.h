// The HR card of one employee account: four pages of personal, pay, education and past-record fields,
// stepping through the chart's employees, the custody paper and the card's history. Employees are
// accounts of the chart: the card neither creates nor deletes them.
#pragma once

#include "AccountingKit/people/Employees.h"
#include "AccountingUI/cards/CardController.h"
#include "employees/Records.h"

class QLabel;

namespace ui {

class EmployeeController : public CardController<Components::Schemas::EmployeeView, kit::EmployeeDraft> {
    Q_OBJECT

public:
    // The sections feed the section choice; they are read before the card is built and kept for its life.
    EmployeeController(std::shared_ptr<kit::CompanyBooks> books,
                       QList<Components::Schemas::SectionView> sections,
                       std::optional<Components::Schemas::EmployeeView> saved, QWidget *parent = nullptr);

    // Reads the sections and, when one is named, the employee, then builds the card.
    static QCoro::Task<ScreenController *> opened(std::shared_ptr<kit::CompanyBooks> books,
                                                  std::optional<QString> accountId);

    const QList<Components::Schemas::SectionView> sections;
    QLabel *const number;
    QLabel *const name;

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    bool mayEdit() const override;
    QList<CardPage> makePages() override; // EmployeePages.cpp
    kit::EmployeeDraft draftFrom(const Components::Schemas::EmployeeView &view) override;
    QCoro::Task<Components::Schemas::EmployeeView> save() override;
    // An employee whose card was never stored has one made by the save, untouched or not.
    bool differsFromSaved() override;
    QCoro::Task<Components::Schemas::EmployeeView> neighbour(Direction direction) override;
    void openList() override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;
    QList<QWidget *> extraViews() override;
    void refreshFields() override;
    // Opened with no employee, the card waits for the user to step to one.
    QCoro::Task<void> loadFirst() override;

    // The employee the step lands on among the chart's employees, by the shown one's place; none past
    // either end.
    static std::optional<qsizetype> stepTarget(qsizetype count, std::optional<qsizetype> current,
                                               Direction direction);

private:
    QCoro::Task<void> printCustody();
};

} // namespace ui
