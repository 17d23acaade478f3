// The workshop's screens over the loopback server: the job card with its customer, motorcycle, parts,
// plan and sales invoice; the workshop customer with motorcycles; the service sheet with its discount and
// closing; the recall with its vehicles and import; and the maintenance report in its four kinds.
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/workshop/JobCardController.h"
#include "AccountingUI/workshop/MaintenanceReportController.h"
#include "AccountingUI/workshop/RecallController.h"
#include "AccountingUI/workshop/ServiceSheetController.h"
#include "AccountingUI/workshop/WorkshopCustomerController.h"
#include "core/Coding.h"
#include "ui/CardSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

const std::string customersPath = ReportBooks::base + "/workshop-customers";
const std::string cardsPath = ReportBooks::base + "/job-cards";
const std::string sheetsPath = ReportBooks::base + "/service-sheets";
const std::string recallsPath = ReportBooks::base + "/recalls";
const std::string reportsPath = ReportBooks::base + "/maintenance-reports/";

const std::string sami =
    R"({"id":"c1","number":1,"version":1,"name":"Sami","phone1":"0791","address1":"Amman","motorcycles":[)"
    R"({"id":"m1","modelName":"Alpha","modelYear":"2020","plate":"X1","vin":"VIN1AAA"},)"
    R"({"id":"m2","modelName":"Alpha","modelYear":"2022","plate":"X2","vin":"VIN2BBB"}]})";
const std::string rana = R"({"id":"c2","number":2,"version":1,"name":"Rana","motorcycles":[)"
                         R"({"id":"m3","modelName":"Beta","plate":"K9","vin":"ZX900"}]})";
const std::string omar = R"({"id":"c3","number":3,"version":1,"name":"Omar","motorcycles":[]})";

std::string savedCard(const std::string &quantity = "2") {
    return R"({"id":"j1","number":17,"version":1,"staff":"Lina","customer":)" + sami +
           R"(,"motorcycleId":"m2","type":"warranty","receivedOn":"2026-01-10","isFinished":false,"cost":"0",)"
           R"("plan":{"tire":"front"},"parts":[{"itemId":"i1","code":"100","name":"زيت","quantity":")" +
           quantity + R"(","price":"11","total":"22"}],"total":"22"})";
}

const char *savedSheet =
    R"({"id":"s1","number":5,"version":1,"date":"2026-01-10","time":"07:09","customerId":"a11",)"
    R"("works":[{"text":"Oil change","amount":"33.335"}],"parts":[{"itemId":"i1","code":"100","name":"زيت",)"
    R"("amount":"12.5"}],"labour":"33.335","partsTotal":"12.5","total":"45.835","discount":"10",)"
    R"("discountIsPercent":true,"discountAmount":"4.584","net":"41.251","isClosed":false})";

const char *reportTable =
    R"({"title":"T","columns":[{"title":"No","kind":"code","width":5},{"title":"Customer","kind":"text",)"
    R"("width":20},{"title":"Day","kind":"date","width":20},{"title":"Total","kind":"amount","width":10}],)"
    R"("rows":[{"cells":["17","Sami","2024-03-05","25"],"isStrong":true,"link":{"type":"jobCard","id":"j1"}},)"
    R"({"cells":["18","Rana","","abc"],"isStrong":false}],"totals":["","","","25"]})";

QString shownIn(CardBase &card, const QString &label) {
    CardField *field = fieldOf(card, label);
    if (!field)
        return {};
    if (QComboBox *box = field->comboBox(); box && !box->isEditable())
        return box->currentText();
    return field->lineEdit() ? field->lineEdit()->text() : QString();
}

QPointer<RowForm> shownForm(QWidget &screen) {
    return openSheet<RowForm>(screen);
}

class WorkshopTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    InvoiceKeepingShell shell;

    void books(QList<QString> permissions, std::optional<bool> cash = std::nullopt) {
        ReportBooks::Setup setup = ReportBooks::plain(true, std::move(permissions));
        setup.cashByDefault = cash;
        data = std::make_unique<ReportBooks>(setup);
        data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (r.method == "GET" && r.path == customersPath)
                return ScriptedReply::json(200, "[" + sami + "," + rana + "," + omar + "]");
            return shopWithoutSteps(r);
        });
        shell.books = data->books;
    }

    template <class Screen> Screen *show(Screen *screen, QSize size = {1120, 720}) {
        return showLoaded(shell, screen, size);
    }

    // A new job card that knows the three customers.
    JobCardController *newCard() {
        auto *card = show(new JobCardController(data->books));
        testing_support::spinUntil([&] { return card->customers().size() == 3; }, 3000);
        settleEvents();
        return card;
    }

    // Adds a row through the editor's form: the values go into the form's inputs, then Save. The form
    // is gone (null) once it closed.
    QPointer<RowForm> addRow(CardBase &card, RowsEditor &editor, const QMap<int, QString> &values) {
        QTest::mouseClick(editor.add, Qt::LeftButton);
        QPointer<RowForm> form = shownForm(card);
        if (!form)
            return nullptr;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (QLineEdit *input = form->input(it.key()))
                typeText(input, it.value());
        confirm(form);
        return form;
    }
};

