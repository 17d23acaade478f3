// The shared table of the screens: columns described once, rows of ready display texts, and five
// callbacks (open, select, fold, end reached, typed value). The grid formats nothing and never edits its
// rows except through the typing callback. A QTableView over a model of those texts: no widget per cell.
#pragma once

#include "AccountingUI/framework/RecordKeys.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace Components::Schemas {
struct TableView;
}

namespace ui {

struct Yielding;
class Grid;
class GridModel;
class GridDelegate;

// The table view of a grid. Its callbacks are set by the grid alone.
class GridTable : public QTableView {
    Q_OBJECT

public:
    explicit GridTable(Grid *grid);

    std::function<void()> onReturn;
    std::function<void()> onShown;
    std::function<void(bool open)> onFold;
    std::function<bool()> onDigit; // answers whether typing began

    // A grid that takes typing never moves to another row by the keys typed: the next digit would go
    // into that row's cell.
    void keyboardSearch(const QString &search) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class Grid;
    QPointer<Grid> grid;
    QPoint pressedAt;
};

class Grid : public QObject {
    Q_OBJECT

public:
    enum class Kind { text, code, amount };

    struct Column {
        QString title{};    // a text key, or the header words themselves when isWords
        QString subtitle{}; // same rule; empty for none
        Kind kind = Kind::text;
        double width = 100;
        bool isWords = false;
        bool isTyped = false;
        // Every text of the column shows at one length (days, fixed-format dates): fitting measures its
        // first rows only.
        bool isUniform = false;
        bool operator==(const Column &) const = default;
    };

    struct Row {
        QStringList cells{};
        bool isStrong = false;
        int level = 0;
        std::optional<bool> isOpen{}; // none: the row does not fold
    };

    explicit Grid(QList<Column> columns = {}, QObject *parent = nullptr);
    ~Grid() override;

    // The view a screen places in its layout (the table is its own scroll area).
    GridTable *scroll() const { return tableView; }
    GridTable *table() const { return tableView; }
    const QList<Column> &columns() const { return installed; }

    std::function<void(int row)> onOpen;
    std::function<void()> onSelect;
    std::function<void()> onEnd;
    // Also connects folding by the arrow keys.
    void setOnFold(std::function<void(int row, bool open)> callback);
    const std::function<void(int, bool)> &onFold() const { return foldCallback; }
    // Answers the text to show, or nothing to refuse the value; also lets a digit begin typing.
    void setOnType(std::function<std::optional<QString>(int row, const QString &typed)> callback);

    QList<Row> rows;
    // The texts of a row that carries no cells, asked for when the table paints or reads the cell: a
    // large report keeps its records and formats only what is shown.
    std::function<QString(int row, int column)> cellSource;
    // The length of such a cell's text, near enough to rank a column's longest without formatting every
    // row (for fitToContents); without it only the first rows stand for those rows. Called on the grids'
    // pool while the window's thread waits: it reads the kept records and nothing else.
    std::function<qsizetype(int row, int column)> lengthSource;
    // Whether such a row is strong, asked for as its texts are; none: as the row says.
    std::function<bool(int row)> strongSource;
    // The level such a row is indented by, asked for as its texts are (also on the grids' pool, as
    // lengthSource); none: as the row says.
    std::function<int(int row)> levelSource;
    // The record a row stands for, where the screen knows it (empty for headings and totals): rows taken
    // anew keep that record selected, or none once it is gone, rather than the row at the same number, and
    // so does the screen's copy (takeSpot). A view of the screen's own records, or of a key made as it is
    // asked for that lasts until the thread asks for the next, compared at once: a long report is searched
    // through without making every row's key, and shown again with its record in place reads a few. Called
    // on the grids' pool while the table takes the rows (a record far from where it stood): it and the
    // sources above only read the records.
    RecordKeys recordKey;
    // A list read a page at a time: its spot carries the records of the rows held, by which a search read
    // again tells the rows new to it from those it had.
    bool keepsRecordsHeld = false;
    std::optional<int> wanted;
    bool isNew = false;
    bool isQuiet = false;
    // Short of room the text columns give way, down to their headings, before a figure column or a
    // heading is cut (a card's table of works and parts); otherwise they give up the room past their texts
    // as every column does, names cut anyway down to a few letters, then the table scrolls sideways.
    bool textsGiveWay = false;

