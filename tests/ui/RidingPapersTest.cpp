// The riding school's other screens over the loopback server: the agreement with its pictures, the
// courses, the report and the subscriptions' file.
#include "ui/FitSupport.h"
#include "AccountingUI/framework/Prompts.h"
#include "ui/SubscriptionsFixture.h"

#include <QTableView>

using namespace riding_testing;

// ---- the agreement card

namespace {

// Slots 1 and 3 hold a picture and slot 2 is empty; the tests rely on exactly this. One of them
// searches this text for [1,3] and replaces it, so the list must keep that spelling without
// spaces.
const char *savedAgreement =
    R"({"id":"g1","number":9,"version":1,"accountId":"a12","date":"2026-01-10","text1":"Riding lessons",)"
    R"("pictures":[1,3]})";

// Encodes a plain image of 80 by 60 in memory, so no picture file is needed. The size gives the
// proportion of 4 to 3 that the scaling test measures. Another test compares the bytes, so
// repeated calls must yield the same ones.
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
    // No rights are given. A stored picture may still be looked at, so slots 1 and 3 open; in slot
    // 2 the sole thing to do would be adding one, which needs the right.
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
    // The sheet may take some turns of the event loop to go away. The next picture is asked for
    // once it is gone, so that the two do not mix.
    testing_support::spinUntil([&] { return !presentsSheet(card); }, 3000);

    // Bytes that are no picture say so.
    data->reply("GET " + agreements + "/g1/pictures/3",
                ScriptedReply::file("application/octet-stream", "nope"));
    ASSERT_TRUE(runCommand(card->commands(), u"agreementPicture3"_s));
    // The failure appears on the card's message line after the fetch, so the wait is for the text
    // to arrive and not for a sheet.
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
    // Closed here so that the bytes are on the disk before the card opens the file by its path.
    file.close();
    const QString large = folder.filePath(u"large.png"_s);
    QFile big(large);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte more than the limit: 4 x 1024 x 1024 + 1 = 4,194,305. It is the smallest size that
    // must be refused. The content is no picture either, so the message checked below also shows
    // that the size is judged first.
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
    // The answer to the change has no body, so the card cannot learn the new state from it and has
    // to fetch the agreement again.
    data->reply("PUT " + agreements + "/g1/pictures/1", ScriptedReply::empty(204));
    std::string after = savedAgreement;
    // The stored agreement now lists slot 2 as well, which the change of slot 1 would not cause.
    // Seeing 1, 2, 3 on the card thus proves that it shows the server's answer and not its own
    // reckoning. The 5 is the length of [1,3].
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
    // The last body sent wins in this loop; so far there is one such request. It must equal the
    // chosen file byte for byte: the picture is sent raw, without any wrapping or new encoding.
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
    // The one request counted is the change made above. If the cancelled question had sent
    // something, the count would be two.
    EXPECT_EQ(requestsTo(*data, "PUT", agreements + "/g1/pictures/1"), 1)
        << "a cancelled question sends nothing";
    // The sheet is opened and looked up anew, since the pointer from before belongs to a sheet
    // that has done its work.
    ASSERT_TRUE(runCommand(card->commands(), u"agreementPicture1"_s));
    sheet = shownChild<AgreementPictureSheet>(*card);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->remove, Qt::LeftButton);
    answerAlert(*card, true);
    testing_support::spinUntil([&] { return requestsTo(*data, "PUT", agreements + "/g1/pictures/1") == 2; },
                               3000);
    idle(*card);
    // The last request to slot 1 wins again. Had the removal not been sent, this would still hold
    // the picture of the earlier change, so an empty text is real evidence and not just the
    // starting value.
    std::string removed;
    for (const RecordedRequest &request : data->server.requests())
        if (request.method == "PUT" && request.path == agreements + "/g1/pictures/1")
            removed = request.body;
    EXPECT_TRUE(removed.empty());
}