const QList<QString> manager = {u"maintenance.manage"_s, u"sales.manage"_s};

} // namespace

// ---- the job card

TEST_P(WorkshopTest, TypedTextChoosesTheCustomerAndTheMotorcycle) {
    books(manager);
    JobCardController *card = newCard();
    ASSERT_TRUE(card->isEditing);
    // Typed into the customer box: one with two motorcycles chooses none of them.
    typeInto(*card, u"workshop.name"_s, u"1 - Sami"_s);
    EXPECT_EQ(card->draft.card.customerId, u"c1"_s);
    EXPECT_FALSE(card->draft.card.motorcycleId);
    EXPECT_EQ(card->motorcycleBox->count(), 2);
    EXPECT_EQ(shownIn(*card, u"workshop.phone1"_s), u"0791"_s);

    struct Motorcycle {
        QString typed;
        std::optional<QString> chosen;
        std::optional<QString> pending;
    };
    const QList<Motorcycle> motorcycles = {
        {u"alpha"_s, std::nullopt, u"alpha"_s}, // two of the model: none
        {u"alpha - x2"_s, u"m2"_s, std::nullopt},
        {u"X1"_s, u"m1"_s, std::nullopt},   // a plate prefix in capitals
        {u"VIN2"_s, u"m2"_s, std::nullopt}, // a VIN prefix in capitals
        {u"zzz"_s, std::nullopt, u"zzz"_s},
        {QString(), std::nullopt, std::nullopt},
    };
    // The rule itself: typed keys would take the box's inline completion of "alpha".
    for (const Motorcycle &m : motorcycles) {
        card->motorcycleTyped(m.typed);
        EXPECT_EQ(card->draft.card.motorcycleId, m.chosen) << m.typed.toStdString();
        EXPECT_EQ(card->draft.motorcycleText, m.pending) << m.typed.toStdString();
    }
    typeInto(*card, u"workshop.motorcycle"_s, u"x1"_s);
    ASSERT_EQ(card->draft.card.motorcycleId, u"m1"_s);
    EXPECT_EQ(shownIn(*card, u"workshop.vin"_s), u"VIN1AAA"_s);

    struct Customer {
        QString typed;
        QString id;
        std::optional<QString> motorcycle;
        std::optional<QString> pending;
        int motorcycles; // in the box
    };
    const QList<Customer> customers = {
        {u"1"_s, u"c1"_s, u"m1"_s, std::nullopt, 2}, // the same customer by number keeps the motorcycle
        {u"2"_s, u"c2"_s, u"m3"_s, std::nullopt, 1}, // its only motorcycle is taken
        {u"3 - Omar"_s, u"c3"_s, std::nullopt, std::nullopt, 0},
        {u"nobody"_s, QString(), std::nullopt, u"nobody"_s, 0},
        {QString(), QString(), std::nullopt, QString(), 0},
    };
    for (const Customer &c : customers) {
        typeInto(*card, u"workshop.name"_s, c.typed);
        EXPECT_EQ(card->draft.card.customerId, c.id) << c.typed.toStdString();
        EXPECT_EQ(card->draft.card.motorcycleId, c.motorcycle) << c.typed.toStdString();
        EXPECT_EQ(card->draft.customerText.value_or(QString()), c.pending.value_or(QString()))
            << c.typed.toStdString();
        EXPECT_EQ(card->motorcycleBox->count(), c.motorcycles) << c.typed.toStdString();
    }
    typeInto(*card, u"workshop.name"_s, u"nobody"_s);
    EXPECT_EQ(shownIn(*card, u"workshop.name"_s), u"nobody"_s) << "a text that names nobody stays on show";
    EXPECT_TRUE(shownIn(*card, u"workshop.phone1"_s).isEmpty());
}

