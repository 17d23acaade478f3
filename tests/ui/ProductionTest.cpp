// The production card over the loopback server: its states and place label, the number the server offers,
// the product's recipe expanded into materials with their figures, the expenses, and its commands.
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/SerialsForm.h"
#include "AccountingUI/manufacturing/ManufacturingReportController.h"
#include "AccountingUI/manufacturing/ProductionController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "core/Coding.h"
#include "ui/ManufacturingSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;
namespace S = Components::Schemas;

namespace {

const std::string productions = ReportBooks::base + "/productions";

std::string expenseJson(const std::string &id, const std::string &code, const std::string &debit) {
    return R"({"account":{"id":")" + id + R"(","code":")" + code + R"(","nameAr":"حساب )" + code +
           R"(","nameEn":"Account )" + code + R"("},"debit":")" + debit + R"(","credit":"0"})";
}

QString errorText(const char *code) {
    return kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code)));
}

void focusField(CardBase &card, const QString &label) {
    QApplication::setActiveWindow(card.window());
    QLineEdit *line = cardField(card, label)->lineEdit();
    line->setFocus();
    line->selectAll();
    settleEvents();
}

// Types the text over the field's own and, unless told otherwise, leaves it with Tab.
void typeInto(CardBase &card, const QString &label, const QString &text, bool leave = true) {
    focusField(card, label);
    QLineEdit *line = cardField(card, label)->lineEdit();
    QTest::keyClick(line, Qt::Key_Backspace);
    typeText(line, text);
    if (leave)
        QTest::keyClick(line, Qt::Key_Tab);
    settleEvents();
}

void choose(CardBase &card, const QString &label, int index) {
    QComboBox *box = cardField(card, label)->comboBox();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
    settleEvents();
}

QJsonObject sentBody(const ReportBooks &data, const std::string &method) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(lastSentBody(data, method))).object();
}

int requestsTo(const ReportBooks &data, const std::string &method, const std::string &path) {
    int count = 0;
    for (const RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path == path)
            ++count;
    return count;
}

const QList<QString> everything = {u"manufacturing.manage"_s, u"manufacturing.approve"_s,
                                   u"manufacturing.void"_s,   u"stock.serials"_s,
                                   u"audit.view"_s,           u"items.view"_s};

class ProductionTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;
    QList<S::StoreInfo> stores;

    void books(QList<QString> permissions = everything) {
        ReportBooks::Setup setup = ReportBooks::plain(true, std::move(permissions));
        // An expense account of the chart; "1" stands for the two cash accounts as well.
        setup.moreAccounts = R"(,{"id":"a51","code":"5.1","nameAr":"أجور","nameEn":"Wages","type":"general",)"
                             R"("class":"expenses","isGroup":false,"isActive":true})";
        data = std::make_unique<ReportBooks>(setup);
        data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (std::optional<ScriptedReply> factory = factoryReply(r))
                return factory;
            if (r.method == "GET" && r.path == productions + "/step")
                return ScriptedReply::error(404, "notFound");
            if (r.method == "GET" && r.path == productions + "/next-number")
                return ScriptedReply::json(200, "5" + r.query.substr(r.query.size() - 2)); // 5 and the day
            return std::nullopt;
        });
        shell.books = data->books;
        stores = {
            api::decodeJson<S::StoreInfo>(QByteArray::fromStdString(storeJson("s1", 1, "الرئيسي", true))),
            api::decodeJson<S::StoreInfo>(QByteArray::fromStdString(storeJson("s2", 2, "المصنع", true))),
            api::decodeJson<S::StoreInfo>(QByteArray::fromStdString(storeJson("s3", 3, "القديم", false)))};
    }

    ProductionController *open(std::optional<S::ProductionView> saved = std::nullopt) {
        auto *card = new ProductionController(data->books, stores, std::move(saved));
        shell.push(card);
        bindCommandKeys(*card);
        showWindow(card, {1180, 820});
        idle(*card);
        spinUntil([&] { return !card->isBusy && card->isViewBuilt(); }, 3000);
        settleEvents();
        return card;
    }

    // Adds a row through the editor's form, each value into its column's input, then Save; the form is
    // gone (null) once it closed.
    QPointer<RowForm> addRow(CardBase &card, RowsEditor &editor, const QMap<int, QString> &values) {
        QTest::mouseClick(editor.add, Qt::LeftButton);
        QPointer<RowForm> form = openSheet<RowForm>(card);
        if (!form)
            return nullptr;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (QLineEdit *input = form->input(it.key()))
                typeText(input, it.value());
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        spinUntil([&] { return !form || !form->isVisible() || !form->error().isEmpty(); }, 3000);
        settleEvents();
        QApplication::setActiveWindow(card.window());
        settleEvents();
        return form && form->isVisible() ? form : nullptr;
    }

    static RowsEditor &editor(ProductionController &card, int which) { return *card.pages[0].editors[which]; }
};

} // namespace

