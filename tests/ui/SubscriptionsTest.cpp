// The riding school's screens over the loopback server: the subscription card with its vouchers and
// invoice, the daily sheet with its rides, the agreement with its pictures, the courses and the report.
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/subscriptions/AgreementController.h"
#include "AccountingUI/subscriptions/CoursesController.h"
#include "AccountingUI/subscriptions/DailySheetController.h"
#include "AccountingUI/subscriptions/Riding.h"
#include "AccountingUI/subscriptions/SubscriptionController.h"
#include "AccountingUI/subscriptions/SubscriptionReportController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "core/Coding.h"
#include "ui/CardSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

const std::string subscriptions = ReportBooks::base + "/subscriptions";
const std::string sheets = ReportBooks::base + "/daily-sheets";
const std::string agreements = ReportBooks::base + "/agreements";
const std::string courses = ReportBooks::base + "/courses";

const char *savedSubscription =
    R"({"id":"s1","number":7,"version":3,"accountId":"a11","date":"2026-01-10","age":12,"weight":"40",)"
    R"("phone":"0790000000","price":"100","paid":"30","left":"70","level":"advanced","notes":"calm",)"
    R"("sessions":[{"date":"2024-05-10"},{"date":"2024-05-12","notes":"jumping"}],"isFinished":true})";

const char *savedSheet =
    R"({"id":"d1","number":4,"version":2,"date":"2026-01-10","rides":[)"
    R"({"accountId":"a11","horse":"Storm","coachId":"a12","hour":"9:00","arena":"North"},)"
    R"({"accountId":"gone","horse":"Blaze","coachId":"a12"},)"
    R"({"accountId":"a21","hour":"11:00"}]})";

QString shownIn(CardBase &card, const QString &label) {
    CardField *field = fieldOf(card, label);
    return field && field->lineEdit() ? field->lineEdit()->text() : QString();
}

// Retypes the field's text and leaves the field with Tab.
void retypeInto(CardBase &card, const QString &label, const QString &text) {
    CardField *field = fieldOf(card, label);
    ASSERT_TRUE(field) << label.toStdString();
    retype(field->lineEdit(), text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
    settleEvents();
}

RowForm *shownForm(QWidget &screen) {
    RowForm *found = nullptr;
    testing_support::spinUntil(
        [&] {
            for (RowForm *form : screen.findChildren<RowForm *>())
                if (form->isVisible())
                    found = form;
            return found != nullptr;
        },
        3000);
    return found;
}

class RidingTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    InvoiceKeepingShell shell;

    void books(QList<QString> permissions, std::string branches = {},
               std::optional<bool> cash = std::nullopt) {
        ReportBooks::Setup setup = ReportBooks::plain(true, std::move(permissions));
        setup.branches = std::move(branches);
        setup.cashByDefault = cash;
        data = std::make_unique<ReportBooks>(setup);
        data->reply("GET " + subscriptions + "/step", ScriptedReply::error(404, "notFound"));
        data->reply("GET " + sheets + "/step", ScriptedReply::error(404, "notFound"));
        data->reply("GET " + agreements + "/step", ScriptedReply::error(404, "notFound"));
        shell.books = data->books;
    }

    template <class Screen> Screen *show(Screen *screen, QSize size = {1100, 680}) {
        return showLoaded(shell, screen, size);
    }
};

const QList<QString> manager = {u"subscriptions.manage"_s, u"treasury.vouchers"_s, u"sales.manage"_s};

} // namespace

// ---- the subscription card

