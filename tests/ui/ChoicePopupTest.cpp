#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/Layout.h"
#include "ui/PopupSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

QList<Choice> choices(int count, bool codes = true) {
    QList<Choice> list;
    for (int i = 0; i < count; ++i)
        list.append({QString::number(i), codes ? u"C%1"_s.arg(i) : QString(), u"Name %1"_s.arg(i), {u"7"_s}});
    return list;
}

class ChoicePopupTest : public BothLanguages {};

// A field 130 wide at the reading start of a window of the size, shown.
QLineEdit *fieldIn(QWidget &window, QSize size) {
    auto *row = new QHBoxLayout(&window);
    auto *field = new QLineEdit;
    field->setFixedWidth(130);
    row->addWidget(field);
    row->addStretch(1);
    applyLayoutDirection(&window);
    showWindow(&window, size);
    return field;
}

} // namespace

TEST_P(ChoicePopupTest, OpensUnderTheFieldWithoutTakingItsFocus) {
    QWidget window;
    QLineEdit *field = fieldIn(window, {700, 120});
    field->setFocus();
    settleEvents();
    ChoicePopup popup;
    int clicks = 0;
    popup.onClick = [&] { ++clicks; };
    EXPECT_FALSE(popup.chosen());

    field->setText(u"a"_s);
    popup.show(choices(3), {}, field);
    settleEvents();
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    typeText(field, u"b"_s); // typing goes on in the field
    EXPECT_EQ(field->text(), u"ab"_s);
    const QRect control(field->mapToGlobal(QPoint(0, 0)), field->size());
    const QRect panel = popup.panel()->geometry();
    EXPECT_EQ(panel.width(), 450);
    EXPECT_EQ(panel.height(), 3 * 24 + 4);
    EXPECT_EQ(panel.top(), control.bottom() + 1 + 2);
    if (arabic())
        EXPECT_EQ(panel.right(), control.right());
    else
        EXPECT_EQ(panel.left(), control.left());
    EXPECT_EQ(popup.table()->layoutDirection(), arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_TRUE(popup.table()->item(0, 1)->textAlignment() & (arabic() ? Qt::AlignRight : Qt::AlignLeft));
    saveScreenshot(popup.panel(), u"choice-popup"_s);

    // Keys the field forwards; the ends hold.
    EXPECT_TRUE(popup.handleKey(Qt::Key_Up));
    EXPECT_EQ(popup.chosen()->id, u"0"_s);
    popup.move(+1);
    popup.move(+1);
    popup.move(+1);
    EXPECT_EQ(popup.chosen()->id, u"2"_s);
    EXPECT_FALSE(popup.handleKey(Qt::Key_Return));

    // New texts for the same candidates keep the row; other candidates are a late answer.
    QList<Choice> renamed = choices(3);
    renamed[2].more = {u"12"_s};
    popup.update(renamed);
    EXPECT_EQ(popup.chosen()->more, QStringList{u"12"_s});
    popup.update(choices(2));
    EXPECT_EQ(popup.items().size(), 3);

    const QRect first = popup.table()->visualRect(popup.table()->model()->index(1, 1));
    QTest::mouseClick(popup.table()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popup.chosen()->id, u"1"_s);
    QTest::mouseClick(popup.table()->viewport(), Qt::LeftButton, {}, QPoint(first.center().x(), 3 * 24 + 2));
    EXPECT_EQ(clicks, 1); // below the rows

    EXPECT_TRUE(popup.handleKey(Qt::Key_Escape));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.chosen()); // a row left selected in a hidden list is no choice
    EXPECT_FALSE(popup.handleKey(Qt::Key_Down));
}