TEST_P(WorkshopTest, ANewCardStartsWithItsDefaultsAndIsRefusedWithoutCustomerOrWithAnUnknownMotorcycle) {
    books(manager);
    JobCardController *card = newCard();
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.47"_s));
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    EXPECT_EQ(shownIn(*card, u"job.staff"_s), u"Sam Carter"_s) << "the signed-in user";
    EXPECT_TRUE(shownIn(*card, u"job.number"_s).isEmpty());
    EXPECT_EQ(shownIn(*card, u"job.type"_s), kit::text(u"jobType.periodic"_s));
    EXPECT_EQ(shownIn(*card, u"job.isFinished"_s), kit::text(u"maintenance.no"_s));
    EXPECT_TRUE(shownIn(*card, u"job.isRecall"_s).isEmpty());
    for (const char *id : {"toSale", "preview", "print", "printParts", "printReceipt"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_TRUE(command(*card, u"addCustomer"_s)->isEnabled());
    saveScreenshot(card, u"job-card-new"_s);

    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("maintenance.customerRequired"));
    typeInto(*card, u"workshop.name"_s, u"1 - Sami"_s);
    typeInto(*card, u"workshop.motorcycle"_s, u"gamma"_s);
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("maintenance.motorcycleUnknown"));
    EXPECT_EQ(requestsTo(*data, "POST", cardsPath), 0) << "nothing is sent before both are known";

    // The plan page: one field typed, the twelve others stay none.
    QTest::mouseClick(card->tabs, Qt::LeftButton, {}, card->tabs->tabRect(1).center());
    settleEvents();
    saveScreenshot(card, u"job-card-plan"_s);
    typeInto(*card, u"jobPlan.tire"_s, u"front worn"_s);
    ASSERT_TRUE(card->draft.card.plan);
    S::JobPlan expected;
    expected.tire = u"front worn"_s;
    EXPECT_EQ(*card->draft.card.plan, expected);

    QTest::mouseClick(card->tabs, Qt::LeftButton, {}, card->tabs->tabRect(0).center());
    settleEvents();
    typeInto(*card, u"workshop.motorcycle"_s, u"x2"_s);
    typeInto(*card, u"job.odometer"_s, u"-5"_s);
    EXPECT_EQ(card->message->text(), errorText("employee.numberInvalid"));
    typeInto(*card, u"job.odometer"_s, u"١٢٠٠"_s);
    EXPECT_EQ(card->draft.card.odometer, 1200);
    typeInto(*card, u"job.cost"_s, QString());
    EXPECT_EQ(card->draft.card.cost, u"0"_s);
    data->reply("POST " + cardsPath, ScriptedReply::json(200, savedCard()));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const std::string body = lastSentBody(*data, "POST");
    EXPECT_NE(body.find(R"("customerId":"c1")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("motorcycleId":"m2")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("parts":[])"), std::string::npos) << body;
    ASSERT_TRUE(card->saved) << card->message->text().toStdString();
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.47"_s) + u" 17"_s);
    EXPECT_EQ(shownIn(*card, u"job.staff"_s), u"Lina"_s);
    EXPECT_TRUE(card->CardBase::place->text().isEmpty());
}

TEST_P(WorkshopTest, APartRowTakesTheItemsOwnCodeOneAndItsPriceAndAsksBeforeASearchMatch) {
    books(manager);
    JobCardController *card = newCard();
    typeInto(*card, u"workshop.name"_s, u"2"_s);
    RowsEditor &parts = *card->pages[0].editors[0];
    QPointer<RowForm> form = addRow(*card, parts, {{0, u"A-100"_s}});
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(parts.rows.size(), 1);
    EXPECT_EQ(parts.rows[0], (QStringList{u"100"_s, kit::Texts::shared().name(u"زيت"_s, u"زيت EN"_s), u"1"_s,
                                          u"12.5"_s, u"12.5"_s}));

    // A code the server does not know whose search finds one item: shown first, taken on the second save.
    form = addRow(*card, parts, {{0, u"brk"_s}, {3, u"4"_s}});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->error(), errorText("item.confirmFound",
                                       {{u"code"_s, u"200"_s},
                                        {u"name"_s, kit::Texts::shared().name(u"فحمات"_s, u"فحمات EN"_s)}}));
    saveScreenshot(form, u"job-card-part-confirm"_s);
    EXPECT_EQ(parts.rows.size(), 1) << "nothing is taken before the user confirms";
    confirm(form);
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(parts.rows.size(), 2);
    EXPECT_EQ(parts.rows[1][0], u"200"_s);
    EXPECT_EQ(parts.rows[1][3], u"4"_s);
    ASSERT_EQ(parts.grid.rows.size(), 3);
    EXPECT_TRUE(parts.grid.rows[2].isStrong);
    EXPECT_EQ(parts.grid.rows[2].cells[4], kit::Amount::show(kit::Amount::api(u"16.5"))) << "the totals line";
    saveScreenshot(card, u"job-card-parts"_s);

    data->reply("POST " + cardsPath, ScriptedReply::json(200, savedCard()));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const std::string body = lastSentBody(*data, "POST");
    EXPECT_NE(body.find(R"("parts":[{"itemId":"i1","price":"12.5","quantity":"1"},)"
                        R"({"itemId":"i2","price":"4","quantity":"1"}])"),
              std::string::npos)
        << body;
}

