// Where the keys go on the cards and documents of the tab shell, through real keys and clicks: a field the
// program focuses on a scrolled page comes into view before it is typed over, a field left for another tab
// goes on at its cursor once the tab is shown again, and on the copy a live language switch puts in its
// place, and a click on a label or on empty space leaves the keys with the field being typed.
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "ui/FocusTyping.h"
#include "ui/ShellSupport.h"
#include "ui/ShellTestSupport.h"
#include "ui/StockSupport.h"
#include "ui/UiSupport.h"
#include "ui/WorkshopFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;
using testing_support::spinUntil;

namespace {

const std::string savedAsset =
    R"({"id":"a1","number":4,"version":3,"card":{"code":"FA-004","name":"Delivery van",)"
    R"("purchaseDate":"2024-01-15","cost":"12000","lifeYears":5,"assetType":"Vehicle","supplier":"Omar"},)"
    R"("yearly":"2400","monthly":"200","accumulated":"4800","net":"7200"})";

const std::string savedItem =
    R"({"id":"i1","number":1,"version":3,"card":{"code":"A1","name":"مسمار","nameEn":"White paint 4 l",)"
    R"("prices":{"purchase":"8","sale":"10.5","wholesale":"9","taxPercent":"16"},"kind":"ready",)"
    R"("isActive":true,"unitId":"u1","groupId":"g9","measure":"piece","notes":"Box of 100","lists":[]},)"
    R"("codes":[],"purchaseWithTax":"9.28","profitPercent":"31.25"})";

// A point of the page in view with nothing there to take a click: no field, label or button under it.
std::optional<QPoint> emptySpace(const QScrollArea *view) {
    QWidget *page = view->widget();
    const QRect shown(-page->pos(), view->viewport()->size());
    for (int y = shown.top() + 4; y < shown.bottom(); y += 6)
        for (int x = shown.left() + 4; x < shown.right(); x += 6) {
            QWidget *under = page->childAt(x, y);
            if (under && under->metaObject() == &QWidget::staticMetaObject && under->layout())
                return QPoint(x, y);
        }
    return std::nullopt;
}

} // namespace

class FocusInViewTest : public ShellFixture {
protected:
    FocusInViewTest() : ShellFixture(u"focusView"_s) {}

    void openRichCompany() {
        std::string rich = ShellServer::company("c1", "01", "شركة النور للتجارة", "Al Noor Trading");
        rich.replace(
            rich.find(R"("permissions":[)"), 15,
            R"("permissions":["maintenance.view","maintenance.manage","assets.view","assets.manage",)"
            R"("items.manage","sales.manage","journals.edit","stock.view",)"
            R"("stock.manage",)");
        server.companies["w1"] = "[" + rich + "]";
        openCompany();
        app->main->resize(900, 560);
        settleLayout(app->main);
    }

    QScrollArea *page() const { return app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s); }

    // The screen of the kind in a tab of its own, loaded and laid out.
    ui::ScreenController *open(ui::ScreenKind kind) {
        ui::ScreenController *screen = openInOwnTab(*app, kind);
        if (!screen)
            return nullptr;
        settleScreen(*screen);
        return screen;
    }

    QLineEdit *typedField() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }

    void pressOnScrolledPages(const QList<ui::ScreenKind> &kinds, const QString &command);
};
UI_BOTH_LANGUAGES(FocusInViewTest);

