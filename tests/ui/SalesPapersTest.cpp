// The sales papers over the loopback server: the sales route card with its customers, the exchange card
// with its two lists, the sale-button page card and the quick sale's view of its buttons, and the report
// that lists each paper and opens its cards.
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/ChoiceBar.h"
#include "AccountingUI/framework/SaleButtonsView.h"
#include "AccountingUI/sales/ButtonPageController.h"
#include "AccountingUI/sales/ExchangeController.h"
#include "AccountingUI/sales/SalesPapersController.h"
#include "AccountingUI/sales/SalesRouteController.h"
#include "core/Coding.h"
#include "ui/CardSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

const std::string routesPath = ReportBooks::base + "/sales-routes";
const std::string exchangesPath = ReportBooks::base + "/exchanges";
const std::string pagesPath = ReportBooks::base + "/button-pages";
const std::string papersPath = ReportBooks::base + "/sales-papers/";

// Customers: Cash, an account the chart no longer has, Arab Bank, then Cash again.
const char *savedRoute =
    R"({"id":"r1","version":3,"salesmanId":"a21","number":4,"customerIds":["a11","gone","a12","a11"]})";

std::string buttonJson(int i) {
    const std::string n = std::to_string(i);
    return R"({"itemId":"i)" + n + R"(","code":"C)" + n + R"(","name":"صنف )" + n + R"(","nameEn":"Item )" +
           n + R"(","salePrice":"1.5","wholesalePrice":"1.25"})";
}

std::string pageJson(int buttons) {
    std::string list;
    for (int i = 1; i <= buttons; ++i) {
        if (i > 1)
            list += ',';
        list += buttonJson(i);
    }
    return R"({"id":"p1","version":2,"name":"Drinks","buttons":[)" + list + "]}";
}

const char *papersTable =
    R"({"title":"T","columns":[{"title":"No","kind":"code","width":5},{"title":"Name","kind":"text",)"
    R"("width":30},{"title":"Day","kind":"date","width":10},{"title":"Total","kind":"amount","width":5}],)"
    R"("rows":[{"cells":["1","Sami","2026-03-05","25"],"isStrong":true,"link":{"type":"%1","id":"x1"}},)"
    R"({"cells":["2","Rana","05-03","abc"],"isStrong":false}],"totals":["","","","25"]})";

QString named(const char *arabic, const char *english) {
    return kit::Texts::shared().name(QString::fromUtf8(arabic), QString::fromUtf8(english));
}

class SalesPapersTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    void books(QList<QString> permissions = {u"sales.manage"_s}) {
        data = std::make_unique<ReportBooks>(ReportBooks::plain(true, std::move(permissions)));
        data->onRequest(shopWithoutSteps);
        shell.books = data->books;
    }

    template <class Screen> Screen *show(Screen *screen, QSize size = {1120, 720}) {
        return showLoaded(shell, screen, size);
    }

    void edit(CardBase &card) {
        QTest::keyClick(&card, Qt::Key_E, Qt::ControlModifier);
        settleEvents();
        ASSERT_TRUE(card.isEditing);
    }

    void save(CardBase &card) {
        QTest::keyClick(&card, Qt::Key_S, Qt::ControlModifier);
        idle(card);
        testing_support::spinUntil([&] { return !card.isBusy; }, 3000);
        settleEvents();
    }

    // Opens the row form with the add button or on a row, types the values into its inputs and saves;
    // null once the form closed.
    QPointer<RowForm> fillRow(CardBase &card, RowsEditor &editor, const QMap<int, QString> &values,
                              int row = -1) {
        if (row < 0)
            QTest::mouseClick(editor.add, Qt::LeftButton);
        else
            doubleClickRow(editor.grid, row);
        QPointer<RowForm> form = openSheet<RowForm>(card);
        if (!form)
            return nullptr;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (QLineEdit *input = form->input(it.key()))
                retype(input, it.value());
        confirm(form);
        return form;
    }
};

} // namespace

// ---- the sales route

