// A screen's message line in a view smaller than its screen: what it says, however it is set, comes into view
// up, down and sideways, stays there while its place moves after it spoke, the view starting on a whole row
// of fields, and the user's own moves are left alone.
#include "AccountingUI/framework/MessageLine.h"
#include "ui/UiSupport.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// A card in a tab's view: a page of fields, under it a row of its own holding the line and a label beside
// it, as a card's bottom row does; the view shows about half of it.
struct Stage {
    QWidget window;
    QScrollArea *area = new QScrollArea(&window);
    QWidget *content = new QWidget;
    QFormLayout *page = new QFormLayout;
    QWidget *bottom = new QWidget;
    ui::MessageLine *line;

    explicit Stage(ui::MessageLine *made = nullptr) : line(made ? made : new ui::MessageLine) {
        auto *frame = new QVBoxLayout(&window);
        frame->setContentsMargins(0, 0, 0, 0);
        frame->addWidget(area);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        auto *column = new QVBoxLayout(content);
        column->addLayout(page);
        for (int row = 0; row < 12; ++row)
            addRow();
        auto *bottomRow = new QHBoxLayout(bottom);
        bottomRow->setContentsMargins(0, 0, 0, 0);
        bottomRow->addWidget(line, 1);
        bottomRow->addWidget(new QLabel(u"1 / 4"_s));
        line->setWordWrap(true);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(bottom);
        column->addStretch(1);
        area->setWidget(content);
        showWindow(&window, {520, 300});
    }
    QLineEdit *addRow() {
        auto *field = new QLineEdit;
        page->addRow(u"Field %1"_s.arg(page->rowCount() + 1), field);
        return field;
    }
    QScrollBar *bar() const { return area->verticalScrollBar(); }
    QScrollBar *across() const { return area->horizontalScrollBar(); }
    // The content wider than the view: a sideways bar shows.
    void widen() { page->itemAt(0, QFormLayout::FieldRole)->widget()->setMinimumWidth(900); }
    // Said through a plain label, as the helpers that word an error set it.
    void say(const QString &text) { static_cast<QLabel *>(line)->setText(text); }
    bool seen() const { return textInView(line) && cutAtTheTop(content).isEmpty(); }
};

// A refusal in the interface's language.
QString refusal() {
    return kit::text(u"error.client.dateInvalid");
}

} // namespace

class MessageLineTest : public BothLanguages {};

