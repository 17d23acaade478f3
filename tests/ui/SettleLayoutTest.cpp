// The wait that tests read geometry after: it ends once the window is laid out, including the layout that
// an answer landing in its last round asked for (a figure set by a reply widens its label in the next turn),
// also when the answer hands its text on through queued calls before it is set.
#include "AccountingUI/framework/Layout.h"
#include "ui/UiSupport.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets the text after `hops` more queued calls.
void handOn(ui::ElidedLabel *figure, const QString &text, int hops) {
    if (hops == 0) {
        figure->setText(text);
        return;
    }
    QMetaObject::invokeMethod(
        figure, [figure, text, hops] { handOn(figure, text, hops - 1); }, Qt::QueuedConnection);
}

} // namespace

TEST(SettleLayoutTest, AFigureSetByAnAnswerInTheLastRoundIsLaidOutWhenTheWaitEnds) {
    for (const int hops : {0, 1, 3}) {
        SCOPED_TRACE("queued calls before the text is set: " + std::to_string(hops));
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
        QObject::connect(&answer, &QTimer::timeout, figure,
                         [figure, hops] { handOn(figure, u"13,110,000.000"_s, hops); });
        answer.start(0);
        ui_testing::settleLayout(&window);
        ASSERT_EQ(figure->text(), u"13,110,000.000"_s) << "the answer landed during the wait";
        EXPECT_EQ(figure->shownText(), figure->text());
        EXPECT_GE(figure->width(), figure->sizeHint().width());
    }
}