// ---- States

TEST_P(ProductionTest, ThePlaceLabelAndTheCommandsFollowTheStatusAndAVoidedOrderIsNotEdited) {
    books();
    struct Case {
        const char *status; // empty: a new order
        QString place;
        bool voids, approves, serials;
    };
    const QList<Case> cases = {
        {"", kit::text(u"journal.status.new"_s), false, false, false},
        {"waiting", kit::text(u"voucher.state.waiting"_s), true, true, false},
        {"posted", QString(), true, false, true},
        {"voided", kit::text(u"voucher.state.voided"_s), false, false, false},
    };
    for (const Case &c : cases) {
        const std::string status = c.status;
        SCOPED_TRACE(status);
        ProductionController *card =
            open(status.empty() ? std::nullopt : std::optional(productionView(productionJson(status))));
        if (status.empty())
            spinUntil([&] { return card->suggested.has_value(); }, 3000);
        EXPECT_EQ(card->CardBase::place->text(), c.place);
        EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.23"_s) + (status.empty() ? QString() : u" 17"_s));
        EXPECT_EQ(command(*card, u"delete"_s)->isEnabled(), c.voids);
        EXPECT_EQ(command(*card, u"approve"_s)->isEnabled(), c.approves);
        EXPECT_EQ(command(*card, u"approve"_s)->inToolbar, c.approves)
            << "in the top bar for a waiting order";
        EXPECT_EQ(command(*card, u"serials"_s)->isEnabled(), c.serials);
        EXPECT_EQ(command(*card, u"preview"_s)->isEnabled(), !status.empty());
        if (!status.empty()) {
            EXPECT_EQ(card->place(), (Place{std::nullopt, u"production"_s, u"pr1"_s}));
        }
        saveScreenshot(card, u"production-"_s + (status.empty() ? u"new"_s : QString::fromStdString(status)));
        if (status.empty())
            continue;
        QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
        settleEvents();
        EXPECT_EQ(card->isEditing, status != "voided");
        EXPECT_EQ(card->message->text(),
                  status == "voided" ? errorText("production.wrongStatus") : QString());
    }

    // Without the right to manage productions a saved order is not edited, and nothing is said.
    books({u"manufacturing.view"_s});
    ProductionController *card = open(productionView(productionJson("waiting")));
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    EXPECT_FALSE(card->isEditing);
    EXPECT_TRUE(card->message->text().isEmpty());
}

// In a tab, which scrolls a screen taller than its window: a save refused for want of a product says so
// where it is seen, at a large window and at the smallest, and there no figure of the materials is cut.
TEST_P(ProductionTest, ARefusedSaveIsSeenAndNoFigureIsCutAtTheSmallestWindow) {
    books();
    QScrollArea tab;
    tab.setWidgetResizable(true);
    tab.setFrameShape(QFrame::NoFrame);
    auto *card = new ProductionController(data->books, stores, std::nullopt);
    shell.push(card);
    tab.setWidget(card);
    bindCommandKeys(*card);
    for (const QSize size : {QSize(1600, 1000), QSize(900, 560)}) {
        SCOPED_TRACE(size.width());
        showWindow(&tab, size);
        spinUntil([&] { return !card->isBusy && card->isViewBuilt(); }, 3000);
        settleEvents();
        tab.verticalScrollBar()->setValue(0);
        card->clearMessage();
        QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return !card->isBusy && !card->message->text().isEmpty(); }, 3000);
        ASSERT_FALSE(card->message->text().isEmpty());
        spinUntil([&] { return textInView(card->message); }, 3000);
        EXPECT_TRUE(textInView(card->message)) << "the message line scrolled into view";
        EXPECT_EQ(requestsTo(*data, "POST", productions), 0);
    }
    saveScreenshot(&tab, u"production-refused-smallest"_s);

    // Twenty chairs: every figure of the materials whole, none under the table's scroll bar.
    card->clearMessage();
    ASSERT_FALSE(addRow(*card, editor(*card, 0), {{0, u"P1"_s}, {3, u"20"_s}}));
    RowsEditor &materials = editor(*card, 1);
    ASSERT_EQ(materials.rows.size(), 2);
    settleEvents();
    QTableView *table = materials.grid.table();
    tab.ensureWidgetVisible(table);
    settleEvents();
    const QRect shown = table->viewport()->rect();
    for (int row = 0; row < table->model()->rowCount(); ++row)
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            const QRect cell = table->visualRect(table->model()->index(row, column));
            const QString text = table->model()->index(row, column).data().toString();
            if (!text.isEmpty()) {
                EXPECT_TRUE(shown.contains(cell)) << row << ' ' << column << ' ' << text.toStdString();
            }
        }
    // Beside the vertical scroll bar too, which more rows bring: the room spread over the text columns is
    // taken back once it shows.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    settleEvents();
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width())
        << "the columns fit beside the scroll bar";
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    saveScreenshot(&tab, u"production-smallest"_s);
}