    void setColumns(QList<Column> columns);
    // The rows came: the table shows them afresh and every shown column is fitted to them, from the
    // widths the screen gave (a table of two-level codes after one of six takes the widths a fresh one
    // does), but for widths the user dragged.
    void reload();
    // The rows the table shows changed in place: those named in `changed` are new or hold new texts, the
    // others are rows the table had (some rows may have gone). The selection and the scroll stay; only the
    // changed rows are measured, each column widening to their texts within its cap, never narrowing, so
    // that one changed cell costs one row's measuring however long the grid.
    void refresh(const QList<int> &changed);
    // Makes `rows` that many rows carrying no texts (cellSource's) in the storage of the rows before, so a
    // long report shown again allocates nothing for them.
    void emptyRows(qsizetype count);
    // Puts the rows after those shown, keeping the selection and what the table has drawn.
    void append(QList<Row> more);
    void reveal(int row);
    bool select(int row);
    // Where the user stands in the grid: the record selected (the row, where its record is not known), none
    // when nothing is chosen, the column at the reading side's edge of the view, none at the start, and the
    // row at the top of the view with its record.
    struct Spot {
        std::optional<QString> record = std::nullopt;
        int row = -1;
        int leadingColumn = -1;
        std::optional<QString> topRecord = std::nullopt;
        int topRow = -1;
        // The records of the rows the grid held, where it keeps them (keepsRecordsHeld).
        QSet<QString> records = {};
    };
    Spot spot() const;
    // The rows the grid takes next (a copy's first load) stand as the grid it was taken from stood: its top
    // row at the top of the view, the spot's record selected, in view (none where none was), and scrolled
    // sideways to its column; rows it took already (the copy's read answered before the spot was handed
    // over) that hold the spot's record, or where none was chosen, take it at once.
    void takeSpot(Spot spot);
    // Where the rows the grid takes next are to stand: the spot taken for them, else where the user stands.
    Spot spotToKeep() const { return spotToTake ? *spotToTake : spot(); }
    void observeScrolling();
    // Columns and rows from a report table that the server produced; zero amounts show empty in
    // ordinary rows unless showZeros. Each row stands for the id of the record the server linked it to, or
    // for a row without a link its cells as the server wrote them (recordKey), so that a refresh and a copy
    // keep it.
    void show(const Components::Schemas::TableView &table, bool showZeros);
    // The same, the rows carrying no texts: a cell of the kept table is formatted when the grid paints or
    // reads it (through cellSource), so a long report costs what its shown rows cost.
    void showServed(std::shared_ptr<const Components::Schemas::TableView> table, bool showZeros);
    // The rows of showServed under the columns the screen set itself; the rows the server made strong show
    // plain unless strongRows (the totals row is strong always).
    void serveRows(std::shared_ptr<const Components::Schemas::TableView> table, bool showZeros,
                   bool strongRows = true);