TEST_P(RidingTest, ANewSubscriptionFollowsPriceAndPaidAndNeedsItsRider) {
    books(manager);
    auto *card = show(new SubscriptionController(data->books));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.30"_s));
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    EXPECT_TRUE(shownIn(*card, u"subscription.number"_s).isEmpty());
    EXPECT_EQ(shownIn(*card, u"subscription.left"_s), u"0.000"_s);
    for (const char *id : {"preview", "print", "toReceipt", "toPayment", "salesInvoice"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    saveScreenshot(card, u"subscription-new"_s);

    ASSERT_TRUE(card->isEditing) << "a user who may manage starts on a new subscription";
    retypeInto(*card, u"subscription.price"_s, u"100"_s);
    retypeInto(*card, u"subscription.paid"_s, u"30"_s);
    EXPECT_EQ(shownIn(*card, u"subscription.left"_s), u"70.000"_s);
    retypeInto(*card, u"subscription.paid"_s, QString());
    EXPECT_EQ(shownIn(*card, u"subscription.left"_s), u"100.000"_s);
    retypeInto(*card, u"subscription.age"_s, u"ab"_s);
    EXPECT_EQ(card->message->text(), errorText("employee.numberInvalid"));
    retypeInto(*card, u"subscription.age"_s, QString());
    EXPECT_FALSE(card->draft.age);

    QComboBox *level = fieldOf(*card, u"subscription.level"_s)->comboBox();
    ASSERT_TRUE(level);
    ASSERT_EQ(level->count(), 6);
    EXPECT_EQ(level->itemText(5), kit::text(u"riderLevel.advanced"_s));
    level->setCurrentIndex(5);
    card->commit(fieldOf(*card, u"subscription.level"_s), false);
    EXPECT_EQ(card->draft.level, S::RiderLevel::advanced);
    level->setCurrentIndex(0);
    card->commit(fieldOf(*card, u"subscription.level"_s), false);
    EXPECT_FALSE(card->draft.level) << "the blank level sends none";

    // Sessions: a row without a day is refused in its form; the rows follow the days' order.
    RowsEditor &sessions = *card->pages[0].editors[0];
    QTest::mouseClick(sessions.add, Qt::LeftButton);
    RowForm *form = shownForm(*card);
    ASSERT_TRUE(form);
    saveScreenshot(form, u"subscription-session-form"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->error().isEmpty(); }, 3000);
    EXPECT_EQ(form->error(), errorText("client.dateInvalid"));
    typeText(form->dayInput(2), u"12052024"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isVisible(); }, 3000);
    sessions.set(sessions.get() + QList<QStringList>{{QString(), QString(), u"2024-05-10"_s, QString()}});
    sessions.reload();
    ASSERT_EQ(sessions.rows.size(), 2);
    EXPECT_EQ(sessions.rows[0],
              (QStringList{u"1"_s, kit::text(u"weekday.friday"_s), u"2024-05-10"_s, QString()}));
    EXPECT_EQ(sessions.rows[1][0], u"2"_s);
    EXPECT_EQ(sessions.rows[1][1], kit::text(u"weekday.sunday"_s));

    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("subscription.riderRequired"));
    EXPECT_EQ(requestsTo(*data, "POST", subscriptions), 0) << "nothing is sent without a rider";
}

TEST_P(RidingTest, ASavedSubscriptionStartsVouchersAndAnInvoiceForItsRider) {
    struct Case {
        const char *name;
        std::string branches;
        QString branch;
    };
    const QList<Case> cases = {
        {"one active", {}, u"b1"_s},
        {"two active",
         R"([{"id":"b7","code":"07","nameAr":"أ","nameEn":"A","isActive":true},)"
         R"({"id":"b8","code":"08","nameAr":"ب","nameEn":"B","isActive":true}])",
         u"b7"_s},
        {"none active", R"([{"id":"b9","code":"09","nameAr":"ج","nameEn":"C","isActive":false}])", QString()},
    };
    for (const Case &c : cases) {
        books(manager, c.branches, false);
        auto *card =
            show(new SubscriptionController(data->books, parsed<S::SubscriptionView>(savedSubscription)));
        EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.30"_s) + u" 7"_s);
        EXPECT_EQ(shownIn(*card, u"subscription.finished"_s), kit::text(u"action.yes"_s));
        EXPECT_EQ(card->place(), (Place{std::nullopt, u"subscription"_s, u"s1"_s}));
        if (c.branch == u"b1")
            saveScreenshot(card, u"subscription-saved"_s);
        const qsizetype before = shell.pushed.size();
        QTest::keyClick(card, Qt::Key_F10);
        settleEvents();
        ASSERT_EQ(shell.pushed.size(), before + 1) << c.name;
        auto *voucher = qobject_cast<VoucherController *>(shell.pushed.last().data());
        ASSERT_TRUE(voucher) << c.name;
        EXPECT_EQ(voucher->kind, S::VoucherKind::receipt);
        ASSERT_TRUE(voucher->draft.party);
        EXPECT_EQ(voucher->draft.party->id, u"a11"_s);
        EXPECT_EQ(voucher->draft.branchId, c.branch) << c.name;
        EXPECT_EQ(voucher->draft.date, data->books->workingDay());
        EXPECT_FALSE(voucher->saved);
    }
    // The invoice goes on credit where the company does not sell for cash by default.
    auto *card =
        show(new SubscriptionController(data->books, parsed<S::SubscriptionView>(savedSubscription)));
    ASSERT_TRUE(runCommand(card->commands(), u"salesInvoice"_s));
    ASSERT_EQ(shell.invoices.size(), 1);
    EXPECT_EQ(shell.invoices[0].payment, S::PaymentMode::credit);
    EXPECT_EQ(shell.invoices[0].party->id, u"a11"_s);
    EXPECT_TRUE(shell.invoices[0].lines.isEmpty());
    ASSERT_TRUE(runCommand(card->commands(), u"toPayment"_s));
    auto *payment = qobject_cast<VoucherController *>(shell.pushed.last().data());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->kind, S::VoucherKind::payment);
}

