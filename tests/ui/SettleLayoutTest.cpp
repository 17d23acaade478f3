// The wait that tests read geometry after: it ends once the window is laid out, including the layout that
// an answer landing in its last round asked for (a figure set by a reply widens its label in the next turn).
#include "AccountingUI/framework/Layout.h"
#include "ui/UiSupport.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SettleLayoutTest, AFigureSetByAnAnswerInTheLastRoundIsLaidOutWhenTheWaitEnds) {
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *figure = new ui::ElidedLabel;
    row->addWidget(figure);
    row->addStretch(1);
    ui_testing::showWindow(&window, {400, 60});
    ASSERT_LT(figure->width(), 20) << "an empty figure takes no room";
    // A timer stands in for the reply: it comes in the wait's first round, outside the posted events.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, figure, [figure] { figure->setText(u"13,110,000.000"_s); });
    answer.start(0);
    ui_testing::settleLayout(&window);
    ASSERT_EQ(figure->text(), u"13,110,000.000"_s) << "the answer landed during the wait";
    EXPECT_EQ(figure->shownText(), figure->text());
    EXPECT_GE(figure->width(), figure->sizeHint().width());
}