TEST_P(WorkshopTest, ASavedCardBecomesAnUnsavedSaleAndOpensItsCustomer) {
    for (const std::optional<bool> cash : {std::optional<bool>(), std::optional<bool>(false)}) {
        books(manager, cash);
        shell.invoices.clear();
        auto *card = show(new JobCardController(data->books, parsed<S::JobCardView>(savedCard())));
        EXPECT_EQ(card->place(), (Place{std::nullopt, u"jobCard"_s, u"j1"_s}));
        EXPECT_EQ(shownIn(*card, u"job.type"_s), kit::text(u"jobType.warranty"_s));
        EXPECT_EQ(shownIn(*card, u"workshop.motorcycle"_s), u"Alpha - X2"_s);
        QStringList toolbar;
        for (const std::optional<Command> &each : card->commands())
            if (each && each->inToolbar)
                toolbar.append(each->id);
        for (const char *id : {"addCustomer", "toSale", "preview", "print"})
            EXPECT_TRUE(toolbar.contains(QString::fromLatin1(id))) << id;
        EXPECT_FALSE(toolbar.contains(u"printParts"_s));
        EXPECT_FALSE(toolbar.contains(u"printReceipt"_s));
        if (!cash)
            saveScreenshot(card, u"job-card-saved"_s);
        data->reply("GET " + ReportBooks::base + "/item-lists",
                    ScriptedReply::json(200, R"([{"id":"u1","kind":"unit","name":"Piece"},)"
                                             R"({"id":"g1","kind":"group","name":"Oils"}])"));
        ASSERT_TRUE(runCommand(card->commands(), u"toSale"_s));
        idle(*card);
        ASSERT_EQ(shell.invoices.size(), 1) << card->message->text().toStdString();
        const kit::InvoiceDraft &invoice = shell.invoices[0];
        EXPECT_EQ(invoice.payment, cash ? S::PaymentMode::credit : S::PaymentMode::cash);
        EXPECT_EQ(invoice.partyName, u"Sami"_s);
        EXPECT_FALSE(invoice.party);
        EXPECT_EQ(invoice.notes, kit::text(u"map.4.47"_s) + u" 17"_s);
        ASSERT_EQ(invoice.lines.size(), 1);
        EXPECT_EQ(invoice.lines[0].quantity, kit::Amount::api(u"2"));
        EXPECT_EQ(invoice.lines[0].price, kit::Amount::api(u"11")) << "the card's price, not the item's";
    }
    // The customer's screen through the shell's opening; a card without customer pushes a new one.
    QTest::keyClick(shell.pushed.last(), Qt::Key_F7);
    settleEvents();
    EXPECT_EQ(shell.opened, QStringList{u"workshopCustomer c1"_s});
    JobCardController *fresh = newCard();
    const qsizetype before = shell.pushed.size();
    QTest::keyClick(fresh, Qt::Key_F7);
    settleEvents();
    ASSERT_EQ(shell.pushed.size(), before + 1);
    auto *customer = qobject_cast<WorkshopCustomerController *>(shell.pushed.last().data());
    ASSERT_TRUE(customer);
    EXPECT_FALSE(customer->saved);
    EXPECT_TRUE(customer->draft.name.isEmpty());
}

TEST_P(WorkshopTest, APartFigureThatDoesNotReadStopsTheSaleNamingItsLine) {
    books(manager);
    auto *card = show(new JobCardController(data->books, parsed<S::JobCardView>(savedCard("2x"))));
    data->server.clear();
    ASSERT_TRUE(runCommand(card->commands(), u"toSale"_s));
    idle(*card);
    EXPECT_TRUE(shell.invoices.isEmpty());
    EXPECT_EQ(card->message->text(), errorText("client.lineFigureInvalid", {{u"line"_s, u"1"_s}}));
    EXPECT_EQ(requestsUnder(*data, ReportBooks::base + "/item"), 0) << "nothing is fetched for it";

    books({u"maintenance.manage"_s});
    card = show(new JobCardController(data->books, parsed<S::JobCardView>(savedCard())));
    EXPECT_FALSE(command(*card, u"toSale"_s)->isEnabled()) << "selling needs its own right";
}