// The command pressed on each kind's screen, each in a tab of its own, with the page scrolled to its foot:
// the field the screen focuses is in view before the next key, which lands in it.
void FocusInViewTest::pressOnScrolledPages(const QList<ui::ScreenKind> &kinds, const QString &command) {
    server.companyReplies["/job-cards/step"] = workshop_testing::savedCard();
    server.companyReplies["/assets/step"] = savedAsset;
    server.companyReplies["/items/step"] = savedItem;
    openRichCompany();
    for (const ui::ScreenKind kind : kinds) {
        SCOPED_TRACE((ui::rawValue(kind) + u' ' + command).toStdString());
        ui::ScreenController *screen = open(kind);
        ASSERT_TRUE(screen);
        std::optional<QKeySequence> key;
        spinUntil([&] { return !screen->isBusy && (key = enabledKey(screen, command)); }, 5000);
        ASSERT_TRUE(key) << screen->message->text().toStdString();
        QScrollBar *bar = page()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 20) << "the screen is taller than its window";
        bar->setValue(bar->maximum());
        pressKeys(app->main, *key);
        spinUntil([&] { return !screen->isBusy && typedField() && screen->isAncestorOf(typedField()); },
                  5000);
        QLineEdit *field = typedField();
        ASSERT_TRUE(field && screen->isAncestorOf(field)) << "a field of the screen has the keys";
        settleLayout(app->main);
        EXPECT_TRUE(wholeInView(field)) << "the focused field is in view";
        const QString before = field->text();
        typeAtFocus(u"5"_s);
        EXPECT_EQ(typedField(), field);
        EXPECT_TRUE(field->text().contains(u'5')) << field->text().toStdString();
        EXPECT_NE(field->text(), before);
        EXPECT_TRUE(wholeInView(field)) << "the key lands in the field in view";
        saveScreenshot(app->main, u"focus-in-view-"_s + ui::rawValue(kind) + u'-' + command);
    }
}

TEST_P(FocusInViewTest, NewOnAScrolledPageShowsTheFieldItFocuses) {
    pressOnScrolledPages(
        {ui::ScreenKind::sales, ui::ScreenKind::jobCard, ui::ScreenKind::asset, ui::ScreenKind::item},
        u"new"_s);
}

TEST_P(FocusInViewTest, EditOnAScrolledPageShowsTheFieldItFocuses) {
    pressOnScrolledPages({ui::ScreenKind::jobCard, ui::ScreenKind::asset, ui::ScreenKind::item}, u"edit"_s);
}

// A field of a card typed into, its cursor inside the text, then another tab clicked and the card's tab
// clicked again: the page is where the user left it, scrolled away from the field, and the next key goes
// where the cursor was, the field brought into view, on the item card and the asset card.
TEST_P(FocusInViewTest, AFieldLeftForAnotherTabGoesOnAtItsCursor) {
    openRichCompany();
    const struct {
        ui::ScreenKind kind;
        const char *name;
        std::function<QLineEdit *(ui::ScreenController *)> field;
    } cases[] = {
        {ui::ScreenKind::item, "notes",
         [](ui::ScreenController *s) { return qobject_cast<ui::ItemController *>(s)->notes; }},
        {ui::ScreenKind::item, "name",
         [](ui::ScreenController *s) { return qobject_cast<ui::ItemController *>(s)->nameField; }},
        {ui::ScreenKind::asset, "supplier",
         [](ui::ScreenController *s) { return qobject_cast<ui::AssetController *>(s)->supplierField; }},
    };
    for (const auto &c : cases)
        for (const bool byKeys : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byKeys ? ", back by Ctrl+Shift+Tab" : ", back by a click"));
            ui::ScreenController *screen = open(c.kind);
            ASSERT_TRUE(screen);
            ui::Tab *cardTab = app->tab;
            QLineEdit *field = c.field(screen);
            ASSERT_TRUE(field);
            page()->ensureWidgetVisible(field);
            QTest::mouseClick(field, Qt::LeftButton);
            ASSERT_TRUE(field->hasFocus());
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            typeAtFocus(u"abcd"_s);
            keyAtFocus(Qt::Key_Left);
            keyAtFocus(Qt::Key_Left);
            ASSERT_EQ(field->cursorPosition(), 2);
            // The page scrolled away from the field before the tab is left, as a user reading the card's
            // foot.
            QScrollBar *bar = page()->verticalScrollBar();
            for (const int end : {bar->maximum(), bar->minimum()}) {
                bar->setValue(end);
                settleLayout(app->main);
                if (!wholeInView(field))
                    break;
            }
            const int scrolled = bar->value();

            ui::Tab *other = app->newTab();
            settleLayout(app->main);
            ui::TabStrip *strip = app->frame->tabRow()->strip();
            QTest::mouseClick(strip, Qt::LeftButton, {},
                              strip->tabRect(int(app->tabs.indexOf(other))).center());
            spinUntil([&] { return app->tab == other; }, 3000);
            ASSERT_EQ(app->tab, other);
            if (byKeys) {
                // The tab before, as many times as it takes: every press shows a tab again.
                for (qsizetype i = 0; i < app->tabs.size() && app->tab != cardTab; ++i) {
                    QWidget *target = QApplication::focusWidget();
                    QTest::keyClick(target ? target : app->main.data(), Qt::Key_Tab,
                                    Qt::ControlModifier | Qt::ShiftModifier);
                    spinUntil([&] { return app->tab != other; }, 3000);
                }
            } else {
                QTest::mouseClick(strip, Qt::LeftButton, {},
                                  strip->tabRect(int(app->tabs.indexOf(cardTab))).center());
            }
            spinUntil([&] { return app->tab == cardTab && field->hasFocus(); }, 3000);
            ASSERT_TRUE(field->hasFocus()) << "the field has the keys again";
            settleLayout(app->main);
            EXPECT_EQ(bar->value(), scrolled) << "the page is where the user left it";
            typeAtFocus(u"X"_s);
            EXPECT_EQ(field->text(), u"abXcd"_s);
            EXPECT_TRUE(wholeInView(field)) << "the key brought the field it landed in into view";
            saveScreenshot(app->main, u"focus-tab-again-"_s + ui::rawValue(c.kind) + u'-' +
                                          QString::fromLatin1(c.name) + (byKeys ? u"-keys"_s : u"-click"_s));
        }
}