TEST_P(ProductionTest, ANewOrderStartsInTheStoresOfTheOrderBeforeWhileTheyAreActive) {
    books();
    struct Case {
        const char *shownStore; // the product store of the order shown before
        QString materialStore, store;
    };
    const QList<Case> cases = {
        {"s2", u"s1"_s, u"s2"_s},
        {"s3", u"s1"_s, u"s1"_s}, // inactive in the screen's list: the first active store
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shownStore);
        ProductionController *card = open(productionView(productionJson("posted", c.shownStore)));
        QTest::keyClick(card, Qt::Key_N, Qt::ControlModifier);
        spinUntil([&] { return card->isEditing; }, 3000);
        ASSERT_FALSE(card->saved);
        EXPECT_EQ(card->draft.materialStoreId, c.materialStore);
        EXPECT_EQ(card->draft.storeId, c.store);
        EXPECT_FALSE(card->draft.item);
        EXPECT_TRUE(card->draft.materials.isEmpty());
    }
    // Without an active store both are empty; an inactive store that is the current one is offered.
    stores[0].isActive = stores[1].isActive = false;
    EXPECT_EQ(ProductionController::newDraft(*data->books, stores).storeId, QString());
    const QList<CardField::Entry> choices = ProductionController::storeChoices(stores, u"s3"_s);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].title, u"3 - "_s + kit::Texts::shared().name(u"القديم"_s, u"القديم EN"_s));
}

TEST_P(ProductionTest, TheFactoryBuildsTheCardOnceTheStoresAndTheOrderAnswered) {
    books();
    const ReadingMaker maker = readingMakers().value(ScreenKind::production);
    const DocumentLoader loader = documentLoaders().value(documentRow(u"production"_s));
    ASSERT_TRUE(maker && loader);
    // Nothing opens while the stores cannot be read.
    data->reply("GET " + ReportBooks::base + "/stores", ScriptedReply::error(500, "server.failed"));
    EXPECT_TRUE(testing_support::failure(maker(data->books, ScreenKind::production)));
    EXPECT_TRUE(testing_support::failure(loader(data->books, u"production"_s, u"pr1"_s)));

    data->reply("GET " + ReportBooks::base + "/stores",
                ScriptedReply::json(200, "[" + storeJson("s1", 1, "الرئيسي", true) + "]"));
    std::unique_ptr<ScreenController> fresh(testing_support::run(maker(data->books, ScreenKind::production)));
    auto *card = qobject_cast<ProductionController *>(fresh.get());
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->saved);
    EXPECT_EQ(card->stores.size(), 1);
    data->reply("GET " + productions + "/pr1", ScriptedReply::json(200, productionJson("posted")));
    std::unique_ptr<ScreenController> opened(
        testing_support::run(loader(data->books, u"production"_s, u"pr1"_s)));
    card = qobject_cast<ProductionController *>(opened.get());
    ASSERT_TRUE(card && card->saved);
    EXPECT_EQ(card->saved->number, 17);
}

// ---- The number