// Each case leaves the view somewhere, lets the line speak, then moves its place: the text is in view after,
// the view's top on a whole row.
TEST_P(MessageLineTest, WhatTheLineSaysIsInViewAfterItsPlaceMoves) {
    struct Case {
        const char *name;
        std::function<void(Stage &)> before, after;
    };
    const QList<Case> cases = {
        {"said at the top", {}, {}},
        // The line of the card's own row moves with the row only.
        {"a page that grows after it spoke",
         {},
         [](Stage &s) {
             for (int row = 0; row < 3; ++row)
                 s.addRow();
         }},
        // The bar takes its height off the bottom of the view, the line's own place and size unchanged: only
        // the viewport's resize tells the line. The bar is higher than the room kept under the text.
        {"a scroll bar that shows after it spoke",
         [](Stage &s) { s.across()->setStyleSheet(u"QScrollBar:horizontal { height: 48px; }"_s); },
         [](Stage &s) { s.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn); }},
        // Scrolled sideways away from the reading start: the words start off the view.
        {"scrolled sideways",
         [](Stage &s) {
             s.widen();
             settleLayout(&s.window);
             s.across()->setValue(s.across()->maximum());
         },
         {}},
        // Already in view, the view cut through a row: the line said again (a second refusal) starts it on a
        // whole row.
        {"said again in view, the view cut through a row",
         [](Stage &s) {
             s.say(refusal());
             testing_support::spinUntil([&] { return s.seen(); }, 2000);
             settleLayout(&s.window);
             const int whole = s.bar()->value();
             s.say(QString());
             settleLayout(&s.window);
             // A few points up from a whole row the row above shows cut, the line still in view.
             s.bar()->setValue(whole - 5);
             ASSERT_TRUE(wholeInView(s.line));
             ASSERT_FALSE(cutAtTheTop(s.content).isEmpty());
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        if (c.before)
            c.before(s);
        s.say(refusal());
        testing_support::spinUntil([&] { return s.seen(); }, 2000);
        if (c.after) {
            c.after(s);
            testing_support::spinUntil([&] { return s.seen(); }, 2000);
        }
        settleLayout(&s.window);
        EXPECT_TRUE(textInView(s.line)) << s.bar()->value() << " of " << s.bar()->maximum();
        EXPECT_EQ(cutAtTheTop(s.content), QStringList());
        if (c.name == cases.last().name)
            saveScreenshot(&s.window, u"message-line-said-again"_s);
    }
}

// A line that falls silent (a new record, another record shown) keeps the room it took under itself: the
// view stays where it was, on a whole row, rather than falling back through one.
TEST_P(MessageLineTest, ALineFallenSilentLeavesTheViewOnAWholeRow) {
    Stage s;
    s.say(refusal());
    testing_support::spinUntil([&] { return s.seen(); }, 2000);
    settleLayout(&s.window);
    const int value = s.bar()->value();
    ASSERT_EQ(value, s.bar()->maximum()) << "scrolled to its end";
    s.say(QString());
    settleLayout(&s.window);
    EXPECT_EQ(s.bar()->value(), value);
    EXPECT_EQ(cutAtTheTop(s.content), QStringList());
}

// Once the user types, clicks or scrolls, the line's later moves leave the view where the user has it.
TEST_P(MessageLineTest, TheUsersKeyEndsTheFollowing) {
    Stage s;
    s.say(refusal());
    testing_support::spinUntil([&] { return s.seen(); }, 2000);
    settleLayout(&s.window);
    const int value = s.bar()->value();
    ASSERT_GT(value, 0);
    QLineEdit *last = s.addRow();
    settleLayout(&s.window);
    ASSERT_TRUE(textInView(s.line)) << "followed while the user has done nothing";
    last->setFocus();
    QTest::keyClick(last, Qt::Key_A);
    const int typedAt = s.bar()->value();
    for (int row = 0; row < 3; ++row)
        s.addRow();
    settleLayout(&s.window);
    EXPECT_EQ(s.bar()->value(), typedAt) << "the view stays where the user typed";
    EXPECT_FALSE(textInView(s.line));
}

namespace {

// A line that counts what it is handed of the events of one widget outside its card.
class CountingLine : public ui::MessageLine {
public:
    const QObject *stranger = nullptr;
    int seen = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (object == stranger)
            ++seen;
        return MessageLine::eventFilter(object, event);
    }
};

} // namespace

// A line out of view (its tab put aside) that is told something watches nothing meanwhile, not even the
// user's keys and clicks elsewhere, and brings its text into view once it shows, where its page then is,
// following its later moves from then on.
TEST_P(MessageLineTest, ALineOutOfViewWatchesNothingAndFollowsOnceShown) {
    auto *counting = new CountingLine;
    Stage s(counting);
    QLineEdit elsewhere;
    showWindow(&elsewhere, {200, 40});
    counting->stranger = &elsewhere;
    s.area->hide();
    settleLayout(&s.window);
    s.say(refusal());
    for (int row = 0; row < 3; ++row)
        s.addRow();
    elsewhere.resize(260, 40);
    QTest::keyClick(&elsewhere, Qt::Key_A);
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(counting->seen, 0) << "the events of a widget elsewhere";
    s.area->show();
    testing_support::spinUntil([&] { return s.seen(); }, 2000);
    settleLayout(&s.window);
    EXPECT_GT(s.bar()->value(), 0);
    EXPECT_TRUE(textInView(s.line)) << s.bar()->value() << " of " << s.bar()->maximum();
    EXPECT_EQ(cutAtTheTop(s.content), QStringList());
    // Shown, it follows its place again: the page grows above it, and the text stays in view.
    const int before = s.bar()->value();
    for (int row = 0; row < 3; ++row)
        s.addRow();
    settleLayout(&s.window);
    EXPECT_GT(s.bar()->value(), before);
    EXPECT_TRUE(textInView(s.line)) << "followed once shown";
    EXPECT_EQ(cutAtTheTop(s.content), QStringList());
}

UI_BOTH_LANGUAGES(MessageLineTest);