TEST_P(SalesPapersTest, ARouteKeepsACustomerTheChartLacksUntilItsRowIsRemoved) {
    books();
    auto *card = show(new SalesRouteController(data->books, parsed<S::SalesRouteView>(savedRoute)));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.49"_s));
    EXPECT_EQ(card->place(), (Place{std::nullopt, u"salesRoute"_s, u"r1"_s}));
    EXPECT_TRUE(card->CardBase::place->text().isEmpty());
    EXPECT_EQ(fieldOf(*card, u"route.number"_s)->comboBox()->currentText(),
              kit::text(u"route.one"_s, {{u"number"_s, u"4"_s}}));
    RowsEditor &customers = *card->pages[0].editors[0];
    EXPECT_EQ(customers.grid.columns().size(), 2) << "the account id is never shown";
    ASSERT_EQ(customers.grid.rows.size(), 4);
    EXPECT_EQ(customers.grid.rows[1].cells, (QStringList{QString(), kit::text(u"route.unknownCustomer"_s)}));
    EXPECT_EQ(customers.grid.rows[3].cells, (QStringList{u"1.1"_s, named("الصندوق", "Cash")}));
    for (const char *id : {"preview", "print", "excel"})
        EXPECT_TRUE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    saveScreenshot(card, u"sales-route"_s);

    // A typed text takes the account of its code, else the one account its search finds.
    edit(*card);
    for (const char *id : {"preview", "print", "excel"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << "not while editing: " << id;
    struct Typed {
        QString text;
        const char *error; // none: taken
    };
    const QList<Typed> typed = {
        {u"1"_s, "client.chooseAccount"}, // Cash and Arab Bank both begin so
        {u"zzz"_s, "account.unknown"},
        {u"1"_s, "client.chooseAccount"},
        {u"bank"_s, nullptr},
    };
    QTest::mouseClick(customers.add, Qt::LeftButton);
    QPointer<RowForm> form = openSheet<RowForm>(*card);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->input(1)) << "the name is only shown";
    for (const Typed &each : typed) {
        retype(form->input(0), each.text);
        confirm(form);
        if (each.error) {
            ASSERT_FALSE(closed(form)) << each.text.toStdString();
            EXPECT_EQ(form->error(), errorText(each.error)) << each.text.toStdString();
        }
    }
    ASSERT_TRUE(closed(form));
    // The form offers the accounts its text finds; the exact code wins over the others.
    QTest::mouseClick(customers.add, Qt::LeftButton);
    form = openSheet<RowForm>(*card);
    ASSERT_TRUE(form);
    retype(form->input(0), u"1"_s);
    testing_support::spinUntil([&] { return form->found.size() == 2; }, 3000);
    EXPECT_TRUE(form->suggestionList(0)->isVisible());
    saveScreenshot(form, u"sales-route-customer"_s);
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    settleEvents();
    ASSERT_TRUE(closed(fillRow(*card, customers, {{0, u"1.1"_s}})));
    EXPECT_EQ(card->draft.customerIds,
              (QList<QString>{u"a11"_s, u"gone"_s, u"a12"_s, u"a11"_s, u"a12"_s, u"a11"_s}))
        << "the unknown customer keeps its place when the rows are written back";

    // Removing the unknown row is what drops it.
    QWidget *rows = customers.grid.table()->viewport();
    QTest::mouseClick(
        rows, Qt::LeftButton, {},
        customers.grid.table()->visualRect(customers.grid.table()->model()->index(1, 1)).center());
    QTest::mouseClick(customers.remove, Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(card->draft.customerIds, (QList<QString>{u"a11"_s, u"a12"_s, u"a11"_s, u"a12"_s, u"a11"_s}));
    data->reply("PUT " + routesPath + "/r1", ScriptedReply::json(200, savedRoute));
    save(*card);
    EXPECT_EQ(lastSentBody(*data, "PUT"),
              R"({"route":{"customerIds":["a11","a12","a11","a12","a11"],"number":4,"salesmanId":"a21"},)"
              R"("version":3})");
    EXPECT_FALSE(card->isEditing) << card->message->text().toStdString();
}

TEST_P(SalesPapersTest, ANewRouteIsRouteOneAndNeedsItsSalesman) {
    struct Number {
        std::optional<QString> typed;
        qint32 number;
    };
    const QList<Number> numbers = {{u"+4"_s, 4},
                                   {u"6"_s, 6},
                                   {QString(), 1},
                                   {u"4a"_s, 1},
                                   {std::nullopt, 1},
                                   {u"2147483648"_s, 1},
                                   {u"-2147483648"_s, std::numeric_limits<qint32>::min()}};
    for (const Number &each : numbers)
        EXPECT_EQ(SalesRouteController::routeNumber(each.typed), each.number)
            << each.typed.value_or(u"(none)"_s).toStdString();

    books();
    auto *card = show(new SalesRouteController(data->books));
    ASSERT_TRUE(card->isEditing);
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    EXPECT_EQ(card->draft.number, 1);
    for (const char *id : {"preview", "print", "excel"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    save(*card);
    EXPECT_EQ(card->message->text(), errorText("invoice.salesmanRequired"));
    EXPECT_EQ(requestsTo(*data, "POST", routesPath), 0);
    typeInto(*card, u"invoice.salesman"_s, u"2.1"_s);
    QComboBox *number = fieldOf(*card, u"route.number"_s)->comboBox();
    number->setFocus();
    QTest::keyClick(number, Qt::Key_Down);
    QTest::keyClick(number, Qt::Key_Down);
    settleEvents();
    EXPECT_EQ(card->draft.number, 3);
    data->reply("POST " + routesPath, ScriptedReply::json(200, savedRoute));
    save(*card);
    EXPECT_EQ(lastSentBody(*data, "POST"), R"({"customerIds":[],"number":3,"salesmanId":"a21"})");
    ASSERT_TRUE(card->saved);
}

// ---- the exchange

TEST_P(SalesPapersTest, AnExchangeTakesAnItemOnceInEachListAndSendsBothLists) {
    books();
    auto *card = show(new ExchangeController(data->books));
    ASSERT_TRUE(card->isEditing);
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.50"_s));
    EXPECT_EQ(card->draft.date, data->books->workingDay().iso());
    EXPECT_FALSE(card->draft.number);
    RowsEditor &old = *card->pages[0].editors[0];
    RowsEditor &given = *card->pages[0].editors[1];
    EXPECT_TRUE(old.isTall && given.isTall);

    ASSERT_TRUE(closed(fillRow(*card, old, {{0, u"A-100"_s}}))); // another code of item 100
    QPointer<RowForm> form = fillRow(*card, old, {{0, u"100"_s}, {2, u"3"_s}});
    ASSERT_FALSE(closed(form));
    EXPECT_EQ(form->error(), errorText("exchange.itemTwice"));
    saveScreenshot(form, u"exchange-item-twice"_s);
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    settleEvents();
    ASSERT_TRUE(closed(fillRow(*card, given, {{0, u"100"_s}, {2, u"2.5"_s}}))) << "the other list takes it";
    ASSERT_TRUE(closed(fillRow(*card, given, {{0, u"200"_s}})));
    // Changing an existing row to an item already listed is no new row: it is taken.
    ASSERT_TRUE(closed(fillRow(*card, given, {{0, u"100"_s}}, 1)));
    EXPECT_EQ(old.rows, (QList<QStringList>{{u"100"_s, named("زيت", "زيت EN"), u"1"_s}}))
        << "no quantity is 1";
    ASSERT_EQ(given.rows.size(), 2);
    EXPECT_EQ(given.rows[0][2], u"2.5"_s);
    EXPECT_EQ(given.rows[1][0], u"100"_s);

    save(*card);
    EXPECT_EQ(card->message->text(), errorText("invoice.customerRequired"));
    typeInto(*card, u"invoice.customer"_s, u"1.1"_s);
    save(*card);
    EXPECT_EQ(card->message->text(), errorText("invoice.salesmanRequired"));
    EXPECT_EQ(requestsTo(*data, "POST", exchangesPath), 0);
    typeInto(*card, u"invoice.salesman"_s, u"2.1"_s);
    typeInto(*card, u"invoice.number"_s, u"12"_s);
    saveScreenshot(card, u"exchange-new"_s);
    const std::string stored =
        R"({"id":"e1","version":1,"number":12,"date":"2026-01-10","customerId":"a11","salesmanId":"a21",)"
        R"("old":[{"itemId":"i1","code":"100","name":"زيت","quantity":"1"}],"new":[]})";
    data->reply("POST " + exchangesPath, ScriptedReply::json(200, stored));
    save(*card);
    const std::string body = lastSentBody(*data, "POST");
    EXPECT_NE(body.find(R"("old":[{"itemId":"i1","quantity":"1"}])"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("new":[{"itemId":"i1","quantity":"2.5"},{"itemId":"i1","quantity":"1"}])"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find(R"("number":12)"), std::string::npos) << body;
    ASSERT_TRUE(card->saved) << card->message->text().toStdString();
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.50"_s) + u" 12"_s);
    EXPECT_EQ(card->place(), (Place{std::nullopt, u"exchange"_s, u"e1"_s}));
}

TEST_P(SalesPapersTest, ATwinCarriesTheDraftTheEditingAndTheKnownLines) {
    books();
    auto *card = show(new ExchangeController(data->books));
    ASSERT_TRUE(closed(fillRow(*card, *card->pages[0].editors[1], {{0, u"200"_s}, {2, u"4"_s}})));
    typeInto(*card, u"invoice.customer"_s, u"1.2"_s);
    std::unique_ptr<ScreenController> copy(card->freshCopy());
    auto *twin = qobject_cast<ExchangeController *>(copy.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->draft, card->draft);
    EXPECT_TRUE(twin->isEditing && twin->isChanged && twin->isRebuilt);
    EXPECT_TRUE(twin->known.contains(u"200"_s)) << "the completed line goes back through the twin";
    // The twin writes its rows back through what it was handed.
    twin->buildView();
    RowsEditor &given = *twin->pages[0].editors[1];
    given.reload();
    given.set(given.rows);
    EXPECT_EQ(twin->draft._new, card->draft._new);
}

// ---- the sale-button page

TEST_P(SalesPapersTest, AButtonRowTakesASearchMatchOnlyOnceConfirmedAndNineButtonsMakeTwoRows) {
    books();
    auto *card = show(new ButtonPageController(data->books, parsed<S::ButtonPageView>(pageJson(8))));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.10.21"_s) + u" Drinks"_s);
    RowsEditor &buttons = *card->pages[0].editors[0];
    ASSERT_EQ(buttons.rows.size(), 8);
    edit(*card);

    // A text that is no item's code: the one item its search finds is shown first, taken when the user
    // saves the row again; several found, or none, are refused outright.
    struct Typed {
        QString code;
        const char *error;
        QMap<QString, QString> args;
    };
    const QList<Typed> typed = {
        {u"oil"_s, "client.chooseItem", {{u"code"_s, u"oil"_s}}},
        {u"dead"_s, "item.unknown", {{u"code"_s, u"dead"_s}}},
        {u"brk"_s, "item.confirmFound", {{u"code"_s, u"200"_s}, {u"name"_s, named("فحمات", "فحمات EN")}}},
    };
    QTest::mouseClick(buttons.add, Qt::LeftButton);
    QPointer<RowForm> form = openSheet<RowForm>(*card);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->input(2)) << "prices are not asked";
    for (const Typed &each : typed) {
        retype(form->input(0), each.code);
        confirm(form);
        ASSERT_FALSE(closed(form)) << each.code.toStdString();
        EXPECT_EQ(form->error(), errorText(each.error, each.args)) << each.code.toStdString();
    }
    saveScreenshot(form, u"button-page-confirm"_s);
    EXPECT_EQ(buttons.rows.size(), 8) << "nothing is taken before the user confirms";
    retype(form->input(4), u"Pads"_s);
    confirm(form);
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(card->draft.buttons.size(), 9);
    EXPECT_EQ(card->draft.buttons[8].itemId, u"i2"_s);
    EXPECT_EQ(card->draft.buttons[8].displayName, u"Pads"_s);
    // Clearing a caption leaves the button without one.
    ASSERT_TRUE(closed(fillRow(*card, buttons, {{4, QString()}}, 8)));
    EXPECT_FALSE(card->draft.buttons[8].displayName);
    saveScreenshot(card, u"button-page"_s);

    data->reply("PUT " + pagesPath + "/p1", ScriptedReply::json(200, pageJson(9)));
    save(*card);
    const std::string body = lastSentBody(*data, "PUT");
    EXPECT_NE(body.find(R"({"code":"200","itemId":"i2"}],"name":"Drinks"},"version":2})"), std::string::npos)
        << body;
    ASSERT_TRUE(card->saved) << card->message->text().toStdString();

    // The quick sale's view of the saved page: eight buttons, then one as wide in a second row, right
    // under the page tabs however much room its owner has.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *view = new SaleButtonsView;
    column->addWidget(view);
    applyLayoutDirection(&window);
    showWindow(&window, {900, 320});
    view->setPages({*card->saved});
    settleEvents();
    ASSERT_EQ(view->buttons().size(), 9);
    const auto at = [&](int i) { return view->buttons()[i]->mapTo(&window, QPoint(0, 0)); };
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(at(i).y(), at(0).y()) << i;
    EXPECT_GT(at(8).y(), at(0).y());
    EXPECT_EQ(at(8).x(), at(0).x()) << "the second row starts where the first does";
    EXPECT_EQ(view->buttons()[8]->width(), view->buttons()[0]->width());
    const int tabsEnd = view->tabs()->mapTo(&window, QPoint(0, view->tabs()->height())).y();
    EXPECT_LE(at(0).y() - tabsEnd, 12) << "no room between the tabs and their buttons";
    view->enableButtons(true);
    saveScreenshot(&window, u"quick-sale-buttons"_s);
}

TEST_P(SalesPapersTest, EachCardExportsItsOwnSavedPaper) {
    books();
    const QList<std::pair<CardBase *, std::string>> cards = {
        {show(new SalesRouteController(data->books, parsed<S::SalesRouteView>(savedRoute))),
         routesPath + "/r1"},
        {show(new ExchangeController(
             data->books,
             parsed<S::ExchangeView>(R"({"id":"e1","version":1,"number":3,"date":"2026-01-10",)"
                                     R"("customerId":"a11","salesmanId":"a21","old":[],"new":[]})"))),
         exchangesPath + "/e1"},
        {show(new ButtonPageController(data->books, parsed<S::ButtonPageView>(pageJson(1)))),
         pagesPath + "/p1"},
    };
    QTemporaryDir folder;
    for (const auto &[card, path] : cards) {
        SCOPED_TRACE(path);
        data->reply("GET " + path + "/file", ScriptedReply::file("text/csv", "no\n1\n"));
        const QString chosen = folder.filePath(QString::fromStdString(path).section(u'/', -1) + u".xlsx"_s);
        card->askSavePath = [chosen](FileType, QString) { return chosenPath(chosen); };
        ASSERT_TRUE(runCommand(card->commands(), u"excel"_s));
        testing_support::spinUntil([&] { return QFile::exists(chosen) && !card->isBusy; }, 3000);
        EXPECT_TRUE(QFile::exists(chosen));
        EXPECT_NE(lastSentQuery(*data, path + "/file").find("format=xlsx"), std::string::npos);
    }
}

// ---- the papers report

TEST_P(SalesPapersTest, EachPapersReportListsItsPapersAndItsRowsOpenTheirCards) {
    struct Case {
        S::SalesPaper paper;
        const char *wire;
        const char *type;
        const char *title;
    };
    const QList<Case> cases = {
        {S::SalesPaper::routes, "routes", "salesRoute", "map.4.49"},
        {S::SalesPaper::exchanges, "exchanges", "exchange", "map.4.50"},
        {S::SalesPaper::buttonPages, "buttonPages", "buttonPage", "map.10.21"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wire);
        books();
        const std::string path = papersPath + c.wire;
        data->reply(
            "GET " + path,
            ScriptedReply::json(
                200, QString::fromLatin1(papersTable).arg(QString::fromLatin1(c.type)).toStdString()));
        const bool days = c.paper == S::SalesPaper::exchanges;
        auto *report = show(new SalesPapersController(data->books, c.paper), {1000, 420});
        testing_support::spinUntil([&] { return report->table.has_value(); }, 3000);
        idle(*report);
        EXPECT_EQ(report->screenTitle(), kit::text(QString::fromLatin1(c.title)));
        EXPECT_EQ(report->first->isVisible(), days);
        EXPECT_TRUE(report->text->hasFocus()) << "the search takes the keys after the first load";
        ASSERT_EQ(report->shown.rows.size(), 2) << "no totals row";
        EXPECT_EQ(report->shown.texts(0), (QStringList{u"1"_s, u"Sami"_s, u"05/03/2026"_s, u"25"_s}))
            << "an amount as the server wrote it";
        EXPECT_FALSE(report->shown.rows[0].isStrong);
        EXPECT_EQ(report->shown.cell(1, 2), QString()) << "a text that is no day shows nothing";
        EXPECT_EQ(report->shown.cell(1, 3), u"abc"_s);
        const QList<Grid::Column> columns = report->shown.columns();
        EXPECT_EQ(columns[0].width, 70);
        EXPECT_EQ(columns[2].width, 84);
        EXPECT_EQ(columns[3].width, 70);
        saveScreenshot(report, u"sales-papers-"_s + QString::fromLatin1(c.wire));
        for (int row : {1, 0})
            doubleClickRow(report->shown, row);
        EXPECT_EQ(shell.opened, QStringList{QString::fromLatin1(c.type) + u" x1"_s})
            << "only a row with a link opens";
        shell.opened.clear();

        // Spaces alone send no text; an exchange's first day alone sends only that day.
        retype(report->text, u"   "_s);
        if (days)
            retype(report->first, u"01022026"_s);
        QTest::keyClick(report->text, Qt::Key_Return);
        idle(*report);
        const std::string query = lastSentQuery(*data, path);
        EXPECT_EQ(query.find("text="), std::string::npos) << query;
        EXPECT_EQ(query.find("to="), std::string::npos) << query;
        EXPECT_EQ(query.find("from=2026-02-01") != std::string::npos, days) << query;

        auto *copy = static_cast<SalesPapersController *>(report->freshCopy());
        EXPECT_EQ(copy->first->day(), report->first->day());
        testing_support::spinUntil([&] { return copy->table.has_value(); }, 3000);
        EXPECT_TRUE(copy->table) << "a loaded report loads again in its copy";
        delete copy;
    }
}

TEST_P(SalesPapersTest, ACardsViewBringsItsPapersReportForwardOrPushesOne) {
    books();
    data->reply("GET " + papersPath + "routes",
                ScriptedReply::json(200, R"({"title":"T","columns":[],"rows":[]})"));
    auto *routes = show(new SalesPapersController(data->books, S::SalesPaper::routes));
    auto *card = show(new SalesRouteController(data->books, parsed<S::SalesRouteView>(savedRoute)));
    auto *page = show(new ButtonPageController(data->books, parsed<S::ButtonPageView>(pageJson(1))));
    const qsizetype before = shell.pushed.size();
    QApplication::setActiveWindow(card->window());
    QTest::keyClick(card, Qt::Key_F5);
    settleEvents();
    EXPECT_EQ(shell.broughtForward, 1) << "the routes report on the tab comes forward";
    EXPECT_EQ(shell.pushed.size(), before);
    ASSERT_TRUE(runCommand(page->commands(), u"view"_s));
    settleEvents();
    ASSERT_EQ(shell.pushed.size(), before + 1) << "no report of pages yet: one is pushed";
    auto *pages = qobject_cast<SalesPapersController *>(shell.pushed.last().data());
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->paper, S::SalesPaper::buttonPages);
    EXPECT_NE(pages, routes);
}

UI_BOTH_LANGUAGES(SalesPapersTest);