// A list under an empty field (Down on it) is only looked through: a commit takes a row the user chose
// by Return or Tab (take) or a click, never the one merely selected; a list for typed text offers its
// selected row at once.
TEST(ChoicePopupTest, AListUnderAnEmptyFieldGivesOnlyARowTheUserTakes) {
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *field = new QLineEdit;
    row->addWidget(field);
    showWindow(&window, {500, 120});
    field->setFocus();
    settleEvents();
    ChoicePopup popup;
    int clicks = 0;
    popup.onClick = [&] { ++clicks; };

    popup.show(choices(3), {}, field);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(selectedChoice(popup)->id, u"0"_s);
    EXPECT_FALSE(popup.chosen()) << "selected is not chosen";
    popup.move(+1);
    EXPECT_EQ(selectedChoice(popup)->id, u"1"_s);
    EXPECT_FALSE(popup.chosen()) << "moving through the list chooses nothing";
    popup.take();
    ASSERT_TRUE(popup.chosen());
    EXPECT_EQ(popup.chosen()->id, u"1"_s);

    popup.show(choices(3), {}, field); // shown again: nothing taken yet
    EXPECT_FALSE(popup.chosen());
    const QRect third = popup.table()->visualRect(popup.table()->model()->index(2, 1));
    QTest::mouseClick(popup.table()->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(popup.chosen()) << "a click chooses";
    EXPECT_EQ(popup.chosen()->id, u"2"_s);
    popup.hide();
    popup.take();
    EXPECT_FALSE(popup.chosen()) << "a hidden list takes nothing";

    field->setText(u"C"_s);
    popup.show(choices(3), {}, field);
    ASSERT_TRUE(popup.chosen()) << "a list for typed text offers its first row";
    EXPECT_EQ(popup.chosen()->id, u"0"_s);
    field->setText(u"  "_s);
    popup.show(choices(3), {}, field);
    EXPECT_FALSE(popup.chosen()) << "blanks are no typed text";
}

// A name longer than the usual panel widens it up to the window it opens over, where it reads whole; in a
// narrower window it ends in an ellipsis within the window's width.
TEST_P(ChoicePopupTest, ALongNameWidensThePanelUpToItsWindow) {
    const QString longName =
        u"15/03/2026   12,500.000   "_s +
        (arabic() ? u"شركة الخليج العربي المتحدة للتجارة والمقاولات العامة والاستيراد والتصدير المحدودة"_s
                  : u"Arabian Gulf United Trading, General Contracting, Import & Export Company Limited"_s);
    // A window with room for the name, and one without.
    struct Case {
        int wide;
        bool nameWhole;
    };
    for (const Case c : {Case{1200, true}, Case{500, false}}) {
        const int wide = c.wide;
        SCOPED_TRACE(wide);
        QWidget window;
        QLineEdit *field = fieldIn(window, {wide, 120});
        ChoicePopup popup;
        popup.show({{u"c1"_s, u"1001"_s, longName, {}}, {u"c2"_s, u"1002"_s, u"Short"_s, {}}}, {}, field);
        ASSERT_TRUE(popup.isVisible());
        settleLayout(popup.panel());
        const int most = std::max(450, std::min(wide, window.screen()->availableGeometry().width()));
        const int panel = popup.panel()->width();
        EXPECT_LE(panel, most);
        QTableWidget *table = popup.table();
        const int room = table->columnWidth(1);
        const int text = table->fontMetrics().horizontalAdvance(longName);
        // Where the window has room the name reads whole; where it has not, the panel took all there was.
        EXPECT_EQ(room >= text, c.nameWhole) << room << " for " << text;
        if (!c.nameWhole) {
            EXPECT_EQ(panel, most);
        }
        EXPECT_LE(table->columnViewportPosition(1) + room, table->viewport()->width() + 1);
        saveScreenshot(popup.panel(), u"choice-long-name-%1"_s.arg(wide));
    }
}

TEST(ChoicePopupTest, SizeColumnsAndPlaceFollowTheCandidates) {
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *field = new QLineEdit;
    row->addWidget(field);
    showWindow(&window, {300, 60});
    ChoicePopup popup;
    popup.show(choices(25, false), {}, field);
    EXPECT_EQ(popup.panel()->height(), 10 * 24 + 4);
    EXPECT_TRUE(popup.table()->isColumnHidden(0));
    EXPECT_EQ(popup.panel()->width(), 450);
    settleEvents();
    EXPECT_EQ(popup.table()->columnWidth(1), popup.table()->viewport()->width()) << "beside the scroll bar";
    EXPECT_FALSE(popup.table()->horizontalHeader()->isVisible());

    popup.show(choices(3), {u"Unit"_s, u"Price"_s}, field);
    EXPECT_FALSE(popup.table()->isColumnHidden(0));
    EXPECT_EQ(popup.table()->columnCount(), 4);
    EXPECT_EQ(popup.table()->horizontalHeaderItem(3)->text(), u"Price"_s);
    EXPECT_EQ(popup.table()->item(0, 3)->text(), QString()); // past the candidate's texts
    // The codes take what they need, at most 120; the names the rest, up to the panel's edge.
    const int code = popup.table()->columnWidth(0);
    EXPECT_LT(code, 120);
    EXPECT_GE(code, popup.table()->fontMetrics().horizontalAdvance(u"C2"_s));
    EXPECT_EQ(popup.panel()->width(), std::max(450, code + 300 + 72 + 72 + 84));
    EXPECT_EQ(popup.panel()->height(), 3 * 24 + 32);
    settleEvents();
    EXPECT_EQ(code + popup.table()->columnWidth(1) + 72 + 72, popup.table()->viewport()->width());
    const QRect visible = window.screen()->availableGeometry();
    EXPECT_LE(popup.panel()->geometry().right(), visible.right());
    EXPECT_GE(popup.panel()->geometry().left(), visible.left());

    // No candidates, or a control in no window, close it and keep the candidates.
    popup.show({}, {}, field);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.items().size(), 3);
    QLineEdit loose;
    popup.show(choices(2), {}, &loose);
    EXPECT_FALSE(popup.isVisible());
}

