// The rows a grid's columns are measured by: a bounded sample of the first rows and the longest texts
// further down (a long grid's searched in parts on the grids' own pool while the window's thread waits),
// an appended page by its own rows; and the row a record went to, searched on that pool too.
#include "AccountingUI/framework/Grid.h"

#include "AccountingUI/framework/GridSearch.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QTableView>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace ui {

namespace {

// Rows a part of a long grid's scan for its longest texts takes at least.
constexpr int rowsPerScanPart = 6000;

// Threads for those parts: up to seven besides the one that waits for them, fewer on a smaller machine. The
// cores counted are those the program may run on (Qt reads the process's affinity): on two of them, more
// threads than one would only take turns with the window's.
QThreadPool *scanPool() {
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 0, 7));
        return made;
    }();
    return pool;
}

// Starts `task` on the grids' pool, kept off the core the caller runs on while it lasts. A pool thread
// woken while the program's other cores are taken by other programs lands on the caller's core and takes
// it from the window's work for the whole of its bands (a moved record searched on two cores, the second
// busy: 1.39 times the short report's showing, 1.13-1.16 kept off). Kept off, it shares another core,
// and the caller searches the bands it has not come to.
template <class Task> void startBeside(Task task) {
#if defined(__linux__)
    const int caller = sched_getcpu();
    scanPool()->start([task = std::move(task), caller] {
        cpu_set_t allowed;
        bool away = false;
        if (caller >= 0 && sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1 &&
            CPU_ISSET(caller, &allowed)) {
            cpu_set_t others = allowed;
            CPU_CLR(caller, &others);
            away = sched_setaffinity(0, sizeof others, &others) == 0;
        }
        task();
        if (away)
            sched_setaffinity(0, sizeof allowed, &allowed);
    });
#else
    scanPool()->start(std::move(task));
#endif
}

} // namespace

QList<int> Grid::widest(const QList<Fit> &fits, Sample sample, const QList<int> &given) const {
    struct Measured {
        Fit fit;
        int widest;
    };
    // Texts repeat down a column and across columns (a description on many lines, the same quantity under
    // many materials): each is measured once, in regular and in strong type.
    QHash<QString, int> advances[2];
    std::vector<Measured> measured;
    QList<int> found(fits.size(), -1);
    for (const Fit &fit : fits)
        if (fit.column >= 0 && fit.column < installed.size() && !tableView->isColumnHidden(fit.column)) {
            // The texts alone (the heading is the caller's); the rows further down widen a column past
            // what the first gave it.
            const int least = sample == Sample::further && fit.column < contents.size()
                                  ? std::max(0, contents[fit.column])
                                  : 0;
            measured.push_back({fit, least});
        }
    if (measured.empty())
        return found;
    QFont strongFont = tableView->font();
    strongFont.setWeight(QFont::DemiBold);
    const QFontMetrics regular(tableView->font()), strong(strongFont);
    const auto measure = [&](Measured &m, int r) {
        if (r < 0 || r >= rows.size())
            return;
        const QString text = shownText(r, m.fit.column);
        if (text.isEmpty())
            return;
        const bool strongRow = isStrong(r);
        auto known = advances[strongRow].constFind(text);
        if (known == advances[strongRow].cend())
            known = advances[strongRow].insert(text, (strongRow ? strong : regular).horizontalAdvance(text));
        m.widest = std::max(m.widest, *known + indent(r, m.fit.column) + textRoom() + 2);
    };
    switch (sample) {
    case Sample::firstRows:
        for (Measured &m : measured)
            for (int r = 0; r < std::min(int(rows.size()), fitFirstRows); ++r)
                measure(m, r);
        break;
    case Sample::given:
        for (Measured &m : measured)
            for (const int r : given)
                measure(m, r);
        break;
    case Sample::further: {
        // The longest texts past the first rows, for the columns short of their cap; the first rows stand
        // for a column whose texts all show at one length.
        QList<int> columns;
        for (const Measured &m : measured)
            columns.append(m.widest < m.fit.most && !installed[m.fit.column].isUniform ? m.fit.column : -1);
        const QList<QList<int>> longest = longestRows(columns, regular.averageCharWidth());
        for (std::size_t i = 0; i < measured.size(); ++i)
            for (const int r : longest[qsizetype(i)])
                measure(measured[i], r);
        break;
    }
    }
    for (qsizetype i = 0, m = 0; i < fits.size() && m < qsizetype(measured.size()); ++i)
        if (measured[std::size_t(m)].fit.column == fits[i].column)
            found[i] = measured[std::size_t(m++)].widest;
    return found;
}

int Grid::headingWidth(int column) const {
    // Measuring a heading lays its text out: a sheet of a hundred materials measures them once.
    if (headings.size() != installed.size())
        headings = QList<int>(installed.size(), -1);
    if (headings[column] < 0)
        headings[column] = tableView->horizontalHeader()->sectionSizeHint(column);
    return headings[column];
}