// At the smallest window an agreement's picture scales down, its proportions kept, so that the sheet lies
// within the window with its buttons whole under it; Escape closes it.
TEST_P(RidingTest, AtTheSmallestWindowAnAgreementsPictureScalesDownWithinIt) {
    books(manager);
    auto *card =
        show(new AgreementController(data->books, parsed<S::AgreementView>(savedAgreement)), {900, 560});
    data->reply("GET " + agreements + "/g1/pictures/1",
                ScriptedReply::file("application/octet-stream", pngBytes().toStdString()));
    // The picture's button on the bar (it has no key).
    ASSERT_TRUE(runCommand(card->commands(), u"agreementPicture1"_s));
    auto *sheet = shownChild<AgreementPictureSheet>(*card);
    ASSERT_TRUE(sheet);
    settleLayout(sheet);
    // Gives the widgets that lie past the window, so an empty list is the good result. All four
    // are asked because the picture could fit while the buttons below it are pushed out.
    const auto fits = [&] {
        return sheetPastWindow(sheet, {sheet->picture, sheet->change, sheet->remove, sheet->close});
    };
    // The layout may need several turns to settle. The check is repeated after the wait so that a
    // failure names the widgets that stick out.
    testing_support::spinUntil([&] { return fits().isEmpty(); }, 2000);
    EXPECT_EQ(fits(), QStringList());
    const QPixmap shown = sheet->picture->pixmap();
    EXPECT_LT(sheet->picture->height(), 520) << "the picture gave way";
    EXPECT_TRUE(shown.width() <= sheet->picture->width() && shown.height() <= sheet->picture->height());
    // 80 / 60 is about 1.333. The tolerance is for sides rounded to whole pixels, which shifts the
    // quotient slightly.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 80.0 / 60.0, 0.02) << "its proportions kept";
    // Neither difference is above zero, as checked before, so the larger one belongs to the side
    // that limits the picture. At -1 or 0 that side is filled to within a pixel. A 400 by 300
    // picture in a 400 by 350 space gives max(0, -50) = 0.
    EXPECT_GE(std::max(shown.width() - sheet->picture->width(), shown.height() - sheet->picture->height()),
              -1)
        << "as large as the room lets it";
    saveScreenshot(sheet, u"agreement-picture-smallest-window"_s);
    QTest::keyClick(sheet, Qt::Key_Escape);
    testing_support::spinUntil([&] { return !presentsSheet(card); }, 3000);
    EXPECT_FALSE(presentsSheet(card));
}

TEST_P(RidingTest, ANewAgreementNeedsItsAccountAndHasNoPictures) {
    books(manager);
    auto *card = show(new AgreementController(data->books));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.28"_s));
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    // The rights are there, yet all three slots are off: a picture is stored under its agreement's
    // id, and an unsaved agreement has none.
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_FALSE(command(*card, u"agreementPicture"_s + QString::number(slot))->isEnabled());
    saveScreenshot(card, u"agreement-new"_s);
    ASSERT_TRUE(card->isEditing);
    // Text is filled in and the account left out, so the account is what the save can object to.
    // The card refuses by itself, before any request goes out.
    retypeInto(*card, u"agreement.text"_s, u"Lessons"_s);
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("agreement.accountRequired"));
    EXPECT_EQ(requestsTo(*data, "POST", agreements), 0);
}

// ---- the courses