TEST_P(ProductionTest, TheSuggestedNumberFollowsTheDateAndNeverGoesOverTypedText) {
    books();
    std::atomic<bool> letGo = false;
    std::atomic<int> asked = 0;
    const Answering answering(*data, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (std::optional<ScriptedReply> factory = factoryReply(r))
            return factory;
        if (r.method == "GET" && r.path == productions + "/step")
            return ScriptedReply::error(404, "notFound");
        if (r.method != "GET" || r.path != productions + "/next-number")
            return std::nullopt;
        ++asked;
        ScriptedReply reply = ScriptedReply::json(200, "5" + r.query.substr(r.query.size() - 2));
        // The 6th answers late, after the user moved on.
        if (r.query == "date=2026-03-06")
            reply.held = [&letGo] {
                while (!letGo)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            };
        if (r.query == "date=2026-03-09")
            return ScriptedReply::error(500, "server.failed");
        return reply;
    });
    ProductionController *card = open();
    ASSERT_TRUE(card->isEditing);
    spinUntil([&] { return card->suggested.has_value(); }, 3000);
    ASSERT_TRUE(card->suggested) << "the working day's number";
    QLineEdit *number = cardField(*card, u"production.number"_s)->lineEdit();
    EXPECT_TRUE(number->hasFocus()) << "a new order starts in its number";
    EXPECT_EQ(number->text(), QString::number(*card->suggested));
    EXPECT_EQ(number->selectedText(), number->text()) << "typing replaces it";

    typeInto(*card, u"production.date"_s, u"06/03/2026"_s);
    spinUntil([&] { return asked == 2; }, 3000);
    EXPECT_TRUE(cardText(*card, u"production.number"_s).isEmpty()) << "no number of another day";
    typeInto(*card, u"production.date"_s, u"07/03/2026"_s);
    spinUntil([&] { return cardText(*card, u"production.number"_s) == u"507"_s; }, 3000);
    EXPECT_EQ(cardText(*card, u"production.number"_s), u"507"_s);
    letGo = true;
    spinUntil([&] { return card->pendingSuggestions == 0; }, 3000);
    settleEvents();
    EXPECT_EQ(card->suggested, 507) << "the answer for the 6th is dropped";
    EXPECT_EQ(cardText(*card, u"production.number"_s), u"507"_s);
    saveScreenshot(card, u"production-number"_s);

    // A failed request leaves the field empty without a word.
    typeInto(*card, u"production.date"_s, u"09/03/2026"_s);
    spinUntil([&] { return !card->suggested; }, 3000);
    EXPECT_TRUE(cardText(*card, u"production.number"_s).isEmpty());
    EXPECT_TRUE(card->message->text().isEmpty());

    // An answer arriving while the user types a number leaves the typing alone.
    letGo = false;
    typeInto(*card, u"production.date"_s, u"06/03/2026"_s);
    typeInto(*card, u"production.number"_s, u"8"_s, false);
    letGo = true;
    spinUntil([&] { return card->suggested == 506; }, 3000);
    settleEvents();
    EXPECT_EQ(cardText(*card, u"production.number"_s), u"8"_s);
    QTest::keyClick(cardField(*card, u"production.number"_s)->lineEdit(), Qt::Key_Tab);
    settleEvents();
    EXPECT_EQ(card->draft.number, 8) << "typed, so the order's own";
    typeInto(*card, u"production.number"_s, QString());
    EXPECT_FALSE(card->draft.number);
    EXPECT_EQ(cardText(*card, u"production.number"_s), u"506"_s) << "emptied: the suggestion shows again";

    // Passing through the field keeps the number absent: the server numbers the order.
    focusField(*card, u"production.number"_s);
    QTest::keyClick(cardField(*card, u"production.number"_s)->lineEdit(), Qt::Key_Tab);
    settleEvents();
    EXPECT_FALSE(card->draft.number);
    // So is a number typed that is the suggestion itself.
    typeInto(*card, u"production.number"_s, u"506"_s);
    EXPECT_EQ(card->draft.number, 506);
}