// A click on a caption or on the empty space of a card keeps the keys in the field being typed, on the item
// card and the job card.
TEST_P(FocusInViewTest, AClickOnALabelOrEmptySpaceLeavesTheKeysInTheField) {
    openRichCompany();
    for (const ui::ScreenKind kind : {ui::ScreenKind::item, ui::ScreenKind::jobCard}) {
        SCOPED_TRACE(ui::rawValue(kind).toStdString());
        ui::ScreenController *screen = open(kind);
        ASSERT_TRUE(screen);
        spinUntil([&] { return !screen->isBusy && typedField() && screen->isAncestorOf(typedField()); },
                  5000);
        // A plain text field in view, as a new record shows it.
        QLineEdit *field = nullptr;
        for (QLineEdit *each : screen->findChildren<QLineEdit *>())
            if (!field && each->metaObject() == &QLineEdit::staticMetaObject && !each->focusProxy() &&
                !qobject_cast<QComboBox *>(each->parentWidget()) && each->inputMask().isEmpty() &&
                !each->isReadOnly() && each->isEnabled() && wholeInView(each))
                field = each;
        ASSERT_TRUE(field) << "a new record is typed into";
        QLabel *caption = nullptr;
        for (QLabel *label : screen->findChildren<QLabel *>())
            if (!caption && !label->text().isEmpty() && wholeInView(label) && label != screen->message)
                caption = label;
        ASSERT_TRUE(caption);
        const std::optional<QPoint> empty = emptySpace(page());
        ASSERT_TRUE(empty);
        const struct {
            const char *name;
            std::function<void()> click;
        } clicks[] = {
            {"a label", [&] { QTest::mouseClick(caption, Qt::LeftButton); }},
            {"empty space",
             [&] {
                 QWidget *under = page()->widget()->childAt(*empty);
                 QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(page()->widget(), *empty));
             }},
        };
        for (const auto &click : clicks) {
            SCOPED_TRACE(click.name);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            typeAtFocus(u"ab"_s);
            click.click();
            EXPECT_EQ(QApplication::focusWidget(), field)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                : "none");
            typeAtFocus(u"c"_s);
            EXPECT_EQ(field->text(), u"abc"_s);
        }
        saveScreenshot(app->main, u"focus-click-label-"_s + ui::rawValue(kind));
    }
}