QList<int> Grid::fitSample(int column, int charWidth) const {
    // Measuring a text costs far more than its length: the rows first shown and the longest texts stand
    // for the column, whatever the number of rows. A text cut short still shows whole in its tooltip.
    const int first = std::min(int(rows.size()), fitFirstRows);
    QList<int> sample;
    sample.reserve(first + fitLongestRows);
    for (int r = 0; r < first; ++r)
        sample.append(r);
    if (column < 0 || column >= installed.size() || !installed[column].isUniform)
        sample.append(longestRows({column}, charWidth).front());
    return sample;
}

QList<int> Grid::pageSample(int from) const {
    const int count = int(rows.size());
    const int firstEnd = std::min(count, from + fitFirstRows);
    QList<int> sample;
    for (int r = from; r < firstEnd; ++r)
        sample.append(r);
    if (firstEnd < count) {
        QList<int> columns;
        for (const Fit &fit : shownFits())
            if (!installed[fit.column].isUniform)
                columns.append(fit.column);
        const QFontMetrics regular(tableView->font());
        for (const QList<int> &longest : longestRows(columns, regular.averageCharWidth(), from))
            sample += longest;
    }
    return sample;
}

QList<QList<int>> Grid::longestRows(const QList<int> &columns, int charWidth, int from) const {
    const int count = int(rows.size());
    const int first = std::min(count, from + fitFirstRows);
    // The longest of the other rows by characters and indent, kept per column in a heap whose top is
    // the shortest.
    using Ranked = std::pair<qsizetype, int>;
    struct Scan {
        int column;
        bool indents; // the column's texts are indented by the row's level
        std::vector<Ranked> longest;
    };
    std::vector<Scan> scans;
    for (const int column : columns) {
        if (column < 0 || column >= installed.size())
            continue;
        bool indents = column == 0;
        if (column > 0 && installed[column].kind == Kind::text) {
            indents = true;
            for (int i = 0; i < column; ++i)
                indents = indents && installed[i].kind != Kind::text;
        }
        scans.push_back({column, indents, {}});
        scans.back().longest.reserve(fitLongestRows);
    }
    const auto longer = [](const Ranked &a, const Ranked &b) { return a.first > b.first; };
    const Row *data = rows.constData();
    const auto scanRows = [&](std::vector<Scan> &into, int from, int to) {
        constexpr int ahead = 16;
        for (int r = from; r < to; ++r) {
            // Each row's cells lie apart in memory: ask for the coming rows' ahead of their turn.
            if (r + ahead < to) {
                if (const QString *coming = data[r + ahead].cells.constData())
                    for (const Scan &scan : into)
                        __builtin_prefetch(coming + scan.column);
            }
            const QStringList &cells = data[r].cells;
            const bool served = cells.isEmpty() && lengthSource;
            for (Scan &scan : into) {
                if (!served && scan.column >= cells.size())
                    continue;
                const qsizetype size = served ? lengthSource(r, scan.column) : cells[scan.column].size();
                if (size == 0)
                    continue;
                const int level = !scan.indents ? 0 : served && levelSource ? levelSource(r) : data[r].level;
                const qsizetype length = size * charWidth + indentStep * level;
                std::vector<Ranked> &longest = scan.longest;
                if (longest.size() < size_t(fitLongestRows)) {
                    longest.emplace_back(length, r);
                    std::push_heap(longest.begin(), longest.end(), longer);
                } else if (length > longest.front().first) {
                    std::pop_heap(longest.begin(), longest.end(), longer);
                    longest.back() = {length, r};
                    std::push_heap(longest.begin(), longest.end(), longer);
                }
            }
        }
    };
    // The scan waits on memory, row after row: a long grid is scanned in parts at once, each part's
    // longest then merged. The parts run on a pool of the grids' own, so no other work queues before them;
    // this thread takes the first part.
    const int threads = scanPool()->maxThreadCount() + 1;
    const int parts = scans.empty() ? 0 : std::clamp((count - first) / rowsPerScanPart, 1, threads);
    if (parts == 1) {
        scanRows(scans, first, count);
    } else if (parts > 1) {
        std::vector<std::vector<Scan>> found(parts, scans);
        const int step = (count - first + parts - 1) / parts;
        std::latch done(parts - 1);
        for (int p = 1; p < parts; ++p)
            scanPool()->start([&, p] {
                scanRows(found[p], first + p * step, std::min(count, first + (p + 1) * step));
                done.count_down();
            });
        scanRows(found[0], first, std::min(count, first + step));
        done.wait();
        for (std::size_t i = 0; i < scans.size(); ++i) {
            std::vector<Ranked> &longest = scans[i].longest;
            for (const std::vector<Scan> &part : found)
                longest.insert(longest.end(), part[i].longest.begin(), part[i].longest.end());
            if (longest.size() > size_t(fitLongestRows)) {
                std::nth_element(longest.begin(), longest.begin() + fitLongestRows, longest.end(),
                                 [](const Ranked &a, const Ranked &b) {
                                     return a.first != b.first ? a.first > b.first : a.second < b.second;
                                 });
                longest.resize(fitLongestRows);
            }
        }
    }
    QList<QList<int>> samples;
    samples.reserve(columns.size());
    auto scan = scans.begin();
    for (const int column : columns) {
        QList<int> longest;
        if (scan != scans.end() && scan->column == column) {
            longest.reserve(qsizetype(scan->longest.size()));
            for (const Ranked &ranked : scan->longest)
                longest.append(ranked.second);
            ++scan;
        }
        samples.append(std::move(longest));
    }
    return samples;
}