TEST_P(RidingTest, WithoutVoucherRightsTheVouchersAreOffAndAnUnreadablePriceShowsNoLeft) {
    books({u"subscriptions.manage"_s});
    std::string json = savedSubscription;
    json.replace(json.find(R"("price":"100")"), 13, R"("price":"1x0")");
    auto *card = show(new SubscriptionController(data->books, parsed<S::SubscriptionView>(json.c_str())));
    EXPECT_TRUE(command(*card, u"print"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"toReceipt"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"toPayment"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"salesInvoice"_s)->isEnabled());
    EXPECT_TRUE(shownIn(*card, u"subscription.left"_s).isEmpty()) << "never a wrong figure";
    QTest::keyClick(card, Qt::Key_F10);
    settleEvents();
    EXPECT_EQ(shell.pushed.size(), 1);
}

// ---- the daily sheet

TEST_P(RidingTest, ARideCompletesItsAccountsFromWhatWasTyped) {
    books(manager);
    const RideAccounts accounts(riderAccounts(*data->books));
    struct Case {
        QString typed;
        QString code;
        const char *error;
    };
    const QList<Case> cases = {
        {u"1.1"_s, u"1.1"_s, nullptr},               // the exact code
        {u"arab"_s, u"1.2"_s, nullptr},              // the one match of a name
        {u"1"_s, QString(), "client.chooseAccount"}, // two matches
        {u"zzz"_s, QString(), "account.unknown"},    // none
        {QString(), QString(), "subscription.riderRequired"},
    };
    for (const Case &c : cases) {
        QStringList row{c.typed, QString(), u"Storm"_s, QString(), QString(), u"9"_s, QString()};
        try {
            const QStringList done = DailySheetController::completeRide(row, accounts);
            EXPECT_FALSE(c.error) << c.typed.toStdString();
            EXPECT_EQ(done[0], c.code);
            EXPECT_EQ(done[DailySheetController::riderId], c.code == u"1.1" ? u"a11"_s : u"a12"_s);
            EXPECT_TRUE(done[DailySheetController::coachId].isEmpty());
        } catch (const kit::ServerError &error) {
            ASSERT_TRUE(c.error) << c.typed.toStdString();
            EXPECT_EQ(error.code, QString::fromLatin1(c.error));
        }
    }
}