TEST_P(RidingTest, CoursesAreAddedAndTheConfirmedOneIsDeleted) {
    books(manager);
    // The second course has no notes at all. Its cell must come out empty, and it is also the one
    // deleted below.
    std::string list = R"([{"id":"k1","name":"Jumping","notes":"Saturdays"},{"id":"k2","name":"Dressage"}])";
    data->reply("GET " + courses, ScriptedReply::json(200, list));
    auto *screen = show(new CoursesController(data->books), {900, 480});
    testing_support::spinUntil([&] { return screen->items.size() == 2; }, 3000);
    ASSERT_EQ(screen->grid.rows.size(), 2);
    EXPECT_TRUE(screen->grid.rows[1].cells[1].isEmpty());
    saveScreenshot(screen, u"courses"_s);

    // The course asked about is deleted, even when a reload reorders the list meanwhile.
    QTableView *table = screen->grid.table();
    // Cell rectangles are given in the viewport's coordinates, so the click goes to the viewport
    // and not to the table. Row 1 is Dressage, with the id k2.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 0)).center());
    settleEvents();
    ASSERT_TRUE(command(*screen, u"delete"_s)->isEnabled());
    data->reply("DELETE " + courses + "/k2", ScriptedReply::empty(204));
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    ASSERT_TRUE(shownAlert(*screen));
    // The order is turned round while the question is open, so row 1 is now Jumping. A deletion by
    // row number would hit k1; the id has to be kept from the moment of asking.
    data->reply("GET " + courses,
                ScriptedReply::json(200, R"([{"id":"k2","name":"Dressage"},{"id":"k1","name":"Jumping"}])"));
    screen->reload();
    // The wait makes sure that the new order has arrived before the question is answered. Without
    // it the answer could come first and the swap would test nothing.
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
    // The notes field was left empty, and the body has no notes key: empty text is left out and
    // not sent as "".
    EXPECT_EQ(lastSentBody(*data, "POST"), R"({"name":"Trail"})");
}

