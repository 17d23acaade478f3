// The fitting grid: its views side by side while the widest arrangement fits, one under another in a room
// too narrow for it, laid out again as the room changes, and a field never squeezed below its least width
// but in the narrowest arrangement.
#include "AccountingUI/framework/FittingGrid.h"
#include "ui/UiSupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

struct TwoHalves {
    QScrollArea area;
    QWidget *holder = new QWidget;
    FittingGrid *fitting = new FittingGrid(holder);
    QLabel *firstLabel = new QLabel(u"First"_s);
    QLabel *secondLabel = new QLabel(u"Second"_s);
    QLineEdit *first = new QLineEdit;
    QLineEdit *second = new QLineEdit;

    TwoHalves() {
        QGridLayout *beside = fitting->addArrangement();
        QGridLayout *under = fitting->addArrangement();
        for (QGridLayout *grid : {beside, under}) {
            grid->setHorizontalSpacing(10);
            grid->setVerticalSpacing(9);
        }
        for (QLineEdit *field : {first, second})
            field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        fitting->put(beside, firstLabel, 0, 0);
        fitting->putField(beside, first, 0, 1);
        fitting->put(beside, secondLabel, 0, 2);
        fitting->putField(beside, second, 0, 3);
        fitting->put(under, firstLabel, 0, 0);
        fitting->putField(under, first, 0, 1);
        fitting->put(under, secondLabel, 1, 0);
        fitting->putField(under, second, 1, 1);
        area.setWidgetResizable(true);
        area.setWidget(holder);
    }

    // The arrangement in use once the area is that wide and has laid itself out: 0 with the fields side by
    // side, 1 with one under the other.
    int at(int width) {
        showWindow(&area, {width, 400});
        settleLayout(&area);
        return first->y() == second->y() ? 0 : 1;
    }
};

} // namespace

TEST(FittingGridTest, TheViewsStandSideBySideWhileTheyFitAndOneUnderAnotherWhenNot) {
    TwoHalves grid;
    EXPECT_EQ(grid.at(600), 0);
    EXPECT_EQ(grid.first->y(), grid.second->y());
    EXPECT_FALSE(grid.first->geometry().intersects(grid.second->geometry()));
    // Too narrow for two fields of 80: one under the other, the area not scrolled sideways.
    EXPECT_EQ(grid.at(200), 1);
    EXPECT_GT(grid.second->y(), grid.first->y());
    EXPECT_EQ(grid.first->x(), grid.second->x());
    EXPECT_LE(grid.holder->width(), grid.area.viewport()->width());
    EXPECT_GE(grid.holder->height(), grid.second->geometry().bottom());
    // Wide again, side by side again.
    EXPECT_EQ(grid.at(600), 0);
    EXPECT_EQ(grid.first->y(), grid.second->y());
    EXPECT_GE(grid.first->width(), 80);
}
