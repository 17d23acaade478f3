// The widths of a grid's columns: fitted to their texts and headings from a bounded sample of the rows,
// never below the width the screen gave while the table has room, and the room left in the table spread
// over the text columns; short of room, the columns give way before the table scrolls sideways.
#include "AccountingUI/framework/Grid.h"

#include "AccountingUI/framework/GiveWay.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTimer>

#include <algorithm>

namespace ui {

bool Grid::isShownColumn(int column) const {
    return column >= 0 && column < installed.size() && installed[column].width > 0 &&
           !tableView->isColumnHidden(column);
}

void Grid::fitToContents(int column, int most) {
    fitToContents(QList<Fit>{{column, most}});
}

void Grid::fitToContents(const QList<Fit> &fits) {
    // The first rows are measured now; a long grid's others are searched for their longest texts with the
    // grid's own later fitting, within these caps.
    const QList<int> found = widest(fits, Sample::firstRows);
    for (qsizetype i = 0; i < fits.size(); ++i) {
        const int column = fits[i].column;
        if (found[i] < 0 || column >= fitted.size())
            continue;
        caps[column] = fits[i].most;
        const int texts = std::min(found[i], fits[i].most);
        cutAnyway[column] = cutAnyway[column] || found[i] > fits[i].most;
        uncut[column] = std::max(uncut[column], found[i]);
        contents[column] = std::max(contents[column], texts);
        fitted[column] = std::max(int(installed[column].width),
                                  std::min(std::max(texts, headingWidth(column)), fits[i].most));
    }
    spread();
    if (rows.size() > fitFirstRows)
        fitLater();
}

QList<Grid::Fit> Grid::shownFits() const {
    QList<Fit> fits;
    for (int column = 0; column < installed.size() && column < caps.size(); ++column)
        if (isShownColumn(column))
            fits.append({column, caps[column]});
    return fits;
}

void Grid::fitColumns(Sample sample, const QList<int> &given) {
    const QList<Fit> fits = shownFits();
    const QList<int> found = widest(fits, sample, given);
    // Within one table only ever wider: the columns stand still while rows page in, change or come further
    // down. A longer text within a column's width spreads again too: the room it gave up past its texts may
    // be what the text needs.
    bool wider = false;
    for (qsizetype i = 0; i < fits.size(); ++i) {
        const int column = fits[i].column, texts = std::min(found[i], fits[i].most);
        if (found[i] < 0)
            continue;
        const int whole = std::min(std::max(texts, headingWidth(column)), fits[i].most);
        if (found[i] > fits[i].most && !cutAnyway[column])
            cutAnyway[column] = wider = true;
        if (found[i] > uncut[column]) {
            uncut[column] = found[i];
            wider = wider || cutAnyway[column];
        }
        if (texts > contents[column]) {
            contents[column] = texts;
            wider = true;
        }
        if (whole > fitted[column]) {
            fitted[column] = whole;
            wider = true;
        }
    }
    if (wider || sample == Sample::firstRows)
        spread();
    // A spot's column stays at the reading edge as the widths settle.
    if (sample == Sample::further && leadingToShow >= 0 && tableView->isVisible())
        showLeadingColumn();
    // Finding the longest texts reads every row: a long grid is drawn first, from its first rows.
    if (sample == Sample::firstRows && rows.size() > fitFirstRows)
        fitLater();
}

void Grid::forgetWidths() {
    // A new table is measured afresh: widths follow what is shown now, not what an earlier table needed
    // (a report at two levels after one at six keeps no six-level codes' width). A width the user dragged
    // stands.
    if (userSized || fitted.size() != installed.size())
        return;
    for (int column = 0; column < installed.size(); ++column) {
        fitted[column] = int(installed[column].width);
        contents[column] = -1;
        uncut[column] = -1;
        cutAnyway[column] = false;
        showsSome[column] = false;
    }
}

void Grid::fitLater() {
    if (fitPending)
        return;
    fitPending = true;
    QTimer::singleShot(0, this, [this] {
        fitPending = false;
        fitColumns(Sample::further);
    });
}

namespace {

// Past so many rows a report that formats its cells as they are drawn is not read through for what its
// columns say: every column counts as saying something.
constexpr int servedRowsRead = 5000;

} // namespace

void Grid::noteShown(int from, int to) {
    if (showsSome.size() != installed.size())
        showsSome = QList<bool>(installed.size(), false);
    QList<int> silent;
    for (int column = 0; column < installed.size(); ++column)
        if (!showsSome[column])
            silent.append(column);
    from = std::max(from, 0);
    to = std::min(to, int(rows.size()));
    const bool served = cellSource && to - from > servedRowsRead;
    for (int r = from; r < to && !silent.isEmpty(); ++r) {
        const QStringList &cells = std::as_const(rows)[r].cells;
        if (cells.isEmpty() && served) {
            for (const int column : std::as_const(silent))
                showsSome[column] = true;
            return;
        }
        for (qsizetype i = silent.size() - 1; i >= 0; --i) {
            const int column = silent[i];
            if (saysSomething(cell(r, column), installed[column].kind == Kind::amount)) {
                showsSome[column] = true;
                silent.removeAt(i);
            }
        }
    }
}

void Grid::widenTo(const QList<int> &changed) {
    for (const int row : changed)
        noteShown(row, row + 1);
    // Rows enough to be a new table are fitted as one: its first rows now, the longest further down later.
    if (changed.size() > fitFirstRows + fitLongestRows)
        fitColumns(Sample::firstRows);
    else if (!changed.isEmpty())
        fitColumns(Sample::given, changed);
}

int Grid::headingLetters(int column) const {
    if (headingsCut.size() != installed.size())
        headingsCut = QList<int>(installed.size(), -1);
    if (headingsCut[column] < 0)
        headingsCut[column] = ui::headingLetters(QFontMetrics(tableView->horizontalHeader()->font()),
                                                 headerText(installed[column]), headingWidth(column));
    return headingsCut[column];
}

QList<Yielding> Grid::yieldings() const {
    QList<Yielding> columns(installed.size());
    const int few = fewLetters(tableView);
    for (int column = 0; column < installed.size(); ++column) {
        Yielding &each = columns[column];
        each.shown = isShownColumn(column);
        if (!each.shown)
            continue;
        const Kind kind = installed[column].kind;
        each.reads = kind == Kind::text   ? Yielding::Reads::words
                     : kind == Kind::code ? Yielding::Reads::code
                                          : Yielding::Reads::figure;
        each.width = fitted[column];
        each.texts = contents[column];
        each.heading = headingWidth(column);
        each.headingCut = headingLetters(column);
        each.typed = installed[column].isTyped;
        each.cutAnyway = cutAnyway[column];
        each.silent = !rows.isEmpty() && column < showsSome.size() && !showsSome[column];
        each.held = userSized;
        // A few letters past the indent of the column's deepest row among the first: an indented name
        // cut to its indent shows a bare ellipsis.
        int indented = 0;
        for (int row = 0; row < std::min(int(rows.size()), fitFirstRows); ++row)
            indented = std::max(indented, indent(row, column));
        each.letters = few + indented;
    }
    return columns;
}

void Grid::spread() {
    if (!tableView || fitted.size() != installed.size())
        return;
    QList<int> takers;
    int used = 0, takersWidth = 0;
    for (int column = 0; column < installed.size(); ++column) {
        if (!isShownColumn(column))
            continue;
        used += fitted[column];
        if (installed[column].kind == Kind::text) {
            takers.append(column);
            takersWidth += fitted[column];
        }
    }
    if (takers.isEmpty())
        for (int column = 0; column < installed.size(); ++column)
            if (isShownColumn(column)) {
                takers.append(column);
                takersWidth += fitted[column];
            }
    const int left = userSized ? 0 : tableView->viewport()->width() - used;
    int room = std::max(0, left);
    const QList<Yielding> columns = yieldings();
    QList<int> cuts = giveWay(-left, columns, textsGiveWay);
    // With room for every column, names cut anyway still take what the columns showing nothing have past a
    // few letters of their headings, up to what the names need whole.
    QList<int> more(installed.size(), 0);
    if (left >= 0 && !userSized) {
        int wanted = 0;
        for (int column = 0; column < installed.size(); ++column)
            if (isShownColumn(column) && cutAnyway[column] && installed[column].kind == Kind::text) {
                more[column] = std::max(0, uncut[column] - fitted[column]);
                wanted += more[column];
            }
        const int free = std::max(0, wanted - room);
        if (free > 0) {
            const int given = takeShares(free, silentRoom(columns), cuts);
            QList<int> shares(installed.size(), 0);
            takeShares(given, more, shares);
            more = shares;
        } else {
            more.fill(0);
        }
    }
    QHeaderView *top = tableView->horizontalHeader();
    resizing = true;
    int given = 0;
    for (int column = 0; column < installed.size(); ++column) {
        if (!isShownColumn(column))
            continue;
        int share = 0;
        if (takers.contains(column) && takersWidth > 0) {
            share = column == takers.back() ? room - given : int(qint64(room) * fitted[column] / takersWidth);
            given += share;
        }
        share += more[column] - cuts[column];
        if (top->sectionSize(column) != fitted[column] + share)
            top->resizeSection(column, fitted[column] + share);
    }
    resizing = false;
}

} // namespace ui