TEST_P(RidingTest, ADailySheetKeepsRidesItCannotListAndPrintsOneRide) {
    books(manager);
    auto *card = show(new DailySheetController(data->books, parsed<S::DailySheetView>(savedSheet)));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.32"_s) + u" 4"_s);
    RowsEditor &rides = *card->pages[0].editors[0];
    ASSERT_EQ(rides.rows.size(), 3);
    EXPECT_TRUE(rides.rows[1][0].isEmpty()) << "a rider the chart lacks shows no code";
    EXPECT_EQ(rides.rows[0][1], kit::Texts::shared().name(u"الصندوق"_s, u"Cash"_s));
    saveScreenshot(card, u"daily-sheet"_s);

    // Line 2 is the second saved ride.
    QTableView *table = rides.grid.table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 0)).center());
    settleEvents();
    ASSERT_TRUE(command(*card, u"printRide"_s)->isEnabled());
    data->reply("GET " + sheets + "/d1/file", ScriptedReply::file("text/csv", "a\n"));
    ASSERT_TRUE(runCommand(card->commands(), u"printRide"_s));
    idle(*card);
    EXPECT_NE(lastSentQuery(*data, sheets + "/d1/file").find("line=2"), std::string::npos);

    // Words are fetched once, and again after a save.
    data->reply("GET " + sheets + "/words",
                ScriptedReply::json(200, R"({"horses":["Storm","Blaze"],"arenas":["North"]})"));
    QList<Choice> found = testing_support::run(card->findWords(u"bla"_s, true));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].code, u"Blaze"_s);
    testing_support::run(card->findWords(u"nor"_s, false));
    EXPECT_EQ(requestsTo(*data, "GET", sheets + "/words"), 1);

    // Rewriting the rides after one row changed keeps the account the chart lacks.
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(card->isEditing);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(2, 0)).center());
    QTest::keyClick(table, Qt::Key_Return);
    RowForm *form = shownForm(*card);
    ASSERT_TRUE(form);
    retype(form->input(DailySheetController::horse), u"Storm"_s);
    saveScreenshot(form, u"daily-ride-form"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isVisible(); }, 3000);
    EXPECT_EQ(card->draft.rides->at(2).horse, u"Storm"_s);
    data->reply("PUT " + sheets + "/d1", ScriptedReply::json(200, savedSheet));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const std::string body = lastSentBody(*data, "PUT");
    EXPECT_NE(body.find(R"({"accountId":"gone","coachId":"a12","horse":"Blaze"})"), std::string::npos)
        << body;
    EXPECT_NE(body.find(R"({"accountId":"a21","horse":"Storm","hour":"11:00"})"), std::string::npos) << body;
    testing_support::run(card->findWords(u"st"_s, true));
    EXPECT_EQ(requestsTo(*data, "GET", sheets + "/words"), 2) << "a save fetches the words again";
}

TEST_P(RidingTest, ANewDailySheetHasNoRidesAndItsCommandsWait) {
    books(manager);
    auto *card = show(new DailySheetController(data->books));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.32"_s));
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    EXPECT_TRUE(card->pages[0].editors[0]->rows.isEmpty());
    for (const char *id : {"preview", "print", "printRide"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    saveScreenshot(card, u"daily-sheet-new"_s);

    // A ride refused in its sheet: the sheet grows with its message, its buttons whole below it.
    RowsEditor &rides = *card->pages[0].editors[0];
    QTest::mouseClick(rides.add, Qt::LeftButton);
    RowForm *form = shownForm(*card);
    ASSERT_TRUE(form);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->error().isEmpty() && !form->isBusy(); }, 3000);
    EXPECT_EQ(form->error(), errorText("subscription.riderRequired"));
    settleEvents();
    for (QWidget *button :
         {static_cast<QWidget *>(form->confirmButton()), static_cast<QWidget *>(form->cancelButton())})
        EXPECT_TRUE(wholeInView(button)) << "the sheet is " << form->height() << " high";
    EXPECT_GE(form->height(), form->heightForWidth(form->width()));
    saveScreenshot(form, u"daily-ride-refused"_s);
    form->reject();
}

// ---- the agreement card

namespace {

const char *savedAgreement =
    R"({"id":"g1","number":9,"version":1,"accountId":"a12","date":"2026-01-10","text1":"Riding lessons",)"
    R"("pictures":[1,3]})";

QByteArray pngBytes() {
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_P(RidingTest, PictureSlotsFollowTheRightsAndTheStoredPictures) {
    books({});
    auto *card = show(new AgreementController(data->books, parsed<S::AgreementView>(savedAgreement)));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.28"_s) + u" 9"_s);
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"agreement.pictures"_s) + u": 1, 3"_s);
    EXPECT_TRUE(command(*card, u"agreementPicture1"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"agreementPicture2"_s)->isEnabled()) << "an empty slot needs the right";
    EXPECT_TRUE(command(*card, u"agreementPicture3"_s)->isEnabled());
    saveScreenshot(card, u"agreement"_s);