TEST_P(ProductionTest, OneRequestIdServesEveryRetryOfADraftAndASaveGivesANewOne) {
    books();
    ProductionController *card = open();
    ASSERT_TRUE(card->isEditing);
    // Saving without a product is refused before anything is sent.
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("production.itemUnknown"));
    EXPECT_EQ(requestsTo(*data, "POST", productions), 0);

    ASSERT_FALSE(addRow(*card, editor(*card, 0), {{0, u"P2"_s}, {3, u"4"_s}}));
    typeInto(*card, u"production.number"_s, u"17"_s);
    // The server's refusal of the typed number shows as it comes; the draft stays.
    data->reply("POST " + productions, ScriptedReply::error(409, "production.numberTaken"));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_TRUE(card->message->text().contains(u"production.numberTaken"_s)) << "the server's own code";
    EXPECT_TRUE(card->isEditing);
    EXPECT_EQ(card->draft.number, 17);
    const QString first = sentBody(*data, "POST").value(u"clientRequestId").toString();
    EXPECT_FALSE(first.isEmpty());
    data->reply("POST " + productions, ScriptedReply::json(200, productionJson("waiting")));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    ASSERT_TRUE(card->saved) << card->message->text().toStdString();
    EXPECT_EQ(sentBody(*data, "POST").value(u"clientRequestId").toString(), first) << "the retry";
    EXPECT_EQ(sentBody(*data, "POST").value(u"number").toInt(), 17);
    EXPECT_EQ(requestsTo(*data, "GET", ReportBooks::base + "/stock/serials/pr1"), 0) << "a waiting order";

    data->reply("PUT " + productions + "/pr1", ScriptedReply::json(200, productionJson("waiting")));
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const QJsonObject update = sentBody(*data, "PUT");
    EXPECT_EQ(update.value(u"version").toInt(), 2);
    const QString second = update.value(u"production").toObject().value(u"clientRequestId").toString();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, first) << "the saved order's draft is another draft";
}

// ---- The form