namespace {

// Steps around the row a record stood at that are looked through at once in a long grid: rows that came
// or went around it moved it by few rows.
constexpr int stepsAround = 256;

// Bands a search past them is cut into at most.
constexpr int mostBands = 32;

} // namespace

// Past the rows around it the search waits on memory, as the scan for the longest texts does: the farther
// rows are searched in bands of distance on the grids' pool, each band as many rows as the next (past one
// end of the rows a distance holds one row, not two). The nearest band that holds the record answers, as
// the search outwards would; a band farther than one that answered stops. The pool's threads take the
// bands in order, nearest first, and so does the caller once it asks for the answer: a band nobody has
// taken by then never waits for a thread.
struct RowSearch::Bands {
    Bands(RecordKeys keys, const QString &record, int near, int count, int from, std::vector<int> ends)
        : keys(std::move(keys)), record(record), near(near), count(count), from(from), ends(std::move(ends)),
          found(this->ends.size(), -1), answered(int(this->ends.size())),
          done(std::ptrdiff_t(this->ends.size())) {}

    // Takes the next band and searches it (not when a nearer band answered); false when none is left.
    bool searchNext() {
        const int band = next.fetch_add(1);
        if (band >= int(ends.size()))
            return false;
        if (answered.load(std::memory_order_relaxed) > band) {
            const int row = keys.outwards(record, near, count, band == 0 ? from : ends[size_t(band - 1)],
                                          ends[size_t(band)], &answered, band);
            if (row >= 0) {
                found[size_t(band)] = row;
                for (int seen = answered.load();
                     band < seen && !answered.compare_exchange_weak(seen, band);) {
                }
            }
        }
        done.count_down();
        return true;
    }

    const RecordKeys keys;
    const QString record;
    const int near, count, from;
    const std::vector<int> ends; // each band's farthest step, excluded
    std::vector<int> found;      // each band's row, or -1
    std::atomic<int> next{0};
    std::atomic<int> answered; // the nearest band that found the record; all of them while none has
    std::latch done;
};

RowSearch::RowSearch(RecordKeys keys, const QString &record, int near, int count) {
    if (!keys || record.isEmpty() || count <= 0)
        return;
    near = std::clamp(near, 0, count - 1);
    const int farthest = std::max(near, count - 1 - near) + 1;
    // A grid of a few thousand rows is looked through at once.
    const int around = farthest <= rowsPerScanPart / 2 ? farthest : stepsAround;
    found = keys.outwards(record, near, count, 0, around);
    if (found >= 0 || around == farthest)
        return;
    const int before = near, after = count - 1 - near;
    const auto within = [&](int steps) {
        return qint64(std::min(steps, after + 1)) + std::min(steps - 1, before);
    };
    const qint64 passed = within(around), left = qint64(count) - passed;
    const int threads = scanPool()->maxThreadCount();
    // Bands of a part's rows, however few the threads: a thread held up in one (its core taken by another
    // program) leaves the others to whoever comes, the caller too, which then waits for that band alone.
    const int made = int(std::clamp<qint64>(left / rowsPerScanPart, 1, mostBands));
    std::vector<int> ends(static_cast<size_t>(made));
    // Each end is the fewest steps that hold the band's share, found by halving (the rows within a distance
    // only grow with it): stepping there one by one cost the caller a pass over every distance.
    for (int band = 0, steps = around; band < made; ++band) {
        const qint64 wanted = passed + left * (band + 1) / made;
        for (int last = farthest; steps < last;) {
            const int middle = steps + (last - steps) / 2;
            if (within(middle) < wanted)
                steps = middle + 1;
            else
                last = middle;
        }
        ends[size_t(band)] = steps;
    }
    bands = std::make_shared<Bands>(std::move(keys), record, near, count, around, std::move(ends));
    // A thread that comes once every band is taken finds none; it holds the bands until it has looked.
    for (int thread = 0; thread < std::min(threads, made); ++thread)
        startBeside([taken = bands] {
            while (taken->searchNext()) {
            }
        });
}

RowSearch::~RowSearch() {
    if (!bands)
        return;
    // Dropped unanswered: every band stops, and none reads the rows after this.
    bands->answered.store(-1);
    row();
}

int RowSearch::row() {
    if (!bands)
        return found;
    while (bands->searchNext()) {
    }
    bands->done.wait();
    found = -1;
    for (const int row : bands->found)
        if (row >= 0) {
            found = row;
            break;
        }
    bands.reset();
    return found;
}

std::optional<QString> Grid::recordAt(int row) const {
    const QStringView key = row >= 0 && row < rows.size() && recordKey ? recordKey(row) : QStringView();
    return key.isEmpty() ? std::nullopt : std::optional(key.toString());
}

int Grid::rowOf(const QString &record, int near) const {
    return RowSearch(recordKey, record, near, int(rows.size())).row();
}

} // namespace ui