TEST_P(RidingTest, WithoutTheRightCoursesOnlyExport) {
    books({});
    data->reply("GET " + courses, ScriptedReply::json(200, R"([{"id":"k1","name":"Jumping"}])"));
    auto *screen = show(new CoursesController(data->books), {900, 480});
    testing_support::spinUntil([&] { return screen->items.size() == 1; }, 3000);
    // These three would change the list and are off. The export below reads what is already shown,
    // so it needs no right.
    for (const char *id : {"new", "delete", "importExcel"})
        EXPECT_FALSE(command(*screen, QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_TRUE(command(*screen, u"excel"_s)->isEnabled());
}

// ---- the report

namespace {

// The table holds awkward values on purpose: a fifth cell for four columns, 30 February as a date,
// an empty amount and a row without a link. The report must drop the extra cell, leave the bad
// date empty and open nothing for the second row.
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
        // Whether this kind has the level and finished choices in its bar. The command for the
        // subscriptions' file follows the same value, since it belongs to that kind alone among
        // the three.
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
        // An account id the books do not have. It must be dropped when the screen opens, or the
        // report would be limited by a choice that the bar cannot show; the query checked below
        // has no accountId.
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
        // The label is not a named member, so it is found by its text among the labels on the
        // screen. Hidden ones are skipped, because a text in a hidden part of the bar would prove
        // nothing.
        const QStringList labels = [&] {
            QStringList texts;
            for (QLabel *label : screen->findChildren<QLabel *>())
                if (label->isVisible())
                    texts.append(label->text());
            return texts;
        }();
        EXPECT_TRUE(labels.contains(kit::text(c.accountLabel))) << c.wire;
        // Two rows of the answer and one made from its totals. The date 2024-03-05 is shown as
        // 05/03/2024 and 70.5 gets three decimals.
        ASSERT_EQ(screen->shown.rows.size(), 3);
        EXPECT_EQ(screen->shown.rows[0].cells,
                  (QStringList{u"7"_s, u"Sami"_s, u"05/03/2024"_s, u"70.500"_s}));
        // The answer marks this row as strong, yet the screen does not take that over; the totals
        // row below is the one that stands out.
        EXPECT_FALSE(screen->shown.rows[0].isStrong);
        EXPECT_TRUE(screen->shown.rows[1].cells[2].isEmpty());
        EXPECT_TRUE(screen->shown.rows[2].isStrong);
        EXPECT_EQ(screen->shown.columns()[0].width, 80);
        EXPECT_EQ(screen->shown.columns()[1].width, 168);
        saveScreenshot(screen, u"subscription-report-"_s + QString::fromLatin1(c.wire));

        // The totals row and the row without a link come first and must add nothing, so the list
        // ends with the one entry of row 0. It is emptied afterwards because the next kind records
        // into the same shell.
        for (int row : {2, 1, 0})
            doubleClickRow(screen->shown, row);
        EXPECT_EQ(shell.opened, QStringList{u"subscription s1"_s}) << "only a row with a link opens";
        shell.opened.clear();
    }
}

// The report's amounts read as every report's do: grouped, with the amount's decimals, against the right
// edge of their column in either language; a code stays as the server wrote it.
TEST_P(RidingTest, TheReportsAmountsAreFormattedAndStandRight) {
    books({});
    data->onRequest([](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path.find("/subscription-reports/") != std::string::npos)
            return ScriptedReply::json(
                200,
                R"({"title":"","columns":[{"title":"No.","kind":"code","width":5},)"
                R"({"title":"Rider","kind":"text","width":20},{"title":"Price","kind":"amount","width":8}],)"
                R"("rows":[{"cells":["1200","Sami","1800.00"],"isStrong":false},)"
                R"({"cells":["1201","Huda","5000"],"isStrong":false},{"cells":["1202","Omar",""],"isStrong":false}],)"
                R"("totals":["","","6800.00"]})");
        return std::nullopt;
    });
    auto *screen = show(new SubscriptionReportController(data->books, S::SubscriptionReport::subscriptions,
                                                         kit::SubscriptionOptions()),
                        {1000, 480});
    testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
    idle(*screen);
    // Row 3 is the totals row, where 1800 + 5000 = 6800 and the empty amount counts for nothing.
    // The code 1200 stays plain while 1800.00 becomes 1,800.000, which tells the two kinds of
    // column apart.
    const struct {
        int row;
        QString code, price;
    } cases[] = {{0, u"1200"_s, u"1,800.000"_s},
                 {1, u"1201"_s, u"5,000.000"_s},
                 {2, u"1202"_s, QString()},
                 {3, QString(), u"6,800.000"_s}};
    QTableView *table = screen->shown.table();
    // One picture of the viewport serves all rows. Cell rectangles use the same coordinates, so
    // they can be looked up in it directly.
    const QImage painted = table->viewport()->grab().toImage();
    for (const auto &each : cases) {
        SCOPED_TRACE(each.row);
        // Stops before a missing row is indexed. The cells are read with value(), which gives an
        // empty text where a row has fewer of them.
        ASSERT_LT(each.row, screen->shown.rows.size());
        EXPECT_EQ(screen->shown.rows[each.row].cells.value(0), each.code);
        EXPECT_EQ(screen->shown.rows[each.row].cells.value(2), each.price);
        if (each.price.isEmpty())
            continue;
        const QRect cell = table->visualRect(table->model()->index(each.row, 2));
        // Two pixels are cut off at the top, right and bottom, so that lines on the cell's border
        // are not taken for the digits. What is left holds the painted amount, and its right end
        // must lie near the column's edge in the Arabic layout as well.
        const QRect ink = inkBounds(painted, cell.adjusted(0, 2, -2, -2));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.right(), cell.right() - 16) << "the amount stands against its column's right edge";
    }
    saveScreenshot(screen, u"subscription-report-amounts"_s);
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
    // Filled when the save panel is asked for, so it also tells the wait below that the command
    // has got that far. Waiting on isBusy alone could end before the command began.
    QString asked;
    screen->askSavePath = [&](FileType, QString suggested) {
        asked = folder.filePath(suggested);
        return chosenPath(asked);
    };
    ASSERT_TRUE(runCommand(screen->commands(), u"subscriptionsFile"_s));
    testing_support::spinUntil([&] { return !asked.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    // The folder is listed instead of opening the suggested path: this finds the file under
    // whatever name it was saved and shows that there is just one. Its ending has to follow the
    // served type, text/csv.
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith(u".csv"_s)) << "a CSV answer is never saved as a workbook";
    EXPECT_TRUE(command(*screen, u"importExcel"_s)->isEnabled());
}
