// The flowing row on a page in a tab's view: its lines as high as they are at the width it has, and a page
// whose least height fits its view fits it, a table under the row giving way as it does under a plain row.
#include "AccountingUI/framework/FlowRow.h"
#include "ui/UiSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// A filter bar of three captioned fields over a table of least height 120 (a table prefers 192), in a view.
struct Page {
    QScrollArea area;
    QWidget *content = new QWidget;
    QList<QLineEdit *> fields;
    QWidget *row = nullptr;
    QTableWidget *table = new QTableWidget(20, 3);

    Page() {
        QList<QWidget *> views;
        for (int i = 0; i < 3; ++i) {
            views.append(new QLabel(u"Caption %1"_s.arg(i + 1)));
            fields.append(new QLineEdit);
            fields.last()->setMinimumWidth(120);
            views.append(fields.last());
        }
        row = ui::flowRow(views);
        auto *column = new QVBoxLayout(content);
        column->addWidget(row);
        column->addWidget(table, 1);
        table->setMinimumHeight(120);
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        area.setWidget(content);
    }
    // The lines the row's fields stand on.
    int lines() const {
        QList<int> tops;
        for (const QLineEdit *field : fields)
            if (!tops.contains(field->y()))
                tops.append(field->y());
        return int(tops.size());
    }
};

} // namespace

class FlowRowTest : public BothLanguages {};

// Each view is lower than the page's preferred height and higher than its least: the page fits, its table
// between its least and preferred heights, and the row's fields whole above it.
TEST_P(FlowRowTest, APageWhoseLeastHeightFitsItsViewFitsIt) {
    struct Case {
        const char *name;
        QSize view;
        int lines;
    };
    const Case cases[] = {
        {"the row on one line", {900, 200}, 1},
        {"the row on two lines", {420, 230}, 2},
        {"the row on three lines", {250, 270}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        showWindow(&p.area, c.view);
        settleLayout(&p.area);
        EXPECT_EQ(p.lines(), c.lines);
        EXPECT_EQ(p.area.verticalScrollBar()->maximum(), 0) << "the page " << p.content->height() << " high";
        EXPECT_LT(p.table->height(), p.table->sizeHint().height()) << "the table gives way";
        EXPECT_GE(p.table->height(), 120);
        EXPECT_LE(p.content->width(), p.area.viewport()->width()) << "nothing wider than the view";
        for (const QLineEdit *field : p.fields) {
            EXPECT_GE(field->height(), field->sizeHint().height());
            EXPECT_LE(field->mapTo(p.content, QPoint(0, field->height())).y(), p.table->y())
                << "a field over the table";
        }
    }
}

// Lower than its least, the page scrolls, the table at its least; given room again it takes it.
TEST_P(FlowRowTest, APageLowerThanItsLeastScrollsAndTakesTheRoomItIsGivenAgain) {
    Page p;
    showWindow(&p.area, {460, 150});
    settleLayout(&p.area);
    ASSERT_EQ(p.lines(), 2);
    EXPECT_GT(p.area.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(p.table->height(), 120);
    // Wide and high again: one line, the page fitting its view, the table at its preferred height or more.
    p.area.resize(900, 400);
    settleLayout(&p.area);
    EXPECT_EQ(p.lines(), 1);
    EXPECT_EQ(p.area.verticalScrollBar()->maximum(), 0);
    EXPECT_GE(p.table->height(), p.table->sizeHint().height());
    EXPECT_EQ(p.content->height(), p.area.viewport()->height());
    saveScreenshot(&p.area, u"flow-row-page"_s);
}

UI_BOTH_LANGUAGES(FlowRowTest);