    // A reader sees the picture with only the close button.
    data->reply("GET " + agreements + "/g1/pictures/1",
                ScriptedReply::file("application/octet-stream", pngBytes().toStdString()));
    ASSERT_TRUE(runCommand(card->commands(), u"agreementPicture1"_s));
    auto *sheet = shownChild<AgreementPictureSheet>(*card);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->change->isVisible());
    EXPECT_FALSE(sheet->remove->isVisible());
    QTest::mouseClick(sheet->close, Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(card); }, 3000);

    // Bytes that are no picture say so.
    data->reply("GET " + agreements + "/g1/pictures/3",
                ScriptedReply::file("application/octet-stream", "nope"));
    ASSERT_TRUE(runCommand(card->commands(), u"agreementPicture3"_s));
    testing_support::spinUntil([&] { return !card->message->text().isEmpty(); }, 3000);
    EXPECT_EQ(card->message->text(), errorText("client.fileUnreadable"));
}

TEST_P(RidingTest, APictureIsChangedRemovedAfterItsQuestionAndRefusedWhenTooLarge) {
    books(manager);
    auto *card = show(new AgreementController(data->books, parsed<S::AgreementView>(savedAgreement)));
    QTemporaryDir folder;
    const QString small = folder.filePath(u"horse.png"_s);
    QFile file(small);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes());
    file.close();
    const QString large = folder.filePath(u"large.png"_s);
    QFile big(large);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(4 * 1024 * 1024 + 1, 'x'));
    big.close();

    // An empty slot asks for a file; a file past 4 MiB goes nowhere.
    card->askPicturePath = [large] { return chosenPath(large); };
    ASSERT_TRUE(runCommand(card->commands(), u"agreementPicture2"_s));
    testing_support::spinUntil([&] { return !card->message->text().isEmpty(); }, 3000);
    EXPECT_EQ(card->message->text(),
              kit::Texts::shared().error(kit::ServerError(u"client.fileTooLarge"_s, {{u"size"_s, u"4"_s}})));
    EXPECT_EQ(requestsTo(*data, "PUT", agreements + "/g1/pictures/2"), 0);

    // The sheet's change replaces the picture, and the card shows the agreement as stored again.
    data->reply("GET " + agreements + "/g1/pictures/1",
                ScriptedReply::file("application/octet-stream", pngBytes().toStdString()));
    data->reply("PUT " + agreements + "/g1/pictures/1", ScriptedReply::empty(204));
    std::string after = savedAgreement;
    after.replace(after.find("[1,3]"), 5, "[1,2,3]");
    data->reply("GET " + agreements + "/g1", ScriptedReply::json(200, after));
    card->askPicturePath = [small] { return chosenPath(small); };
    ASSERT_TRUE(runCommand(card->commands(), u"agreementPicture1"_s));
    auto *sheet = shownChild<AgreementPictureSheet>(*card);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->change->isVisible());
    saveScreenshot(sheet, u"agreement-picture"_s);
    QTest::mouseClick(sheet->change, Qt::LeftButton);
    testing_support::spinUntil([&] { return requestsTo(*data, "GET", agreements + "/g1") == 1; }, 3000);
    idle(*card);
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"agreement.pictures"_s) + u": 1, 2, 3"_s);
    std::string stored;
    for (const RecordedRequest &request : data->server.requests())
        if (request.method == "PUT")
            stored = request.body;
    EXPECT_EQ(QByteArray::fromStdString(stored), pngBytes());

    // Removing asks first; only then goes the empty body.
    ASSERT_TRUE(runCommand(card->commands(), u"agreementPicture1"_s));
    sheet = shownChild<AgreementPictureSheet>(*card);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->remove, Qt::LeftButton);
    Alert *question = shownAlert(*card);
    ASSERT_TRUE(question);
    answerAlert(*card, false);
    EXPECT_EQ(requestsTo(*data, "PUT", agreements + "/g1/pictures/1"), 1)
        << "a cancelled question sends nothing";
    ASSERT_TRUE(runCommand(card->commands(), u"agreementPicture1"_s));
    sheet = shownChild<AgreementPictureSheet>(*card);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->remove, Qt::LeftButton);
    answerAlert(*card, true);
    testing_support::spinUntil([&] { return requestsTo(*data, "PUT", agreements + "/g1/pictures/1") == 2; },
                               3000);
    idle(*card);
    std::string removed;
    for (const RecordedRequest &request : data->server.requests())
        if (request.method == "PUT" && request.path == agreements + "/g1/pictures/1")
            removed = request.body;
    EXPECT_TRUE(removed.empty());
}