UI_BOTH_LANGUAGES(ChoicePopupTest);

// The page wheeled under a field showing its list, or its window moved: the list stays under the field,
// and goes once the field is scrolled out of sight.
TEST_P(ChoicePopupTest, TheListFollowsItsFieldAsThePageScrollsAndGoesOnceTheFieldIsOutOfSight) {
    QWidget window;
    auto *outer = new QVBoxLayout(&window);
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *rows = new QVBoxLayout(page);
    rows->addSpacing(150);
    auto *field = new QLineEdit;
    field->setFixedWidth(130);
    rows->addWidget(field);
    rows->addSpacing(1200);
    area->setWidget(page);
    outer->addWidget(area);
    applyLayoutDirection(&window);
    showWindow(&window, {700, 400});
    field->setFocus();
    field->setText(u"a"_s);
    ChoicePopup popup;
    popup.show(choices(3), {}, field);
    settleEvents();
    ASSERT_TRUE(popup.isVisible());
    const auto underTheField = [&] {
        return popup.panel()->geometry().top() == field->mapToGlobal(QPoint(0, field->height())).y() + 2;
    };
    ASSERT_TRUE(underTheField());

    const auto wheel = [&](int steps) {
        const QPoint at = area->viewport()->rect().center();
        QWheelEvent event(at, area->viewport()->mapToGlobal(at), {}, {0, -120 * steps}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &event);
    };
    wheel(1);
    ASSERT_GT(area->verticalScrollBar()->value(), 0) << "the page scrolled";
    testing_support::spinUntil(underTheField, 1000);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(underTheField()) << "the list moved with its field";

    window.move(window.pos() + QPoint(40, 30));
    testing_support::spinUntil(underTheField, 1000);
    EXPECT_TRUE(underTheField()) << "and with its window";
    saveScreenshot(&window, u"choice-popup-scrolled"_s);

    wheel(10);
    testing_support::spinUntil([&] { return !popup.isVisible(); }, 1000);
    EXPECT_FALSE(popup.isVisible()) << "the field out of sight";
    EXPECT_EQ(QApplication::focusWidget(), field);
}
