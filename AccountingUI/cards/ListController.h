// The base of the simple list screens: every item of one kind in a grid, one row per item, with new,
// edit, refresh and close; the load runs under the busy wrapper and keeps the selected item across it.
//
// ListBase holds what does not depend on the item type; ListController<Row> adds the items.
#pragma once

#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace kit {
class CompanyBooks;
}

namespace ui {

class ListBase : public ScreenController {
    Q_OBJECT

public:
    ListBase(std::shared_ptr<kit::CompanyBooks> books, QList<Grid::Column> columns,
             QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    Grid grid;

    // The workspace's administrators, unless the list tests a permission of its own.
    virtual bool mayEdit() const;
    virtual CommandList moreCommands() { return {}; }
    CommandList commands() override;
    QList<Grid *> keptGrids() override { return {&grid}; }
    virtual QCoro::Task<void> reload();
    // What an entry sheet runs once it has saved: the sheets go, the list reloads, the grid takes the keys.
    void closeSheetAndReload();
    void focusGrid();
    void buildView();
    bool isViewBuilt() const { return built; }
    // What deletes one item on the server, by its identity.
    using Remove = std::function<QCoro::Task<void>(QString id)>;
    // The delete command, enabled while the user may change the list and a row is selected: it deletes
    // the selected item through deleteSelected.
    Command deleteCommand(QString questionKey, Remove remove);
    // After the question (a text key), deletes the item the question named, whatever a reload meanwhile
    // did to the rows; the list reloads once it is gone.
    QCoro::Task<void> deleteSelected(QString questionKey, Remove remove);

protected:
    virtual qsizetype itemCount() const = 0;
    // The identity of an item, to find it again after a reload; empty when the item has none.
    virtual QString identityAt(qsizetype index) const = 0;
    virtual void openAt(std::optional<qsizetype> index) = 0;
    // Loads the items and puts their rows in the grid.
    virtual QCoro::Task<void> loadRows() = 0;
    // Views above the grid and beside the message line, for lists that describe what they show.
    virtual QList<QWidget *> aboveGrid() { return {}; }
    virtual QList<QWidget *> besideMessage() { return {}; }

    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> reloadJob();
    QCoro::Task<void> reloadAndFocus();
    bool built = false;
};

template <class Row> class ListController : public ListBase {
public:
    ListController(std::shared_ptr<kit::CompanyBooks> books, QList<Grid::Column> columns,
                   QWidget *parent = nullptr)
        : ListBase(std::move(books), std::move(columns), parent) {}

    QList<Row> items;

    virtual QCoro::Task<QList<Row>> load() { qFatal("every list loads itself"); }
    virtual Grid::Row gridRow(const Row &) const { qFatal("every list has rows"); }
    // A list that may hold a great many items answers a cell's text instead of whole rows: the grid asks
    // for the cells it paints or reads, and the rows carry no texts (nor strength, level or fold).
    virtual bool servesCells() const { return false; }
    virtual QString cellText(const Row &, int) const { return {}; }
    // None stands for a new item.
    virtual void open(const std::optional<Row> &) {}
    // An item's identity: its id when it has one.
    virtual QString identity(const Row &row) const {
        if constexpr (requires { QString(row.id); })
            return QString(row.id);
        else
            return {};
    }

protected:
    qsizetype itemCount() const override { return items.size(); }
    QString identityAt(qsizetype index) const override {
        return index >= 0 && index < items.size() ? identity(items[index]) : QString();
    }
    void openAt(std::optional<qsizetype> index) override {
        if (!index)
            open(std::nullopt);
        else if (*index >= 0 && *index < items.size())
            open(items[*index]);
    }
    QCoro::Task<void> loadRows() override {
        QPointer<ListBase> self(this);
        QList<Row> loaded = co_await load();
        if (self)
            showItems(std::move(loaded));
    }

public:
    // The items become the list's and their rows the grid's.
    void showItems(QList<Row> loaded) {
        items = std::move(loaded);
        if (servesCells()) {
            grid.cellSource = [this](int row, int column) {
                return row < items.size() ? cellText(std::as_const(items)[row], column) : QString();
            };
            grid.emptyRows(items.size());
            grid.reload();
            return;
        }
        QList<Grid::Row> rows;
        rows.reserve(items.size());
        for (const Row &item : std::as_const(items))
            rows.append(gridRow(item));
        grid.rows = std::move(rows);
        grid.reload();
    }
};

} // namespace ui