TEST_P(ProductionTest, TheRecipeBecomesTheMaterialsAndTheirFiguresFollowTheQuantityMade) {
    books();
    ProductionController *card = open();
    RowsEditor &product = editor(*card, 0);
    RowsEditor &materials = editor(*card, 1);

    // A quantity of 0 is refused and changes nothing.
    QPointer<RowForm> refused = addRow(*card, product, {{0, u"P1"_s}, {3, u"0"_s}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error(), errorText("production.quantityInvalid"));
    refused->reject();
    settleEvents();
    EXPECT_FALSE(card->draft.item);

    ASSERT_FALSE(addRow(*card, product, {{0, u"p1"_s}, {3, u"4"_s}}));
    ASSERT_TRUE(card->draft.item);
    EXPECT_EQ(product.rows[0][0], u"P1"_s) << "the server's code";
    struct Figure {
        QString code, perUnit, quantity, total;
    };
    const auto expect = [&](const QList<Figure> &figures) {
        ASSERT_EQ(materials.rows.size(), figures.size());
        for (qsizetype i = 0; i < figures.size(); ++i) {
            SCOPED_TRACE(figures[i].code.toStdString());
            EXPECT_EQ(materials.rows[i][0], figures[i].code);
            EXPECT_EQ(materials.rows[i][3], figures[i].perUnit);
            EXPECT_EQ(materials.rows[i][4], figures[i].quantity);
            EXPECT_EQ(materials.rows[i][7], figures[i].total);
        }
    };
    // Four chairs: 2.5 kg of wood at 4 and a box of nails at 1.5 each.
    expect({{u"M1"_s, u"2.5"_s, u"10"_s, u"40"_s}, {u"M2"_s, u"1"_s, u"4"_s, u"6"_s}});
    EXPECT_EQ(cardText(*card, u"production.materialsTotal"_s), kit::Amount::show(kit::Decimal(46)));
    EXPECT_EQ(cardText(*card, u"production.unitCost"_s), kit::Amount::show(kit::Amount::api(u"11.5")));
    EXPECT_EQ(product.rows[0][4], u"11.5"_s);
    EXPECT_EQ(requestsTo(*data, "GET", ReportBooks::base + "/recipes/p1"), 1);

    // Rows typed by hand, as worked figures: four made.
    struct Typed {
        bool byTotal;
        QString perUnit, quantity, damage;
        QString wantPerUnit, wantQuantity; // empty: refused
    };
    const QList<Typed> typed = {
        {false, u"2.5"_s, QString(), u"10"_s, u"2.5"_s, u"11"_s}, // 2.5 × 4 × 1.1
        {false, QString(), u"10"_s, u"25"_s, u"2"_s, u"10"_s},    // the need that gives the total
        {false, QString(), QString(), QString(), u"1"_s, u"4"_s},
        {true, QString(), u"11"_s, u"10"_s, u"2.5"_s, u"11"_s},
        {true, QString(), QString(), QString(), QString(), QString()},
    };
    for (const Typed &row : typed) {
        SCOPED_TRACE((row.perUnit + u'/' + row.quantity + u'/' + row.damage).toStdString());
        if (card->draft.byTotal() != row.byTotal)
            choose(*card, u"production.byTotal"_s, row.byTotal ? 1 : 0);
        const qsizetype before = materials.rows.size();
        QPointer<RowForm> form =
            addRow(*card, materials, {{0, u"M3"_s}, {3, row.perUnit}, {4, row.quantity}, {5, row.damage}});
        if (row.wantPerUnit.isEmpty()) {
            ASSERT_TRUE(form);
            EXPECT_EQ(form->error(), errorText("production.quantityInvalid"));
            form->reject();
            settleEvents();
            EXPECT_EQ(materials.rows.size(), before);
            continue;
        }
        ASSERT_FALSE(form);
        ASSERT_EQ(materials.rows.size(), before + 1);
        EXPECT_EQ(materials.rows.last()[3], row.wantPerUnit);
        EXPECT_EQ(materials.rows.last()[4], row.wantQuantity);
        if (row.damage.isEmpty()) {
            EXPECT_TRUE(materials.rows.last()[5].isEmpty()) << "no waste shows empty";
        }
        materials.grid.reveal(int(before));
        QTest::mouseClick(materials.remove, Qt::LeftButton);
        settleEvents();
    }
    choose(*card, u"production.byTotal"_s, 0);

    // The same product at another quantity keeps its rows, a hand-typed one too, and follows it.
    ASSERT_FALSE(addRow(*card, materials, {{0, u"M3"_s}, {3, u"2"_s}}));
    product.grid.reveal(0);
    QTest::mouseClick(product.remove, Qt::LeftButton);
    settleEvents();
    // Removing the product keeps the rows, the hand-typed one too, for one unit; choosing it again brings
    // its recipe back.
    EXPECT_FALSE(card->draft.item);
    EXPECT_EQ(card->draft.quantity, kit::Decimal(1));
    expect({{u"M1"_s, u"2.5"_s, u"2.5"_s, u"10"_s},
            {u"M2"_s, u"1"_s, u"1"_s, u"1.5"_s},
            {u"M3"_s, u"2"_s, u"2"_s, u"1"_s}});
    ASSERT_FALSE(addRow(*card, product, {{0, u"P1"_s}, {3, u"2"_s}}));
    expect({{u"M1"_s, u"2.5"_s, u"5"_s, u"20"_s}, {u"M2"_s, u"1"_s, u"2"_s, u"3"_s}});
    ASSERT_FALSE(addRow(*card, materials, {{0, u"M3"_s}, {3, u"2"_s}}));
    ASSERT_FALSE(addRow(*card, product, {{0, u"P1"_s}, {3, u"6"_s}}));
    expect({{u"M1"_s, u"2.5"_s, u"15"_s, u"60"_s},
            {u"M2"_s, u"1"_s, u"6"_s, u"9"_s},
            {u"M3"_s, u"2"_s, u"12"_s, u"6"_s}});
    EXPECT_EQ(requestsTo(*data, "GET", ReportBooks::base + "/recipes/p1"), 1) << "read once per screen";
    saveScreenshot(card, u"production-filled"_s);

    // Another product without a recipe keeps the rows, the hand-typed one too.
    ASSERT_FALSE(addRow(*card, product, {{0, u"P2"_s}, {3, u"6"_s}}));
    EXPECT_EQ(card->draft.item->id, u"p2"_s);
    expect({{u"M1"_s, u"2.5"_s, u"15"_s, u"60"_s},
            {u"M2"_s, u"1"_s, u"6"_s, u"9"_s},
            {u"M3"_s, u"2"_s, u"12"_s, u"6"_s}});
    EXPECT_EQ(product.rows.size(), 1) << "the table shows one product";

    // The copy made for a language switch knows what this screen learned.
    std::unique_ptr<ScreenController> copy(card->freshCopy());
    auto *twin = qobject_cast<ProductionController *>(copy.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->known.keys().size(), card->known.keys().size());
    EXPECT_TRUE(twin->recipes.contains(u"p1"_s));
    EXPECT_EQ(twin->suggested, card->suggested);
    EXPECT_EQ(twin->draft, card->draft);
}

TEST_P(ProductionTest, AnExpenseRowKeepsAnAccountTheListNoLongerHas) {
    books();
    // "9.9" is an account the chart no longer lists.
    const std::string expenses =
        "[" + expenseJson("a99", "9.9", "5") + "," + expenseJson("a51", "5.1", "2") + "]";
    ProductionController *card = open(productionView(productionJson("waiting", "s1", expenses)));
    RowsEditor &rows = editor(*card, 2);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0][0], u"9.9"_s) << "shown as the order named it";
    EXPECT_EQ(rows.rows[0][1], kit::Texts::shared().name(u"حساب 9.9"_s, u"Account 9.9"_s));
    EXPECT_TRUE(rows.rows[0][3].isEmpty()) << "a credit of 0 shows empty";
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(card->isEditing);

    struct Account {
        QString typed;
        QString id; // empty: refused
    };
    const QList<Account> accounts = {
        {u"٥.١"_s, u"a51"_s},  // Arabic-Indic digits
        {u"wag"_s, u"a51"_s},  // the one account whose name holds it
        {u"1"_s, QString()},   // two accounts begin so
        {u"zzz"_s, QString()}, // none
        {u"2"_s, u"a21"_s},    // the group "2" is never offered
    };
    for (const Account &a : accounts) {
        SCOPED_TRACE(a.typed.toStdString());
        QPointer<RowForm> form = addRow(*card, rows, {{0, a.typed}, {2, u"3"_s}});
        if (a.id.isEmpty()) {
            ASSERT_TRUE(form);
            EXPECT_EQ(form->error(), errorText("client.chooseAccount"));
            form->reject();
            settleEvents();
            continue;
        }
        ASSERT_FALSE(form);
        EXPECT_EQ(card->draft.expenses.last().accountId, a.id);
    }
    // Opened again, the row keeps that account while its code stands.
    doubleClickRow(rows.grid, 0);
    QPointer<RowForm> again = openSheet<RowForm>(*card);
    ASSERT_TRUE(again);
    retype(again->input(2), u"5.5"_s);
    QTest::mouseClick(again->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !again || !again->isVisible(); }, 3000);
    ASSERT_FALSE(again && again->isVisible()) << again->error().toStdString();
    settleEvents();
    QApplication::setActiveWindow(card->window());
    settleEvents();
    ASSERT_EQ(card->draft.expenses.size(), 5);
    EXPECT_EQ(card->draft.expenses[0].debit, kit::Amount::api(u"5.5"));
    EXPECT_EQ(card->draft.expenses[0].accountId, u"a99"_s) << "written back unchanged";
    EXPECT_EQ(rows.grid.rows.last().cells[2], kit::Amount::show(kit::Amount::api(u"16.5"))) << "the debits";
    EXPECT_EQ(cardText(*card, u"production.expensesTotal"_s), kit::Amount::show(kit::Amount::api(u"16.5")));
    saveScreenshot(card, u"production-expenses"_s);

    data->reply("PUT " + productions + "/pr1", ScriptedReply::json(200, productionJson("waiting")));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const QJsonArray sent =
        sentBody(*data, "PUT").value(u"production").toObject().value(u"expenses").toArray();
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0].toObject().value(u"accountId").toString(), u"a99"_s);
    EXPECT_EQ(sent[0].toObject().value(u"debit").toString(), u"5.5"_s);
}

