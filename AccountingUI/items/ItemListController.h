// The item list: the company's items matching a search, 200 at a time as the user scrolls, with the count
// of all that match; the import of items or prices from a file, and the items file to export, preview or
// print. A row opens the item's card.
#pragma once

#include "AccountingKit/stock/ItemCards.h"
#include "AccountingUI/framework/PagedList.h"
#include "items/Records.h"

#include <QTimer>

#include <memory>

class QLabel;
class QLineEdit;

namespace ui {

class ItemListController : public ScreenController, public PagedRows<Components::Schemas::ItemSummary> {
    Q_OBJECT

public:
    static constexpr int pageSize = 200;
    // The pause after the last key before the typed text is searched.
    static constexpr int typingPauseMs = 250;

    ItemListController(std::shared_ptr<kit::CompanyBooks> books, kit::ItemSearch search,
                       QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    QList<Components::Schemas::ItemSummary> items;
    // The search wanted now: set by every request, also one that cannot run yet.
    kit::ItemSearch search;
    QLineEdit *const searchField;
    QLabel *const count;
    Grid grid;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;
    QList<Grid *> keptGrids() override { return {&grid}; }

    static Grid::Row row(const Components::Schemas::ItemSummary &item, const kit::Texts &t);

    // Makes the text the wanted search and loads its first page; the last text wanted is searched in the end.
    QCoro::Task<void> find(QString text);
    QCoro::Task<void> loadMore();
    void showRows();
    void openSelected();
    // Asks for a spreadsheet or CSV file and imports it; a file too large or unreadable is refused on the
    // message line and nothing is sent.
    QCoro::Task<void> chooseImportFile(bool prices);
    // The import sheet for the file: a check first, then the import on confirmation.
    void importPrices(QByteArray bytes, QString name, bool prices);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> firstPage(QString text);
    QCoro::Task<void> nextPage(QString text, qint64 number);
    void reachedEnd();

    QTimer waiting;
    bool built = false;
    // The text of the items listed; none before the first page.
    std::optional<QString> shownText;
};

} // namespace ui
