// The widths of a grid's columns: fitted to their texts and headings from a bounded sample of the rows,
// never below the width the screen gave while the table has room, and the room left in the table spread
// over the text columns; short of room, the columns give way before the table scrolls sideways.
#include "AccountingUI/framework/Grid.h"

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

// Whether a cell's text says anything: a figure of zero says no more than an empty cell.
bool saysSomething(const QString &text, Grid::Kind kind) {
    if (kind != Grid::Kind::amount)
        return !text.isEmpty();
    for (const QChar c : text)
        if (c.isLetter() || (c.isDigit() && c.digitValue() != 0))
            return true;
    return false;
}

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
            if (saysSomething(cell(r, column), installed[column].kind)) {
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

namespace {

// Takes up to `lacking` points from the columns, each by its share of what it has to give (`spare`), into
// `cuts`; answers what it took.
int takeShares(int lacking, const QList<int> &spare, QList<int> &cuts) {
    qint64 spares = 0;
    for (const int each : spare)
        spares += each;
    const int cut = int(std::min<qint64>(lacking, spares));
    if (cut <= 0)
        return 0;
    QList<int> shares(spare.size(), 0);
    int taken = 0;
    for (qsizetype column = 0; column < spare.size(); ++column) {
        shares[column] = int(qint64(cut) * spare[column] / spares);
        taken += shares[column];
    }
    // What the rounding left goes to the columns that still have some to give.
    for (qsizetype column = 0; column < spare.size() && taken < cut; ++column) {
        const int more = std::min(cut - taken, spare[column] - shares[column]);
        shares[column] += more;
        taken += more;
    }
    for (qsizetype column = 0; column < spare.size(); ++column)
        cuts[column] += shares[column];
    return taken;
}

} // namespace

int Grid::headingLetters(int column) const {
    if (headingsCut.size() != installed.size())
        headingsCut = QList<int>(installed.size(), -1);
    if (headingsCut[column] < 0) {
        // The heading's own margins, and its first letters with the ellipsis after them: fewer letters
        // ("O…", "1…" of 121–180 days) read as another word or figure.
        const QHeaderView *top = tableView->horizontalHeader();
        const QString text = headerText(installed[column]);
        const QFontMetrics metrics(top->font());
        const int around = headingWidth(column) - metrics.horizontalAdvance(text);
        const QString start = text.left(silentHeadingLetters).trimmed() + QChar(0x2026);
        headingsCut[column] = std::min(headingWidth(column), around + metrics.horizontalAdvance(start) + 2);
    }
    return headingsCut[column];
}

QList<int> Grid::silentRoom() const {
    QList<int> silent(installed.size(), 0);
    if (rows.isEmpty() || userSized)
        return silent;
    for (int column = 0; column < installed.size(); ++column) {
        if (!isShownColumn(column) || installed[column].isTyped || column >= showsSome.size() ||
            showsSome[column] || contents[column] < 0)
            continue;
        const int whole = std::max(headingWidth(column), contents[column]);
        silent[column] = std::max(0, std::min(fitted[column], whole) - headingLetters(column));
    }
    return silent;
}

QList<int> Grid::giveWay(int lacking) const {
    // Short of room the columns a user reads first (codes, figures, balances, totals) stay whole, and the
    // others give way, each stage by each column's share of what it can give:
    // - every column gives up what it has past its widest text and heading (a day's, a count's or a small
    //   figure's column wider than what it shows), so that nothing is cut while room stands empty;
    // - a column whose every value is empty or zero shows nothing a cut would hide: it gives way down to a
    //   few letters of its heading, whole in its tip;
    // - a text column (a name, a description, a store) gives way down to its heading or a few letters,
    //   whichever is wider, its texts cut with an ellipsis and whole in their tips;
    // - then the headings give way: a text column's down to a few letters, a figure's or a code's down to
    //   its widest text, each cut with an ellipsis and whole in its tip.
    // A figure or code column never gives up what its widest text needs, nor one typed into its room for
    // typing; only then does the table scroll sideways. The last column, a text's or a code's, is a text
    // for this: past the table's edge it would show a bare ellipsis. A grid whose texts give way (a card's
    // table of works and parts) cuts them down to their headings only.
    QList<int> cuts(installed.size(), 0);
    if (lacking <= 0 || userSized)
        return cuts;
    QList<int> empty(installed.size(), 0), names(installed.size(), 0), headed(installed.size(), 0);
    const QList<int> silent = silentRoom();
    const int charWidth = tableView->fontMetrics().averageCharWidth();
    const int fewLetters = charWidth * leastNameLetters + textRoom();
    int last = -1;
    for (int column = 0; column < installed.size(); ++column)
        if (isShownColumn(column))
            last = column;
    for (int column = 0; column < installed.size(); ++column) {
        if (!isShownColumn(column))
            continue;
        const bool cut = cutAnyway[column] || (column == last && installed[column].kind != Kind::amount &&
                                               !installed[column].isTyped);
        const bool text = installed[column].kind == Kind::text || cut;
        // A figure or code column typed into keeps the width its screen gave; so does a column not yet
        // measured (an empty table), but for the last, which would run past the table's edge.
        if ((!text && installed[column].isTyped) || (contents[column] < 0 && !(text && column == last)))
            continue;
        const int texts = std::max(0, contents[column]);
        const int whole = std::max(headingWidth(column), texts);
        empty[column] = std::max(0, fitted[column] - whole);
        if (silent[column] > 0)
            continue;
        const int named = std::min(fitted[column], whole);
        if (!text) {
            headed[column] = std::max(0, named - std::max(texts, headingLetters(column)));
            continue;
        }
        // A few letters past the indent of the column's deepest row among the first: an indented name
        // cut to its indent shows a bare ellipsis.
        int indented = 0;
        for (int row = 0; row < std::min(int(rows.size()), fitFirstRows); ++row)
            indented = std::max(indented, indent(row, column));
        const int letters = fewLetters + indented;
        const int least = textsGiveWay ? std::min(headingWidth(column), named)
                                       : std::min(std::max(headingWidth(column), letters), named);
        names[column] = std::max(0, named - least);
        if (!textsGiveWay)
            headed[column] = std::max(0, least - std::min(letters, least));
    }
    int taken = takeShares(lacking, empty, cuts);
    taken += takeShares(lacking - taken, silent, cuts);
    taken += takeShares(lacking - taken, names, cuts);
    takeShares(lacking - taken, headed, cuts);
    return cuts;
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
    QList<int> cuts = giveWay(-left);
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
            const int given = takeShares(free, silentRoom(), cuts);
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