    // Every shown column is fitted to its texts and heading whenever rows come (never narrower than its
    // own width while there is room, nor past a cap of its kind), and the room the columns leave in the
    // table goes to the text columns, until the user drags a column's edge: the widths then stand as shown.
    // This widens a column to its longest text and its header, never below its own width (while there is
    // room) nor past `most` points, its cap; a text cut short anywhere in the grid shows whole in its tip.
    // The texts measured are those of the first rows and the longest by length, at most fitFirstRows +
    // fitLongestRows; a long grid's first rows are measured at once, the longest further down once the
    // window is idle (fitsLater), with the grid's own fitting of every column.
    void fitToContents(int column, int most);
    // The same for several columns, their longest texts found in one pass over the rows.
    struct Fit {
        int column;
        int most;
    };
    void fitToContents(const QList<Fit> &fits);
    // The widths a column is fitted within when the screen names no cap.
    static constexpr int textCap = 360;
    // The letters a column of names cut anyway keeps besides its heading, short of room for the figures.
    static constexpr int leastNameLetters = 8;
    // The letters of its heading a column showing nothing (every value empty or zero) keeps, short of room.
    static constexpr int silentHeadingLetters = 3;
    static constexpr int figureCap = 480;
    static constexpr int fitFirstRows = 100;
    static constexpr int fitLongestRows = 200;
    // The rows whose texts of the column fitToContents measures.
    QList<int> fitSample(int column, int charWidth) const;
    // Whether the search of a long grid's rows for their longest texts is still to run (once the window
    // is idle).
    bool fitsLater() const { return fitPending; }
    // A load runs: after a moment the table says so over its rows, until the load ends.
    void setBusy(bool busy);
    // The notice over a busy table; none until a load first outlasted the moment.
    QWidget *busyNotice() const { return notice; }

    // The selected row, or -1.
    int selectedRow() const;
    // The first typed column, or -1.
    int typedColumn() const;
    // The row's text of a column; empty past the end of a short row.
    QString cell(int row, int column) const;
    // Whether the row shows strong: its own flag, or for a row that carries no texts, strongSource's.
    bool isStrong(int row) const;
    // The row's texts, one per column, whether the row carries them or the grid asks cellSource.
    QStringList texts(int row) const;
    // What the cell shows: the fold mark in column 0 of a folding grid, then the text.
    QString shownText(int row, int column) const;
    // Points a cell's text is indented by.
    int indent(int row, int column) const;
    // The row's level: its own, or for a row that carries no texts, levelSource's.
    int level(int row) const;

