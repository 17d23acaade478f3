// A long grid's rows taken anew keep the record the user chose selected wherever it went, the nearest row
// that holds it when more than one does, and none once it is gone; so does a copy that takes the grid's
// spot.
#include "AccountingUI/framework/Grid.h"
#include "ui/UiSupport.h"

#include <QTest>
#include <QVBoxLayout>

#include <vector>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowCount = 40000;
constexpr int chosenRow = 10000;

// Keys of one length, so that each row is compared to its last letters.
QString keyOf(int number) {
    return u"acct-%1"_s.arg(number, 5, 10, QChar(u'0'));
}

QList<Grid::Row> rowsOf(const QStringList &keys) {
    QList<Grid::Row> rows;
    rows.reserve(keys.size());
    for (const QString &key : keys)
        rows.append({{key, u"Account"_s, u"1,250.500"_s}, false, 0, {}});
    return rows;
}

// A grid in a shown window whose rows stand for the records of `keys`.
struct Shown {
    QWidget window;
    Grid grid;
    QStringList keys;
    Shown()
        : grid({{u"Code"_s, {}, Grid::Kind::code, 140, true},
                {u"Name"_s, {}, Grid::Kind::text, 200, true},
                {u"Balance"_s, {}, Grid::Kind::amount, 130, true}},
               &window) {
        (new QVBoxLayout(&window))->addWidget(grid.scroll());
        // Read on the grids' pool too: the keys stay as they are until the rows change.
        grid.recordKey = [this](int row) {
            return row < keys.size() ? QStringView(keys[row]) : QStringView();
        };
        showWindow(&window, {620, 300});
    }
    void take(QStringList given) {
        keys = std::move(given);
        grid.rows = rowsOf(keys);
        grid.reload();
    }
    bool inView(int row) const {
        QTableView *table = grid.table();
        return table->viewport()->rect().intersects(table->visualRect(table->model()->index(row, 0)));
    }
};

class GridRecordTest : public BothLanguages {};
UI_BOTH_LANGUAGES(GridRecordTest);

} // namespace

TEST_P(GridRecordTest, ARecordThatMovedFarIsSelectedWhereItWentTheNearestWinning) {
    QStringList first;
    for (int row = 0; row < rowCount; ++row)
        first.append(keyOf(row));
    const QString chosen = keyOf(chosenRow);
    const struct {
        const char *name;
        std::vector<int> at; // the rows that hold the record now
        int expected;
        int everyRowFrom = rowCount; // and every row from this one on
    } cases[] = {
        {"a few rows down", {chosenRow + 100}, chosenRow + 100},
        {"far down", {35000}, 35000},
        {"far up", {500}, 500},
        {"nearer up than down", {2000, 30000}, 2000},
        {"the nearer of two past the first row", {39000, 25000}, 25000},
        {"as near down as up", {1000, 19000}, 19000},
        // Every band past it finds one at once: the band that is nearest answers whenever it finds it.
        {"nearer up than a run of them down", {1000}, 1000, chosenRow + 9001},
        {"gone", {}, -1},
    };
    for (const auto &c : cases)
        for (const bool copied : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (copied ? ", in a copy" : ""));
            Shown s;
            s.take(first);
            s.grid.reveal(chosenRow);
            QTableView *table = s.grid.table();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(chosenRow, 1)).center());
            ASSERT_EQ(s.grid.selectedRow(), chosenRow);
            // The other rows are other records, of the record's length.
            QStringList again;
            for (int row = 0; row < rowCount; ++row)
                again.append(keyOf(50000 + row));
            for (const int row : c.at)
                again[row] = chosen;
            for (int row = c.everyRowFrom; row < rowCount; ++row)
                again[row] = chosen;
            if (!copied) {
                s.take(again);
                EXPECT_EQ(s.grid.selectedRow(), c.expected);
                if (c.expected >= 0) {
                    EXPECT_TRUE(s.inView(c.expected)) << "brought into view";
                }
                if (c.at.size() == 2 && c.expected == 2000)
                    saveScreenshot(&s.window, u"grid-record-moved-far"_s);
                continue;
            }
            Shown copy;
            copy.grid.takeSpot(s.grid.spot());
            copy.take(again);
            settleLayout(&copy.window);
            if (c.expected >= 0) {
                EXPECT_EQ(copy.grid.selectedRow(), c.expected);
                EXPECT_TRUE(copy.inView(c.expected)) << "brought into view";
            } else {
                // No other record stands for the one gone.
                EXPECT_EQ(copy.grid.selectedRow(), -1);
            }
        }
}