// A field or an open cell typed into, its caret inside the text, then a live language switch: the copy in
// the screen's place has the keys in the same field or cell, the text and caret as the user left them, on
// a new item card, an asset card in Edit, a sales invoice's price cell, a journal entry's description
// cell and a stock in's notes. Switched back, keys typed on the copy before its opening starts and while
// its reads are on their way stay where they landed once the opening ends, the caret after them.
TEST_P(FocusInViewTest, ALiveSwitchLeavesTheKeysWhereTheyWereOnTheCopy) {
    server.companyReplies["/assets/step"] = savedAsset;
    server.companyReplies["/items/by-code"] = stockItem("i1", "A1", "مسامير", "Nails");
    auto gate = std::make_shared<ServerGate>();
    server.companyHeld = [gate](const testing_support::RecordedRequest &) { gate->pass(); };
    const auto letGo = qScopeGuard([gate] { gate->open(); }); // a failed check leaves nothing held
    openRichCompany();
    using Field = std::function<QLineEdit *(ui::ScreenController *)>;
    // The open cell of the column on line 1, when it has the keys.
    const auto cellOf = [](ui::LineColumn column) {
        return [column](ui::ScreenController *s) -> QLineEdit * {
            auto *lines = qobject_cast<ui::LinesController *>(s);
            QWidget *focus = QApplication::focusWidget();
            if (focus && lines->cellPosition(focus) == ui::CellPosition{column, 0})
                return qobject_cast<QLineEdit *>(focus);
            return nullptr;
        };
    };
    const struct {
        ui::ScreenKind kind;
        const char *name;
        QString command;
        Field open;  // the user's place on the screen
        Field where; // the same place on its copy
        bool reads;  // the copy asks the server as it opens
    } cases[] = {
        {ui::ScreenKind::item, "name", u"new"_s,
         [](ui::ScreenController *s) { return qobject_cast<ui::ItemController *>(s)->nameField; },
         [](ui::ScreenController *s) { return qobject_cast<ui::ItemController *>(s)->nameField; }, false},
        {ui::ScreenKind::asset, "supplier", u"edit"_s,
         [](ui::ScreenController *s) { return qobject_cast<ui::AssetController *>(s)->supplierField; },
         [](ui::ScreenController *s) { return qobject_cast<ui::AssetController *>(s)->supplierField; },
         false},
        {ui::ScreenKind::sales, "line 1's price", u"new"_s,
         [](ui::ScreenController *s) -> QLineEdit * {
             auto *lines = qobject_cast<ui::LinesController *>(s);
             QLineEdit *code = lines->textField(ui::LineColumn::code, 0);
             if (!code)
                 return nullptr;
             QTest::mouseClick(code, Qt::LeftButton);
             typeAtFocus(u"A1"_s);
             keyAtFocus(Qt::Key_Tab);
             spinUntil([&] { return !lines->isLookingUp() && lines->takesValues(0); }, 5000);
             return lines->textField(ui::LineColumn::price, 0);
         },
         cellOf(ui::LineColumn::price), true},
        {ui::ScreenKind::journal, "line 1's description", u"new"_s,
         [](ui::ScreenController *s) {
             return qobject_cast<ui::LinesController *>(s)->textField(ui::LineColumn::description, 0);
         },
         cellOf(ui::LineColumn::description), false},
        {ui::ScreenKind::stockIn, "a stock in's notes", u"new"_s,
         [](ui::ScreenController *s) { return qobject_cast<ui::StockVoucherController *>(s)->notesField; },
         [](ui::ScreenController *s) { return qobject_cast<ui::StockVoucherController *>(s)->notesField; },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScreenController *screen = open(c.kind);
        ASSERT_TRUE(screen);
        std::optional<QKeySequence> key;
        spinUntil([&] { return !screen->isBusy && (key = enabledKey(screen, c.command)); }, 5000);
        ASSERT_TRUE(key) << screen->message->text().toStdString();
        pressKeys(app->main, *key);
        spinUntil([&] { return !screen->isBusy && typedField() && screen->isAncestorOf(typedField()); },
                  5000);
        QLineEdit *field = c.open(screen);
        ASSERT_TRUE(field);
        page()->ensureWidgetVisible(field);
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        typeAtFocus(u"1234"_s);
        keyAtFocus(Qt::Key_Left);
        keyAtFocus(Qt::Key_Left);
        ASSERT_EQ(field->cursorPosition(), 2);

        const QPointer<ui::ScreenController> old(screen);
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ui::ScreenController *copy = app->topScreen();
        ASSERT_NE(copy, old.data()) << "the switch made the screen again";
        QLineEdit *there = nullptr;
        spinUntil([&] { return !copy->isBusy && (there = c.where(copy)) && there->hasFocus(); }, 5000);
        ASSERT_TRUE(there && there->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
        EXPECT_EQ(there->text(), u"1234"_s);
        EXPECT_EQ(there->cursorPosition(), 2);
        // Kept while the copy lays itself out, and given at the caret once it has.
        typeAtFocus(u"5"_s);
        spinUntil([&] { return (there = c.where(copy)) && there->text() == u"12534"_s; }, 3000);
        ASSERT_TRUE(there);
        EXPECT_EQ(there->text(), u"12534"_s) << "the next key lands at the caret";
        saveScreenshot(app->main, u"focus-switched-"_s + ui::rawValue(c.kind));

        // Back, the copy's reads held: keys typed on it before its opening starts and while its reads are
        // on their way stay where they landed once the opening ends, the caret after them.
        gate->shut();
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ui::ScreenController *back = app->topScreen();
        ASSERT_NE(back, copy);
        QPointer<QLineEdit> again;
        spinUntil([&] { return (again = c.where(back)) && again->hasFocus(); }, 5000);
        ASSERT_TRUE(again && again->hasFocus());
        ASSERT_EQ(again->text(), u"12534"_s);
        // Kept while the copy opens, and given at the caret once it has.
        typeAtFocus(u"6"_s);
        QString expected = u"125634"_s;
        if (!c.reads) {
            spinUntil([&] { return (again = c.where(back)) && again->text() == expected; }, 3000);
            ASSERT_TRUE(again);
            ASSERT_EQ(again->text(), expected);
        } else {
            spinUntil([&] { return gate->held() > 0; }, 5000);
            ASSERT_GT(gate->held(), 0) << "the copy reads as it opens";
            ASSERT_TRUE(again && again->hasFocus());
            typeAtFocus(u"7"_s);
            expected = u"1256734"_s;
        }
        gate->open();
        spinUntil([&] { return !back->isBusy && gate->held() == 0; }, 5000);
        settleLayout(app->main);
        QLineEdit *kept = c.where(back);
        ASSERT_TRUE(kept && kept->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
        EXPECT_EQ(kept->text(), expected) << "what was typed while the copy opened stays";
        EXPECT_EQ(kept->cursorPosition(), int(expected.size()) - 2);
        typeAtFocus(u"8"_s);
        EXPECT_EQ(kept->text(), expected.left(expected.size() - 2) + u"834"_s) << "the next key at the caret";
        saveScreenshot(app->main, u"focus-switched-back-"_s + ui::rawValue(c.kind));
    }
}

// A sales invoice's price cell typed into, then a live switch and at once another while the copy still
// reads as it opens: the second switch makes it again at once, and the copy made then has the keys in the
// same cell with everything typed on the way, the caret after it.
TEST_P(FocusInViewTest, ASwitchWhileTheCopyOpensLeavesTheKeysOnTheNextCopy) {
    server.companyReplies["/items/by-code"] = stockItem("i1", "A1", "مسامير", "Nails");
    auto gate = std::make_shared<ServerGate>();
    server.companyHeld = [gate](const testing_support::RecordedRequest &) { gate->pass(); };
    const auto letGo = qScopeGuard([gate] { gate->open(); }); // a failed check leaves nothing held
    openRichCompany();
    const auto priceCell = [](ui::ScreenController *s) -> QLineEdit * {
        auto *lines = qobject_cast<ui::LinesController *>(s);
        QWidget *focus = QApplication::focusWidget();
        if (lines && focus && lines->cellPosition(focus) == ui::CellPosition{ui::LineColumn::price, 0})
            return qobject_cast<QLineEdit *>(focus);
        return nullptr;
    };
    auto *lines = qobject_cast<ui::LinesController *>(open(ui::ScreenKind::sales));
    ASSERT_TRUE(lines);
    std::optional<QKeySequence> key;
    spinUntil([&] { return !lines->isBusy && (key = enabledKey(lines, u"new"_s)); }, 5000);
    ASSERT_TRUE(key);
    pressKeys(app->main, *key);
    spinUntil([&] { return !lines->isBusy && typedField() && lines->isAncestorOf(typedField()); }, 5000);
    QLineEdit *code = lines->textField(ui::LineColumn::code, 0);
    ASSERT_TRUE(code);
    QTest::mouseClick(code, Qt::LeftButton);
    typeAtFocus(u"A1"_s);
    keyAtFocus(Qt::Key_Tab);
    spinUntil([&] { return !lines->isLookingUp() && lines->takesValues(0); }, 5000);
    QLineEdit *price = lines->textField(ui::LineColumn::price, 0);
    ASSERT_TRUE(price);
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    typeAtFocus(u"4"_s);

    gate->shut();
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    const QPointer<ui::ScreenController> copy = app->topScreen();
    ASSERT_NE(copy.data(), lines);
    typeAtFocus(u"5"_s);
    spinUntil([&] { return gate->held() > 0; }, 5000);
    ASSERT_GT(gate->held(), 0) << "the copy reads as it opens";
    ASSERT_TRUE(priceCell(copy));
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    typeAtFocus(u"6"_s);
    gate->open();
    spinUntil([&] { return !copy && app->topScreen() && !app->topScreen()->isBusy && gate->held() == 0; },
              5000);
    ASSERT_FALSE(copy) << "the copy still reading was made again";
    settleLayout(app->main);
    QLineEdit *kept = priceCell(app->topScreen());
    ASSERT_TRUE(kept) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                      : "none");
    EXPECT_EQ(kept->text(), u"456"_s) << "what was typed on the way stays";
    EXPECT_EQ(kept->cursorPosition(), 3);
    typeAtFocus(u"7"_s);
    EXPECT_EQ(kept->text(), u"4567"_s);
    saveScreenshot(app->main, u"focus-switched-twice"_s);
}

// A field or an open cell being typed into, then the page moved away from it: by the wheel over the page
// or by the window made smaller. The next text, typed or put in by the Edit menu's own Paste, brings it
// into view before it lands, on the sales invoice's code cell, the item card's name and the quotation's
// notes.
TEST_P(FocusInViewTest, TextForAFieldThePageLeftBringsItIntoViewFirst) {
    openRichCompany();
    const auto firstCell = [](ui::ScreenController *s) -> QLineEdit * {
        auto *table = s->findChild<ui::LinesTable *>();
        if (!table)
            return nullptr;
        for (int column = 0; column < table->model()->columnCount(); ++column)
            if (const QModelIndex cell = table->model()->index(0, column);
                table->model()->flags(cell) & Qt::ItemIsEditable) {
                table->scrollTo(cell);
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
                return qobject_cast<QLineEdit *>(table->indexWidget(cell));
            }
        return nullptr;
    };
    const auto clicked = [](QLineEdit *field) {
        QTest::mouseClick(field, Qt::LeftButton);
        return field;
    };
    // Made smaller, the window leaves in view a field near the top, and the lines table takes what it gives
    // up, so that its open cell stays in view: only the notes leave the view then.
    const struct {
        ui::ScreenKind kind;
        const char *name;
        bool leftBySmallerWindow;
        std::function<QLineEdit *(ui::ScreenController *)> field;
    } cases[] = {
        {ui::ScreenKind::sales, "code cell", false, firstCell},
        {ui::ScreenKind::item, "name", false,
         [&](ui::ScreenController *s) { return clicked(qobject_cast<ui::ItemController *>(s)->nameField); }},
        {ui::ScreenKind::quotations, "notes", true,
         [&](ui::ScreenController *s) {
             return clicked(qobject_cast<ui::OrderController *>(s)->notesField);
         }},
    };
    const struct {
        const char *name;
        void (*give)(ui::AppController &);
    } gestures[] = {
        {"keys", [](ui::AppController &) { typeAtFocus(u"7"_s); }},
        {"the Edit menu's Paste",
         [](ui::AppController &app) {
             QGuiApplication::clipboard()->setText(u"7"_s);
             shell_testing::pickFromMenu(app.main->menuBar(), kit::text(u"menu.edit"),
                                         kit::text(u"menu.paste"));
         }},
    };
    for (const auto &c : cases)
        for (const bool byWheel : {true, false})
            for (const auto &gesture : gestures) {
                if (!byWheel && !c.leftBySmallerWindow)
                    continue;
                SCOPED_TRACE(std::string(c.name) + (byWheel ? ", the wheel, " : ", a smaller window, ") +
                             gesture.name);
                // The smallest window, or for it to be made smaller, one a little taller.
                ui::ScreenController *screen = open(c.kind);
                ASSERT_TRUE(screen);
                app->main->resize(900, byWheel ? 560 : 700);
                settleLayout(app->main);
                if (const std::optional<QKeySequence> key = enabledKey(screen, u"new"_s);
                    key && c.kind != ui::ScreenKind::item) {
                    pressKeys(app->main, *key);
                    spinUntil([&] { return !screen->isBusy; }, 5000);
                    settleLayout(app->main);
                }
                QLineEdit *field = c.field(screen);
                ASSERT_TRUE(field);
                ASSERT_EQ(QApplication::focusWidget(), field);
                field->end(false);
                const QString before = field->text();
                QScrollBar *bar = page()->verticalScrollBar();
                if (byWheel) {
                    // Down the page while it goes further down, else up.
                    const bool down = bar->value() < bar->maximum();
                    for (int notch = 0; notch < 20 && wholeInView(field); ++notch) {
                        const std::optional<QPoint> empty = emptySpace(page());
                        ASSERT_TRUE(empty);
                        turnWheelAt(app->main, page()->widget()->mapTo(app->main, *empty), down ? -1 : 1);
                    }
                } else {
                    // The field at the foot of the view, then the window made lower.
                    const int foot = field->mapTo(page()->widget(), QPoint(0, field->height())).y();
                    bar->setValue(std::max(0, foot - page()->viewport()->height()));
                    settleLayout(app->main);
                    ASSERT_TRUE(wholeInView(field));
                    app->main->resize(900, 560);
                }
                settleLayout(app->main);
                ASSERT_FALSE(wholeInView(field)) << "the page left the field";
                const int scrolled = bar->value();
                gesture.give(*app);
                EXPECT_EQ(QApplication::focusWidget(), field);
                EXPECT_EQ(field->text(), before + u'7');
                EXPECT_TRUE(wholeInView(field)) << "the text landed in view";
                EXPECT_NE(bar->value(), scrolled);
                saveScreenshot(app->main, u"focus-typed-in-view-"_s + ui::rawValue(c.kind) +
                                              (byWheel ? u"-wheel"_s : u"-smaller"_s));
                // The draft as it was, so that the next New on the screen asks nothing.
                keyAtFocus(Qt::Key_Backspace);
                ASSERT_EQ(field->text(), before);
            }
    app->main->resize(900, 560);
}

// The sales invoice at its smallest, its message line at the foot having taken the page down past the top
// of the lines table, which has the focus. Shift held for a sideways wheel over the table is no key typed:
// the page stays where it is, and the wheel turns the table sideways only.
TEST_P(FocusInViewTest, ShiftHeldForASidewaysWheelLeavesThePageWhereItIs) {
    openRichCompany();
    ui::ScreenController *screen = open(ui::ScreenKind::sales);
    ASSERT_TRUE(screen);
    app->main->resize(900, 560);
    settleLayout(app->main);
    auto *table = screen->findChild<ui::LinesTable *>();
    ASSERT_TRUE(table);
    // Columns the user widened past the table, so that it scrolls sideways: a width dragged stands.
    QHeaderView *top = table->horizontalHeader();
    const QPoint heading(top->sectionViewportPosition(0) + 5, top->height() / 2);
    QTest::mousePress(top->viewport(), Qt::LeftButton, {}, heading);
    for (int section = 0; section < top->count(); ++section)
        top->resizeSection(section, top->sectionSize(section) + 150);
    QTest::mouseRelease(top->viewport(), Qt::LeftButton, {}, heading);
    table->setFocus(Qt::MouseFocusReason);
    settleLayout(app->main);
    QScrollBar *down = page()->verticalScrollBar(), *sideways = table->horizontalScrollBar();
    ASSERT_FALSE(wholeInView(table)) << "the page left the table's top";
    ASSERT_GT(sideways->maximum(), 0);
    const int at = down->value();
    QTest::keyPress(table, Qt::Key_Shift);
    EXPECT_EQ(down->value(), at) << "Shift alone moved the page";
    QWidget *viewport = table->viewport();
    const QPoint middle = viewport->rect().center();
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(QPointF(middle), QPointF(viewport->mapToGlobal(middle)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(viewport, &wheel);
    }
    QTest::keyRelease(table, Qt::Key_Shift);
    EXPECT_EQ(sideways->value(), sideways->maximum());
    EXPECT_EQ(down->value(), at) << "the page stayed";
    saveScreenshot(app->main, u"focus-shift-wheel"_s);
}

// A field being typed into, then two switches pressed at once, or the second the moment the first's copy,
// its reads held, shows what they brought and hands the focus on: the keys typed after land in that field
// of the newest copy, its text as typed, the caret where it was. The asset card lays its copy out as it is
// first shown, so that nothing has the focus until the next turn.
TEST_P(FocusInViewTest, TwoQuickSwitchesLeaveTheKeysInTheField) {
    server.companyReplies["/assets/step"] = savedAsset;
    auto gate = std::make_shared<ServerGate>();
    server.companyHeld = [gate](const testing_support::RecordedRequest &) { gate->pass(); };
    const auto letGo = qScopeGuard([gate] { gate->open(); }); // a failed check leaves nothing held
    openRichCompany();
    using Field = std::function<QLineEdit *(ui::ScreenController *)>;
    const auto partyOf = [](ui::ScreenController *s) -> QLineEdit * {
        if (auto *voucher = qobject_cast<ui::StockVoucherController *>(s))
            return voucher->partyField;
        if (auto *invoice = qobject_cast<ui::InvoiceController *>(s))
            return invoice->partyField;
        return nullptr;
    };
    const struct {
        ui::ScreenKind kind;
        const char *name;
        QString command;
        Field field;
    } screens[] = {
        {ui::ScreenKind::asset, "an asset's supplier", u"edit"_s,
         [](ui::ScreenController *s) { return qobject_cast<ui::AssetController *>(s)->supplierField; }},
        {ui::ScreenKind::stockIn, "a stock in's supplier", u"new"_s, partyOf},
        {ui::ScreenKind::sales, "a sale's customer", u"new"_s, partyOf},
    };
    // The keys as the keyboard sends them: to the widget with the focus, or the window without one.
    const auto keyOn = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : app->main.data(), key, modifiers);
    };
    for (const bool atOnce : {true, false})
        for (const auto &s : screens) {
            SCOPED_TRACE(std::string(s.name) + (atOnce ? ", at once" : ", as the copy shows what it read"));
            ui::ScreenController *screen = open(s.kind);
            ASSERT_TRUE(screen);
            std::optional<QKeySequence> key;
            spinUntil([&] { return !screen->isBusy && (key = enabledKey(screen, s.command)); }, 5000);
            ASSERT_TRUE(key) << screen->message->text().toStdString();
            pressKeys(app->main, *key);
            spinUntil([&] { return !screen->isBusy && typedField() && screen->isAncestorOf(typedField()); },
                      5000);
            QLineEdit *field = s.field(screen);
            ASSERT_TRUE(field);
            page()->ensureWidgetVisible(field);
            QTest::mouseClick(field, Qt::LeftButton);
            ASSERT_TRUE(field->hasFocus());
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            typeAtFocus(u"1234"_s);
            keyAtFocus(Qt::Key_Left);
            keyAtFocus(Qt::Key_Left);
            ASSERT_EQ(field->cursorPosition(), 2);

            const QPointer<ui::ScreenController> old(screen);
            if (!atOnce)
                gate->shut();
            keyOn(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
            if (!atOnce) {
                ui::ScreenController *copy = app->topScreen();
                ASSERT_NE(copy, old.data());
                spinUntil([&] { return gate->held() > 0; }, 1000);
                bool handed = false;
                const auto watch =
                    QObject::connect(qApp, &QApplication::focusChanged, copy, [&](QWidget *, QWidget *now) {
                        if (!handed && now && copy->isAncestorOf(now) && now != s.field(copy)) {
                            handed = true;
                            keyOn(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
                            keyOn(Qt::Key_5);
                        }
                    });
                gate->open();
                spinUntil([&] { return handed; }, 2000);
                QObject::disconnect(watch);
                if (!handed) {
                    keyOn(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
                    keyOn(Qt::Key_5);
                }
            } else {
                keyOn(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
                keyOn(Qt::Key_5);
            }
            gate->open();
            QPointer<QLineEdit> there;
            spinUntil(
                [&] {
                    ui::ScreenController *top = app->topScreen();
                    return top && top != old.data() && !top->isBusy && (there = s.field(top)) &&
                           there->text().size() == 5;
                },
                5000);
            settleLayout(app->main);
            ui::ScreenController *top = app->topScreen();
            ASSERT_TRUE(top && (there = s.field(top)));
            EXPECT_EQ(there->text(), u"12534"_s) << "the key typed after the switches lands at the caret";
            EXPECT_TRUE(there->hasFocus())
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                : "none");
            EXPECT_EQ(there->cursorPosition(), 3);
            keyOn(Qt::Key_6);
            EXPECT_EQ(there->text(), u"125634"_s) << "and the next after it";
            saveScreenshot(app->main, u"focus-switched-quickly-"_s + ui::rawValue(s.kind));
        }
}