// ---- Commands

TEST_P(ProductionTest, APostedSaveOffersTheMissingSerialNumbersAndTheSerialsKeysOpenThem) {
    books();
    const std::string serials = ReportBooks::base + "/stock/serials/pr1";
    data->reply("GET " + serials,
                ScriptedReply::json(200, R"([{"itemId":"p1","code":"P1","name":"كرسي","nameEn":"Chair",)"
                                         R"("quantity":"4","isIn":true,"serials":[{"number":"C-1"}]}])"));
    data->reply("PUT " + productions + "/pr1", ScriptedReply::json(200, productionJson("posted")));
    ProductionController *card = open(productionView(productionJson("waiting")));
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    ASSERT_EQ(card->saved->status, S::ProductionStatus::posted);
    SerialsForm *form = shownChild<SerialsForm>(*card);
    ASSERT_TRUE(form) << "four chairs, one number";
    EXPECT_EQ(form->chosen, u"p1"_s);
    saveScreenshot(form, u"production-serials"_s);
    form->reject();
    spinUntil([&] { return !presentsSheet(card); }, 3000);

    // On request, an order without numbered items says so; both keys ask.
    data->reply("GET " + serials, ScriptedReply::json(200, "[]"));
    for (const Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::AltModifier}) {
        SCOPED_TRACE(modifier == Qt::ShiftModifier ? "Shift+F1" : "Alt+F1");
        card->clearMessage();
        QApplication::setActiveWindow(card->window());
        settleEvents();
        const int before = requestsTo(*data, "GET", serials);
        QTest::keyClick(card, Qt::Key_F1, modifier);
        spinUntil([&] { return card->message->text() == card->t(u"serial.none"); }, 3000);
        EXPECT_EQ(card->message->text(), card->t(u"serial.none"));
        EXPECT_EQ(requestsTo(*data, "GET", serials), before + 1);
    }
}

