// The riding school's daily sheet: the day and its rides (rider, horse, coach, hour, arena), with account
// and word suggestions while a ride is typed, and the printed sheet or one ride's ticket.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingUI/cards/CardController.h"
#include "subscriptions/Records.h"

#include <QHash>

namespace ui {

struct Choice;

// The card's accounts: looked up by id and by code without walking the chart, and searched as the
// pickers search them (active accounts, no groups).
class RideAccounts {
public:
    explicit RideAccounts(QList<Components::Schemas::AccountInfo> accounts);

    const QList<Components::Schemas::AccountInfo> accounts;
    const kit::AccountSearch search;

    const Components::Schemas::AccountInfo *byId(const QString &id) const;
    std::optional<QString> idOf(const QString &code) const;
    // The code and the shown name of an account id; two empty texts for none or one not listed.
    QStringList cells(const std::optional<QString> &id) const;
    // The typed text made into the account it names: its exact code among the offered accounts, else
    // the one match of a search. Nothing typed gives none.
    std::optional<Components::Schemas::AccountInfo> resolve(const QString &typed) const;

private:
    QHash<QString, qsizetype> ids;
    QHash<QString, qsizetype> codes;       // every listed account
    QHash<QString, qsizetype> activeCodes; // what an exact code may name
};

class DailySheetController
    : public CardController<Components::Schemas::DailySheetView, Components::Schemas::DailySheetInput> {
    Q_OBJECT

public:
    // The rides editor's columns: the seven shown, then the rider's and the coach's account ids, which the
    // grid does not show, so that a ride whose account is not listed keeps it.
    enum Column { riderCode, riderName, horse, coachCode, coachName, hour, arena, riderId, coachId };

    DailySheetController(std::shared_ptr<kit::CompanyBooks> books,
                         std::optional<Components::Schemas::DailySheetView> saved = std::nullopt,
                         QWidget *parent = nullptr);

    std::optional<Components::Schemas::DailyWords> words;
    std::shared_ptr<const RideAccounts> accounts;

    static Components::Schemas::DailySheetInput newInput(const kit::CompanyBooks &books);
    static QList<QStringList> rideRows(const QList<Components::Schemas::DailyRideInput> &rides,
                                       const RideAccounts &accounts);
    static QList<Components::Schemas::DailyRideInput> ridesOf(const QList<QStringList> &rows,
                                                              const RideAccounts &accounts);
    // The row form's confirmation: the rider is required, typed codes are resolved, untouched ones kept.
    static QStringList completeRide(QStringList row, const RideAccounts &accounts);

    QString screenTitle() const override;
    std::optional<Place> place() const override;
    QList<CardPage> makePages() override;
    Components::Schemas::DailySheetInput draftFrom(const Components::Schemas::DailySheetView &view) override;
    std::optional<Components::Schemas::DailySheetInput> newDraft() override;
    QCoro::Task<Components::Schemas::DailySheetView> save() override;
    QCoro::Task<Components::Schemas::DailySheetView> neighbour(Direction direction) override;
    QCoro::Task<void> remove(Components::Schemas::DailySheetView view) override;
    QString deleteQuestion() const override;
    QString placeText(const std::optional<Components::Schemas::DailySheetView> &view) const override;
    void openList() override;
    bool mayEdit() const override;
    CommandList moreCommands() override;
    CardController *makeTwin() override;

    QList<Choice> findAccounts(const QString &typed) const;
    QCoro::Task<QList<Choice>> findWords(QString typed, bool horses);
    // Prints the saved ride at the row, as the sheet's line row + 1.
    QCoro::Task<void> printRide(int row);
    // The selected row of the rides grid, when it is one of its rows.
    std::optional<int> selectedRide() const;
};

} // namespace ui
