// The item offers of the company, or of one item: a unit price for a quantity between a start and an end
// day, optionally for one cost centre, edited as lines and saved in one request that carries only the
// offers changed since the last load and the ids of those removed; read from a spreadsheet the server
// reads, and rendered by the server as a file.
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/LineList.h"
#include "AccountingUI/framework/SavedLines.h"
#include "accounts/Records.h"
#include "orders/Records.h"

#include <QByteArray>
#include <QUuid>

#include <optional>

namespace ui {

// One offer as the screen edits it.
struct OfferLine {
    QUuid id = QUuid::createUuid();
    std::optional<QString> offerId; // none for an offer not saved yet
    std::optional<QString> itemId;  // none on an empty line, which is never sent
    QString code;
    QString name;
    std::optional<QString> nameEn;
    kit::Decimal quantity;
    kit::Decimal price;
    std::optional<kit::Day> starts;
    std::optional<kit::Day> ends;
    std::optional<Components::Schemas::CostCentreInfo> centre;

    OfferLine() = default;
    OfferLine(const Components::Schemas::OfferView &view,
              const QList<Components::Schemas::CostCentreInfo> &centres);
    // What saving sends for the line: none without an item; a ServerError when a check fails.
    std::optional<Components::Schemas::OfferInput> input() const;
};

class OffersController : public LineListController<OfferLine, SavedLinesController> {
    Q_OBJECT

public:
    using Line = OfferLine;

    OffersController(std::shared_ptr<kit::CompanyBooks> books, std::optional<QString> itemId,
                     ItemFinder *finder = nullptr, QWidget *parent = nullptr);

    const std::optional<QString> itemId;
    // The inputs of the offers as last loaded: what a save is found against.
    QList<Components::Schemas::OfferInput> saved;

    kit::OfferFilter filter() const { return kit::OfferFilter(itemId); }
    // The cost centre of a typed code (Latin or Arabic digits) or of the one name it begins; none for
    // blank text.
    std::optional<Components::Schemas::CostCentreInfo> findCentre(const QString &typed) const;
    static std::optional<kit::Day> typedDay(const QString &typed);

    // What a save sends: every input in line order, then the changes against `saved` (removed ids sorted).
    // The first line that fails its check throws, naming its row and the column to correct.
    struct Refusal {
        int row;
        LineColumn column;
        std::exception_ptr error;
    };
    Components::Schemas::OfferChanges changes() const;
    // The file's offers after the lines: an id is kept only for an offer loaded here, whose line it
    // replaces in place; any other id is dropped, so the offer is new.
    void takeFileOffers(const QList<Components::Schemas::OfferView> &offers);

    QString screenTitle() const override;
    QString unsavedQuestion() const override;
    ScreenController *freshCopy() override;
    CommandList commands() override;

    QList<LineColumn> columns() const override;
    QList<LineColumn> editableColumns() const override;
    QString headerKey(LineColumn column) const override;
    QCoro::Task<void> enter(Components::Schemas::ItemView item, QString typed, QUuid line) override;
    void setValue(const QString &typed, LineColumn column, int row) override;
    // A centre shows its code and name.
    int columnWidth(LineColumn column) const override {
        return column == LineColumn::centre ? 180 : LinesController::columnWidth(column);
    }

    void openItem();

protected:
    QString cellText(const Line &line, LineColumn column) const override;
    QCoro::Task<void> loading() override;
    Job saving() override;
    // The import (OffersCommands.cpp): the file's offers taken unless it has rejected rows.
    QCoro::Task<void> readFile(QByteArray bytes) override;

private:
    QCoro::Task<void> sending(Components::Schemas::OfferChanges sent);
    void showRefusal(const Refusal &refusal);
};

} // namespace ui