TEST_P(RidingTest, ANewAgreementNeedsItsAccountAndHasNoPictures) {
    books(manager);
    auto *card = show(new AgreementController(data->books));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.28"_s));
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_FALSE(command(*card, u"agreementPicture"_s + QString::number(slot))->isEnabled());
    saveScreenshot(card, u"agreement-new"_s);
    ASSERT_TRUE(card->isEditing);
    retypeInto(*card, u"agreement.text"_s, u"Lessons"_s);
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("agreement.accountRequired"));
    EXPECT_EQ(requestsTo(*data, "POST", agreements), 0);
}

// ---- the courses

TEST_P(RidingTest, CoursesAreAddedAndTheConfirmedOneIsDeleted) {
    books(manager);
    std::string list = R"([{"id":"k1","name":"Jumping","notes":"Saturdays"},{"id":"k2","name":"Dressage"}])";
    data->reply("GET " + courses, ScriptedReply::json(200, list));
    auto *screen = show(new CoursesController(data->books), {900, 480});
    testing_support::spinUntil([&] { return screen->items.size() == 2; }, 3000);
    ASSERT_EQ(screen->grid.rows.size(), 2);
    EXPECT_TRUE(screen->grid.rows[1].cells[1].isEmpty());
    saveScreenshot(screen, u"courses"_s);

    // The course asked about is deleted, even when a reload reorders the list meanwhile.
    QTableView *table = screen->grid.table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 0)).center());
    settleEvents();
    ASSERT_TRUE(command(*screen, u"delete"_s)->isEnabled());
    data->reply("DELETE " + courses + "/k2", ScriptedReply::empty(204));
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    ASSERT_TRUE(shownAlert(*screen));
    data->reply("GET " + courses,
                ScriptedReply::json(200, R"([{"id":"k2","name":"Dressage"},{"id":"k1","name":"Jumping"}])"));
    screen->reload();
    testing_support::spinUntil([&] { return !screen->isBusy && screen->items.first().id == u"k2"; }, 3000);
    answerAlert(*screen, true);
    idle(*screen);
    EXPECT_EQ(requestsTo(*data, "DELETE", courses + "/k2"), 1);
    EXPECT_EQ(requestsTo(*data, "DELETE", courses + "/k1"), 0);

    // A new course sends empty notes as none.
    QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
    auto *form = shownChild<CourseForm>(*screen);
    ASSERT_TRUE(form);
    typeText(form->name, u"Trail"_s);
    saveScreenshot(form, u"course-form"_s);
    data->reply("POST " + courses, ScriptedReply::json(200, R"({"id":"k3","name":"Trail"})"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return requestsTo(*data, "POST", courses) == 1; }, 3000);
    idle(*screen);
    EXPECT_EQ(lastSentBody(*data, "POST"), R"({"name":"Trail"})");
}

