// The instalment plan card of customer plans and loan plans: the plan's fields on one page, the schedule of
// instalments that the server computes, and the printed plan. The kind is fixed when the card is made and
// decides its title, labels, layout, schedule table and the plans it steps through.
#pragma once

#include "AccountingKit/drafts/PlanDraft.h"
#include "AccountingUI/cards/CardController.h"
#include "plans/Records.h"

namespace ui {

class PlanController : public CardController<Components::Schemas::PaymentPlanView, kit::PlanDraft> {
    Q_OBJECT

public:
    PlanController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::PlanKind kind,
                   std::optional<Components::Schemas::PaymentPlanView> saved = std::nullopt,
                   QWidget *parent = nullptr);

    const Components::Schemas::PlanKind kind;

    // The schedule table's rows of the plan's lines and back, by kind: customer rows carry what was paid and
    // what is left, loan rows keep a line's paid amount and day in columns the table does not show.
    static QList<QStringList> rowsOf(Components::Schemas::PlanKind kind,
                                     const QList<Components::Schemas::PlanLine> &lines);
    static QList<Components::Schemas::PlanLine> linesOf(Components::Schemas::PlanKind kind,
                                                        const QList<QStringList> &rows);
    static QStringList totalsOf(Components::Schemas::PlanKind kind, const QList<QStringList> &rows);

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    kit::PlanDraft draftFrom(const Components::Schemas::PaymentPlanView &view) override;
    std::optional<kit::PlanDraft> newDraft() override;
    QCoro::Task<Components::Schemas::PaymentPlanView> save() override;
    QCoro::Task<Components::Schemas::PaymentPlanView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::PaymentPlanView view) override;
    QString deleteQuestion() const override;
    QString placeText(const std::optional<Components::Schemas::PaymentPlanView> &view) const override;
    void openList() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;
    void adjustFields(CardField &field) override;

    // "schedule": the server's instalments for the rest of the plan, by count or by instalment amount.
    QCoro::Task<void> schedule();

private:
    QCoro::Task<void> scheduleJob(kit::Decimal total, kit::Day from, std::optional<qint64> count,
                                  std::optional<QString> amount);
};

} // namespace ui