// ---- the workshop customer

TEST_P(WorkshopTest, ACustomersMotorcyclesKeepTheirIdsAndNewOnesGoWithout) {
    books(manager);
    auto *card = show(new WorkshopCustomerController(data->books, parsed<S::WorkshopCustomerView>(sami)));
    EXPECT_EQ(card->screenTitle(), kit::text(u"workshop.title"_s) + u" 1"_s);
    RowsEditor &motorcycles = *card->pages[0].editors[0];
    EXPECT_EQ(motorcycles.grid.columns().size(), 4) << "the id column is never shown";
    saveScreenshot(card, u"workshop-customer"_s);
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(card->isEditing);
    typeInto(*card, u"workshop.phone2"_s, u"٠٧٩٥"_s);
    EXPECT_EQ(card->draft.phone2, u"0795"_s);
    doubleClickRow(motorcycles.grid, 0);
    QPointer<RowForm> form = shownForm(*card);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->input(4)) << "the form asks for four values";
    retype(form->input(2), u"X9"_s);
    confirm(form);
    ASSERT_TRUE(closed(form));
    ASSERT_TRUE(closed(addRow(*card, motorcycles, {{0, u"Gamma"_s}})));
    ASSERT_TRUE(card->draft.motorcycles);
    const QList<S::Motorcycle> &kept = *card->draft.motorcycles;
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0].id, u"m1"_s);
    EXPECT_EQ(kept[0].plate, u"X9"_s);
    EXPECT_EQ(kept[1].id, u"m2"_s);
    EXPECT_FALSE(kept[2].id);
    EXPECT_FALSE(kept[2].plate) << "an empty cell is none";
    data->reply("PUT " + customersPath + "/c1", ScriptedReply::json(200, sami));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const std::string body = lastSentBody(*data, "PUT");
    EXPECT_FALSE(card->isEditing) << card->message->text().toStdString();
    EXPECT_NE(body.find(R"("id":"m1")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"({"modelName":"Gamma"})"), std::string::npos) << body;
}

// ---- the service sheet

TEST_P(WorkshopTest, TheDiscountIsReadAsTypedAndNeverTakesTheNetBelowZero) {
    books(manager);
    auto *sheet = show(new ServiceSheetController(data->books));
    EXPECT_EQ(sheet->screenTitle(), kit::text(u"map.10.08"_s));
    EXPECT_EQ(shownIn(*sheet, u"service.time"_s).size(), 5);
    for (const char *id : {"closeFile", "preview", "print"})
        EXPECT_FALSE(command(*sheet, QString::fromLatin1(id))->isEnabled()) << id;
    RowsEditor &works = *sheet->pages[0].editors[0];
    ASSERT_TRUE(closed(addRow(*sheet, works, {{0, u"Oil change"_s}, {1, u"33.335"_s}})));
    ASSERT_EQ(works.rows.size(), 1);
    struct Case {
        QString typed;
        std::optional<QString> discount; // stored; none: refused
        bool percent;
        QString net;
        QString shown;
    };
    const QList<Case> cases = {
        {u"10%"_s, u"10"_s, true, u"30.001"_s, u"10%"_s},
        {u"٪10"_s, u"10"_s, true, u"30.001"_s, u"10%"_s},
        {u"5"_s, u"5"_s, false, u"28.335"_s, u"5.000"_s},
        {u"10.1234"_s, std::nullopt, false, u"28.335"_s, u"10.1234"_s}, // refused, the text kept
        {QString(), u"0"_s, false, u"33.335"_s, QString()},
    };
    for (const Case &c : cases) {
        sheet->clearMessage();
        typeInto(*sheet, u"service.discount"_s, c.typed);
        const std::string name = c.typed.toStdString();
        if (c.discount) {
            EXPECT_EQ(sheet->draft.sheet.discount, c.discount) << name;
            EXPECT_EQ(sheet->draft.sheet.discountIsPercent, c.percent) << name;
            EXPECT_TRUE(sheet->message->text().isEmpty()) << name;
        } else {
            EXPECT_EQ(sheet->message->text(), errorText("client.discountInvalid")) << name;
            EXPECT_EQ(sheet->draft.sheet.discount, u"5"_s) << "the draft keeps its discount";
        }
        EXPECT_EQ(shownIn(*sheet, u"service.discount"_s), c.shown) << name;
        EXPECT_EQ(shownIn(*sheet, u"service.net"_s), c.net) << name;
    }
    EXPECT_EQ(shownIn(*sheet, u"service.total"_s), u"33.335"_s);

    QTest::keyClick(sheet, Qt::Key_S, Qt::ControlModifier);
    idle(*sheet);
    EXPECT_EQ(sheet->message->text(), errorText("client.chooseAccount"));
    typeInto(*sheet, u"service.customer"_s, u"1.1"_s);
    EXPECT_EQ(sheet->draft.sheet.customerId, u"a11"_s);
    typeInto(*sheet, u"service.discount"_s, u"40"_s);
    QTest::keyClick(sheet, Qt::Key_S, Qt::ControlModifier);
    idle(*sheet);
    EXPECT_EQ(sheet->message->text(), errorText("client.discountInvalid")) << "an amount above the total";
    EXPECT_EQ(requestsTo(*data, "POST", sheetsPath), 0);
    saveScreenshot(sheet, u"service-sheet-new"_s);
}

TEST_P(WorkshopTest, ASheetClosesAfterItsQuestionAndIsThenNoLongerEdited) {
    books(manager);
    auto *sheet = show(new ServiceSheetController(data->books, parsed<S::ServiceSheetView>(savedSheet)));
    EXPECT_EQ(sheet->place(), (Place{std::nullopt, u"serviceSheet"_s, u"s1"_s}));
    EXPECT_EQ(shownIn(*sheet, u"service.net"_s), u"41.251"_s);
    EXPECT_EQ(shownIn(*sheet, u"service.discount"_s), u"10%"_s);
    saveScreenshot(sheet, u"service-sheet-open"_s);
    ASSERT_TRUE(command(*sheet, u"closeFile"_s)->isEnabled());
    std::string closed = savedSheet;
    closed.replace(closed.find(R"("isClosed":false)"), 16, R"("isClosed":true)");
    data->reply("POST " + sheetsPath + "/s1/close", ScriptedReply::json(200, closed));
    runCommand(sheet->commands(), u"closeFile"_s);
    answerAlert(*sheet, false);
    idle(*sheet);
    EXPECT_EQ(requestsTo(*data, "POST", sheetsPath + "/s1/close"), 0) << "declined: nothing is sent";
    runCommand(sheet->commands(), u"closeFile"_s);
    answerAlert(*sheet, true);
    idle(*sheet);
    EXPECT_EQ(lastSentBody(*data, "POST"), R"({"version":1})");
    ASSERT_TRUE(sheet->saved && sheet->saved->isClosed);
    EXPECT_EQ(sheet->CardBase::place->text(), kit::text(u"service.closed"_s));
    EXPECT_FALSE(command(*sheet, u"closeFile"_s)->isEnabled());
    QTest::keyClick(sheet, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    EXPECT_FALSE(sheet->isEditing);
    EXPECT_EQ(sheet->message->text(), errorText("maintenance.closed"));
    saveScreenshot(sheet, u"service-sheet-closed"_s);
}

// ---- the recall

TEST_P(WorkshopTest, ARecallVehiclesOdometerIsAWholeNumberInLatinDigits) {
    struct Case {
        QString typed;
        std::optional<QString> odometer; // none: refused
    };
    const QList<Case> cases = {
        {QString(), QString()},  {u"٣٠٠"_s, u"300"_s},     {u"0"_s, u"0"_s},
        {u"-5"_s, std::nullopt}, {u"12a"_s, std::nullopt}, {u"2147483648"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        QStringList row(10);
        row[0] = u"VIN١٢"_s;
        row[1] = u"Alpha ٢"_s;
        row[8] = c.typed;
        try {
            const QStringList done = RecallController::completedVehicle(row);
            ASSERT_TRUE(c.odometer) << c.typed.toStdString();
            EXPECT_EQ(done[8], *c.odometer);
            EXPECT_EQ(done[0], u"VIN12"_s);
            EXPECT_EQ(done[1], u"Alpha ٢"_s) << "other cells stay as typed";
        } catch (const kit::ServerError &error) {
            EXPECT_FALSE(c.odometer) << c.typed.toStdString();
            EXPECT_EQ(error.code, u"maintenance.amountInvalid"_s);
        }
    }
    const QList<S::RecallVehicle> vehicles = RecallController::vehiclesOf({QStringList(10)});
    ASSERT_EQ(vehicles.size(), 1);
    EXPECT_EQ(vehicles[0], S::RecallVehicle{}) << "an empty row is a vehicle of nothing";
}

TEST_P(WorkshopTest, ARecallRefusesABadRowAndShowsTheLastRecallAfterAnImport) {
    books(manager);
    auto *recall = show(new RecallController(data->books));
    EXPECT_EQ(recall->screenTitle(), kit::text(u"map.4.48"_s));
    EXPECT_EQ(recall->draft.date, data->books->workingDay().iso());
    RowsEditor &vehicles = *recall->pages[0].editors[0];
    QPointer<RowForm> form = addRow(*recall, vehicles, {{0, u"VIN1"_s}, {8, u"-3"_s}});
    ASSERT_FALSE(closed(form));
    EXPECT_EQ(form->error(), errorText("maintenance.amountInvalid"));
    saveScreenshot(form, u"recall-vehicle-form"_s);
    retype(form->input(8), u"٤٥٠٠"_s);
    confirm(form);
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(recall->draft.vehicles.size(), 1);
    EXPECT_EQ(recall->draft.vehicles[0].odometer, 4500);
    saveScreenshot(recall, u"recall-new"_s);
    EXPECT_FALSE(command(*recall, u"importExcel"_s)->isEnabled()) << "not while unsaved changes wait";
    QTest::keyClick(recall, Qt::Key_Escape);
    answerAlert(*recall, true);
    idle(*recall);

    QTemporaryDir folder;
    QFile file(folder.filePath(u"recalls.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("vin,odometer\nVIN1,4500\n");
    file.close();
    recall->askImportPath = [path = file.fileName()] { return chosenPath(path); };
    data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path == recallsPath + "/step")
            return ScriptedReply::json(200, R"({"id":"r9","version":1,"number":12,"date":"2026-02-01",)"
                                            R"("vehicles":[{"vin":"VIN1","odometer":4500}]})");
        if (r.path != recallsPath + "/import")
            return std::nullopt;
        const bool checking = r.query.find("checkOnly=true") != std::string::npos;
        return ScriptedReply::json(200, std::string(R"({"saved":)") + (checking ? "false" : "true") +
                                            R"(,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    ASSERT_TRUE(command(*recall, u"importExcel"_s)->isEnabled());
    command(*recall, u"importExcel"_s)->run();
    QPointer<ImportView> view = shownChild<ImportView>(*recall);
    ASSERT_TRUE(view);
    testing_support::spinUntil(
        [&] { return !view || (!view->isBusy() && view->importButton()->isEnabled()); }, 3000);
    ASSERT_TRUE(view);
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return recall->saved.has_value(); }, 3000);
    idle(*recall);
    ASSERT_TRUE(recall->saved);
    EXPECT_EQ(recall->saved->id, u"r9"_s);
    EXPECT_EQ(recall->screenTitle(), kit::text(u"map.4.48"_s) + u" 12"_s);
    EXPECT_NE(lastSentQuery(*data, recallsPath + "/step").find("go=last"), std::string::npos);
    EXPECT_TRUE(command(*recall, u"excel"_s)->isEnabled());
}

// ---- the maintenance report

TEST_P(WorkshopTest, EachReportKindShowsItsBarAndItsTableAndOpensItsRows) {
    struct Case {
        S::MaintenanceReport kind;
        const char *wire;
        bool days;
        bool open;
    };
    const QList<Case> cases = {
        {S::MaintenanceReport::jobCards, "jobCards", true, true},
        {S::MaintenanceReport::workshopCustomers, "workshopCustomers", false, false},
        {S::MaintenanceReport::serviceSheets, "serviceSheets", true, true},
        {S::MaintenanceReport::recalls, "recalls", true, false},
    };
    for (const Case &c : cases) {
        books({});
        data->reply("GET " + reportsPath + c.wire, ScriptedReply::json(200, reportTable));
        auto *screen = show(new MaintenanceReportController(data->books, c.kind), {1000, 480});
        testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
        idle(*screen);
        EXPECT_EQ(screen->screenTitle(), kit::text(u"maintenanceReport."_s + QString::fromLatin1(c.wire)));
        EXPECT_EQ(screen->first->isVisible(), c.days) << c.wire;
        EXPECT_EQ(screen->open->isVisible(), c.open) << c.wire;
        EXPECT_EQ(command(*screen, u"customersFile"_s).has_value(), !c.days) << c.wire;
        EXPECT_FALSE(command(*screen, u"statement"_s).has_value());
        ASSERT_EQ(screen->shown.rows.size(), 3);
        EXPECT_EQ(screen->shown.texts(0), (QStringList{u"17"_s, u"Sami"_s, u"05/03/2024"_s,
                                                       kit::Amount::show(kit::Amount::api(u"25"))}));
        EXPECT_FALSE(screen->shown.rows[0].isStrong) << "a server row is plain";
        EXPECT_TRUE(screen->shown.cell(1, 2).isEmpty());
        EXPECT_TRUE(screen->shown.rows[2].isStrong);
        const QList<Grid::Column> columns = screen->shown.columns();
        EXPECT_EQ(columns[0].width, 70);
        EXPECT_EQ(columns[1].width, 168);
        EXPECT_EQ(columns[3].width, 95);
        saveScreenshot(screen, u"maintenance-report-"_s + QString::fromLatin1(c.wire));
        for (int row : {2, 1, 0})
            doubleClickRow(screen->shown, row);
        EXPECT_EQ(shell.opened, QStringList{u"jobCard j1"_s}) << "only a row with a link opens";
        shell.opened.clear();

        // One load when first shown; the search text goes trimmed and open-only only where it shows.
        screen->hide();
        screen->QWidget::show();
        settleEvents();
        EXPECT_EQ(requestsTo(*data, "GET", reportsPath + c.wire), 1) << c.wire;
        retype(screen->text, u"  sa  "_s);
        if (c.open)
            QTest::mouseClick(screen->open, Qt::LeftButton, {}, screen->open->rect().center());
        else
            QTest::keyClick(screen->text, Qt::Key_Return);
        idle(*screen);
        const std::string query = lastSentQuery(*data, reportsPath + c.wire);
        EXPECT_NE(query.find("text=sa&"), std::string::npos) << query;
        EXPECT_NE(query.find(c.open ? "onlyOpen=true" : "onlyOpen=false"), std::string::npos) << query;
        EXPECT_EQ(query.find("from="), std::string::npos) << query;

        auto *copy = static_cast<MaintenanceReportController *>(screen->freshCopy());
        EXPECT_EQ(copy->text->text(), screen->text->text());
        testing_support::spinUntil([&] { return copy->table.has_value(); }, 3000);
        EXPECT_TRUE(copy->table) << "a loaded report loads again in its copy";
        delete copy;
    }
}

TEST_P(WorkshopTest, TheCustomersFileNeedsNoRightButTheImportDoesAndReloads) {
    books({});
    data->reply("GET " + reportsPath + "workshopCustomers", ScriptedReply::json(200, reportTable));
    auto *screen = show(new MaintenanceReportController(data->books, S::MaintenanceReport::workshopCustomers),
                        {1000, 480});
    testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
    idle(*screen);
    EXPECT_FALSE(command(*screen, u"importExcel"_s)->isEnabled());
    QTemporaryDir folder;
    data->reply("GET " + customersPath + "/file", ScriptedReply::file("text/csv", "number\n1\n"));
    QString asked;
    screen->askSavePath = [&](FileType, QString suggested) {
        asked = folder.filePath(suggested);
        return chosenPath(asked);
    };
    ASSERT_TRUE(runCommand(screen->commands(), u"customersFile"_s));
    testing_support::spinUntil([&] { return !asked.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith(u".csv"_s)) << "saved under the type the server sent";

    books({u"maintenance.manage"_s});
    data->reply("GET " + reportsPath + "workshopCustomers", ScriptedReply::json(200, reportTable));
    screen = show(new MaintenanceReportController(data->books, S::MaintenanceReport::workshopCustomers),
                  {1000, 480});
    testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
    idle(*screen);
    QFile file(folder.filePath(u"customers.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("name\nSami\n");
    file.close();
    screen->askImportPath = [path = file.fileName()] { return chosenPath(path); };
    data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != customersPath + "/import")
            return std::nullopt;
        const bool checking = r.query.find("checkOnly=true") != std::string::npos;
        return ScriptedReply::json(200, std::string(R"({"saved":)") + (checking ? "false" : "true") +
                                            R"(,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    ASSERT_TRUE(command(*screen, u"importExcel"_s)->isEnabled());
    command(*screen, u"importExcel"_s)->run();
    QPointer<ImportView> view = shownChild<ImportView>(*screen);
    ASSERT_TRUE(view);
    testing_support::spinUntil(
        [&] { return !view || (!view->isBusy() && view->importButton()->isEnabled()); }, 3000);
    ASSERT_TRUE(view);
    saveScreenshot(view, u"maintenance-report-import"_s);
    data->server.clear();
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    testing_support::spinUntil(
        [&] { return requestsTo(*data, "GET", reportsPath + "workshopCustomers") > 0; }, 3000);
    EXPECT_NE(lastSentQuery(*data, customersPath + "/import").find("checkOnly=false"), std::string::npos);
    EXPECT_EQ(requestsTo(*data, "GET", reportsPath + "workshopCustomers"), 1) << "a saved import reloads";
    idle(*screen);
}

UI_BOTH_LANGUAGES(WorkshopTest);