TEST_P(RidingTest, WithoutTheRightCoursesOnlyExport) {
    books({});
    data->reply("GET " + courses, ScriptedReply::json(200, R"([{"id":"k1","name":"Jumping"}])"));
    auto *screen = show(new CoursesController(data->books), {900, 480});
    testing_support::spinUntil([&] { return screen->items.size() == 1; }, 3000);
    for (const char *id : {"new", "delete", "importExcel"})
        EXPECT_FALSE(command(*screen, QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_TRUE(command(*screen, u"excel"_s)->isEnabled());
}

// ---- the report

namespace {

const char *reportTable =
    R"({"title":"","columns":[{"title":"No.","kind":"code","width":5},{"title":"Rider","kind":"text","width":20},)"
    R"({"title":"Date","kind":"date","width":10},{"title":"Left","kind":"amount","width":8}],)"
    R"("rows":[{"cells":["7","Sami","2024-03-05","70.5","extra"],"isStrong":true,"link":{"type":"subscription","id":"s1"}},)"
    R"({"cells":["8","Huda","2024-02-30",""],"isStrong":false}],"totals":["","","","70.5"]})";

} // namespace

TEST_P(RidingTest, EachReportKindShowsItsBarAndOpensItsRows) {
    struct Case {
        S::SubscriptionReport kind;
        const char *wire;
        bool levels;
        QString accountLabel;
    };
    const QList<Case> cases = {
        {S::SubscriptionReport::subscriptions, "subscriptions", true, u"subscription.rider"_s},
        {S::SubscriptionReport::dailySheets, "dailySheets", false, u"subscription.rider"_s},
        {S::SubscriptionReport::agreements, "agreements", false, u"agreement.account"_s},
    };
    for (const Case &c : cases) {
        books({});
        data->onRequest([](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.path.find("/subscription-reports/") != std::string::npos)
                return ScriptedReply::json(200, reportTable);
            return std::nullopt;
        });
        kit::SubscriptionOptions options;
        options.accountId = u"missing"_s;
        auto *screen = show(new SubscriptionReportController(data->books, c.kind, options), {1000, 480});
        testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
        idle(*screen);
        EXPECT_EQ(screen->screenTitle(), kit::text(u"subscriptionReport."_s + QString::fromLatin1(c.wire)));
        EXPECT_EQ(screen->level->isVisible(), c.levels) << c.wire;
        EXPECT_EQ(screen->finished->isVisible(), c.levels) << c.wire;
        EXPECT_EQ(command(*screen, u"subscriptionsFile"_s).has_value(), c.levels) << c.wire;
        const std::string query = lastSentQuery(*data, ReportBooks::base + "/subscription-reports/" + c.wire);
        EXPECT_EQ(query.find("accountId"), std::string::npos) << query;
        const QStringList labels = [&] {
            QStringList texts;
            for (QLabel *label : screen->findChildren<QLabel *>())
                if (label->isVisible())
                    texts.append(label->text());
            return texts;
        }();
        EXPECT_TRUE(labels.contains(kit::text(c.accountLabel))) << c.wire;
        ASSERT_EQ(screen->shown.rows.size(), 3);
        EXPECT_EQ(screen->shown.rows[0].cells, (QStringList{u"7"_s, u"Sami"_s, u"05/03/2024"_s, u"70.5"_s}));
        EXPECT_FALSE(screen->shown.rows[0].isStrong);
        EXPECT_TRUE(screen->shown.rows[1].cells[2].isEmpty());
        EXPECT_TRUE(screen->shown.rows[2].isStrong);
        EXPECT_EQ(screen->shown.columns()[0].width, 80);
        EXPECT_EQ(screen->shown.columns()[1].width, 168);
        saveScreenshot(screen, u"subscription-report-"_s + QString::fromLatin1(c.wire));

        for (int row : {2, 1, 0})
            doubleClickRow(screen->shown, row);
        EXPECT_EQ(shell.opened, QStringList{u"subscription s1"_s}) << "only a row with a link opens";
        shell.opened.clear();
    }
}

TEST_P(RidingTest, TheSubscriptionsFileIsSavedAsServedAndAnImportReloads) {
    books({u"subscriptions.manage"_s});
    data->onRequest([](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path.find("/subscription-reports/") != std::string::npos)
            return ScriptedReply::json(200, reportTable);
        return std::nullopt;
    });
    auto *screen = show(new SubscriptionReportController(data->books, S::SubscriptionReport::subscriptions,
                                                         kit::SubscriptionOptions()),
                        {1000, 480});
    testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
    idle(*screen);
    QTemporaryDir folder;
    data->reply("GET " + subscriptions + "/file", ScriptedReply::file("text/csv", "number\n7\n"));
    QString asked;
    screen->askSavePath = [&](FileType, QString suggested) {
        asked = folder.filePath(suggested);
        return chosenPath(asked);
    };
    ASSERT_TRUE(runCommand(screen->commands(), u"subscriptionsFile"_s));
    testing_support::spinUntil([&] { return !asked.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith(u".csv"_s)) << "a CSV answer is never saved as a workbook";
    EXPECT_TRUE(command(*screen, u"importExcel"_s)->isEnabled());
}

UI_BOTH_LANGUAGES(RidingTest);