TEST_P(ProductionTest, ApproveAsksNothingAndVoidAsksAReason) {
    books();
    data->reply("POST " + productions + "/pr1/approve", ScriptedReply::json(200, productionJson("posted")));
    data->reply("POST " + productions + "/pr1/void", ScriptedReply::json(200, productionJson("voided")));
    ProductionController *card = open(productionView(productionJson("waiting")));
    ASSERT_TRUE(runCommand(card->commands(), u"approve"_s));
    idle(*card);
    EXPECT_FALSE(card->findChild<Alert *>()) << "no question";
    EXPECT_EQ(sentBody(*data, "POST").value(u"version").toInt(), 2);
    ASSERT_EQ(card->saved->status, S::ProductionStatus::posted);
    EXPECT_TRUE(card->CardBase::place->text().isEmpty());
    EXPECT_FALSE(command(*card, u"approve"_s)->isEnabled()) << "a posted order is approved already";

    // Void: the prompt cancelled sends nothing; a reason voids.
    auto cancelled = start(command(*card, u"delete"_s)->run());
    Alert *alert = shownChild<Alert>(*card);
    ASSERT_TRUE(alert);
    QTest::mouseClick(static_cast<QWidget *>(alert->buttons()[1]), Qt::LeftButton);
    cancelled.result();
    EXPECT_EQ(requestsTo(*data, "POST", productions + "/pr1/void"), 0);
    QApplication::setActiveWindow(card->window());
    settleEvents();
    QTest::keyClick(card, Qt::Key_Delete, Qt::AltModifier);
    alert = shownChild<Alert>(*card, [](Alert *shown) { return shown->isVisible(); });
    ASSERT_TRUE(alert);
    QStringList said;
    for (const QLabel *label : alert->findChildren<QLabel *>())
        said.append(label->text());
    EXPECT_TRUE(said.contains(kit::text(u"production.voidDraftHint"_s))) << said.join(u'|').toStdString();
    typeText(alert->focusWidget(), u"wrong wood"_s);
    saveScreenshot(alert, u"production-void"_s);
    QTest::mouseClick(static_cast<QWidget *>(alert->buttons()[0]), Qt::LeftButton);
    spinUntil([&] { return card->saved->status == S::ProductionStatus::voided; }, 3000);
    idle(*card);
    EXPECT_EQ(sentBody(*data, "POST").value(u"reason").toString(), u"wrong wood"_s);
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"voucher.state.voided"_s));
    for (const char *id : {"delete", "approve", "serials"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_TRUE(command(*card, u"preview"_s)->isEnabled());
}

TEST_P(ProductionTest, ViewBringsTheProductionsReportOfTheTabForwardOrPushesOne) {
    books();
    ProductionController *card = open(productionView(productionJson("posted")));
    const qsizetype before = shell.pushed.size();
    QTest::keyClick(card, Qt::Key_F5);
    settleEvents();
    ASSERT_EQ(shell.pushed.size(), before + 1);
    auto *report = qobject_cast<ManufacturingReportController *>(shell.pushed.last().data());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->report, S::ManufacturingReport::productions);
    QTest::keyClick(card, Qt::Key_F5);
    settleEvents();
    EXPECT_EQ(shell.pushed.size(), before + 1) << "the report on the tab comes forward";
    EXPECT_EQ(shell.broughtForward, 1);
}

TEST_P(ProductionTest, TheProductsCardAndTheHistoryOpenThroughTheShell) {
    books();
    QList<kit::LogFilter> logs;
    const LogOpener kept = logOpener();
    logOpener() = [&logs](ScreenController *, kit::LogFilter filter, QString) { logs.append(filter); };
    ProductionController *card = open(productionView(productionJson("posted")));
    QTest::keyClick(card, Qt::Key_F7);
    settleEvents();
    EXPECT_EQ(shell.opened, QStringList{u"item p1"_s});
    ASSERT_TRUE(runCommand(card->commands(), u"history"_s));
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].entityId, u"pr1"_s);
    logOpener() = kept;

    // A product chosen while editing opens too; without "audit.view" there is no history.
    books({u"manufacturing.manage"_s});
    card = open();
    ASSERT_FALSE(addRow(*card, editor(*card, 0), {{0, u"P2"_s}}));
    EXPECT_TRUE(command(*card, u"item"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"history"_s)->isEnabled());
}

UI_BOTH_LANGUAGES(ProductionTest);