    static QString headerText(const Column &column);
    static Qt::Alignment alignment(Kind kind);
    // Codes and amounts are written left to right in Arabic too (a code "12 B" would show as "B 12", "-5"
    // as "5-"), on the side their alignment gives them; words follow the layout.
    static Qt::LayoutDirection writing(Kind kind, Qt::LayoutDirection layout);
    // A text cell is written in its own direction, on the side the column's alignment gives it: a Latin
    // name in an Arabic table keeps its final full stop at its end, an Arabic one in English its own order.
    static Qt::LayoutDirection writing(Kind kind, Qt::LayoutDirection layout, const QString &text);
    // The room a cell's insets take from its text, the gap from the next column included.
    static int textRoom();
    // The points each level of a row indents its first text.
    static constexpr int indentStep = 14;
    // A cell's editor reads as its cell: the column's alignment and writing direction.
    static void prepareEditor(QLineEdit *editor, Kind kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Past the first rows from `from`, the rows with each column's longest texts by length, in the order of
    // the columns (none for a column out of range). A long grid's rows are scanned in parts on the grids'
    // own threads.
    QList<QList<int>> longestRows(const QList<int> &columns, int charWidth, int from = 0) const;
    // The rows from `from` on that stand for them when they are measured alone (a page put under the rows
    // shown): their first rows and the longest texts of each shown column among the others.
    QList<int> pageSample(int from) const;
    // The rows a fitting measures: the first, the longest further down (from the widths the columns have),
    // or those given.
    enum class Sample { firstRows, further, given };
    // Each fitted column's widest text (its heading aside), past its cap where a text is wider; -1 for a
    // column not measured.
    QList<int> widest(const QList<Fit> &fits, Sample sample, const QList<int> &given = {}) const;
    // Notes the columns a text of the rows from `from` to `to` says something in (`showsSome`).
    void noteShown(int from, int to);
    // Fits every shown column to the sample's rows, never narrower than the column already was in this
    // table, then spreads. A long grid's first rows are measured at once, the longest further down once
    // the table has been drawn (fitLater).
    void fitColumns(Sample sample, const QList<int> &given = {});
    // What the column's heading takes, measured once for the columns.
    int headingWidth(int column) const;
    // Every shown column within its cap.
    QList<Fit> shownFits() const;
    // Widens every shown column to the texts of the changed rows (a table's worth of them as new rows).
    void widenTo(const QList<int> &changed);
    // Rows that make a new table: the columns are measured afresh, from the screen's widths.
    void forgetWidths();
    // The width the column's heading takes cut to its first few letters and an ellipsis.
    int headingLetters(int column) const;
    // The search of every row for the longest texts, on the next turn of the event loop.
    void fitLater();
    // The table takes the rows anew (or, when only `changed` rows changed and none came or went, just
    // those), keeping the selected row where it can.
    void showRows(const QList<int> *changed);
    // The room the fitted columns leave in the table goes to the text columns, by their widths; a name cut
    // anyway takes too what the columns showing nothing have past a few letters of their headings.
    void spread();
    // The shown columns as their giving way short of room sees them (GiveWay.h).
    QList<Yielding> yieldings() const;
    bool isShownColumn(int column) const;
    friend class GridTable;
    friend class GridDelegate;

    // Selects the row alone, its cell in `column` current (by default the current cell's column).
    void selectOnly(int row, int column = -1);
    void showWanted();
    // The record of a row, where it stands for one.
    std::optional<QString> recordAt(int row) const;
    // The row of a record among the rows, looked for from row `near` outwards; -1 when it is not among them.
    int rowOf(const QString &record, int near) const;
    // The spot taken for the rows now shown: its record selected, its column scrolled to once shown.
    void placeSpot(int column);
    // The row the spot stands on among the rows held; none where it is not among them.
    int spotRow(const Spot &spot) const;
    void showLeadingColumn();
    void showTopRow();
    // recordKey over the rows of a server's table.
    void keepServedRecords(std::shared_ptr<const Components::Schemas::TableView> table);
    void clicked(const QModelIndex &index);
    void scheduleEndCheck();
    void checkEnd();
    // Commits a typed value into a row; true when it stands.
    bool commit(int row, const QString &text);

    void showBusy();

    QPointer<GridTable> tableView;
    QPointer<QWidget> notice;
    bool busy = false;
    GridModel *model;
    GridDelegate *delegate;
    QList<Column> installed;
    QList<int> fitted;   // each column's width before the room left is spread
    QList<int> contents; // each column's widest text measured (its heading aside), within its cap; -1: none
    QList<int> uncut;    // the same past the cap: what a text cut anyway would need
    QList<int> caps;
    QList<bool> cutAnyway; // a text of the column is wider than its cap
    // A text of the column says something: neither empty nor a figure of zero. Taken back with the widths,
    // for a new table.
    QList<bool> showsSome;
    mutable QList<int> headings;
    mutable QList<int> headingsCut; // headingLetters, measured once for the columns
    bool fitPending = false;
    // The rows the table was last told of.
    qsizetype shownRows = 0;
    // A column was dragged: the widths stand as the user left them, the room left no longer spread.
    bool userSized = false;
    bool headerPressed = false;
    const QObject *headingsViewport =
        nullptr; // the headings' viewport, whose presses say a drag is the user's
    std::function<void(int, bool)> foldCallback;
    std::function<std::optional<QString>(int, const QString &)> typeCallback;
    bool observing = false;
    bool endShown = false;
    bool endCheckPending = false;
    bool resizing = false;
    int chosenRow = -1;
    std::optional<QString> chosenRecord; // the record of chosenRow, by recordKey
    std::optional<QString> besideRecord; // and of the row beside it, besideRow
    int besideRow = -1;
    std::optional<Spot> spotToTake; // for the next rows
    int leadingToShow = -1;         // a spot's column, shown once the table is
    int topToShow = -1;             // a spot's top row, put at the top once the table is shown
};

} // namespace ui
