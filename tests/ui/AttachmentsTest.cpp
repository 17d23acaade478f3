// The attachments of one document over the loopback server: the sheet opened from a saved journal entry and
// voucher, its preview, files dropped on it (a large photo shrunk, a large other file refused), removal
// after the question, and the copies opened from it.
#include "AccountingUI/admin/AttachmentFiles.h"
#include "AccountingUI/admin/AttachmentPreview.h"
#include "AccountingUI/admin/DocumentAttachments.h"
#include "AccountingUI/admin/LogController.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "core/Coding.h"
#include "ui/AdminSupport.h"
#include "ui/FitSupport.h"
#include "ui/JournalSupport.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

// The list is read and files are posted at this path; one file's bytes are at it plus "/a1/file",
// and a removal goes to it plus "/n3".
const std::string journalFiles = ReportBooks::base + "/journals/j1/attachments";

// Where opened copies went instead of a desktop program. The copies stay after the program, so the test
// takes its own away unless it keeps them.
struct Launched {
    // Filled in the order of opening, so a test finds the newest copy last.
    QList<QUrl> urls;
    // Read when the object is destroyed, so it may be set at any time before the end of its scope.
    bool keep = false;
    Launched() {
        // The launcher is shared by the whole program and this function holds `this`, so the
        // object must stay where it was built for as long as a copy may be opened.
        attachmentLauncher() = [this](const QUrl &url) {
            urls.append(url);
            return true;
        };
    }
    ~Launched() {
        // Replaced first: the function set in the constructor points at this object, and a later
        // opening through it would write to a list that is gone.
        attachmentLauncher() = [](const QUrl &) { return false; };
        // The whole folder around each copy goes, not just the file. That relies on each opening
        // having a folder of its own; a shared one would take other files with it.
        for (const QUrl &url : std::as_const(urls))
            if (!keep)
                QDir(QFileInfo(url.toLocalFile()).absolutePath()).removeRecursively();
    }
};

// The assertion ends this helper alone: a file that can't be opened fails the test, but the caller
// goes on. The file is closed and flushed when `file` goes out of scope, so the bytes are on the
// disk before the next step reads them.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives the attachments sheet opened over a screen. The callers assert that it isn't null before
// they touch it.
DocumentAttachmentsView *sheetOver(QWidget &screen) {
    return openSheet<DocumentAttachmentsView>(screen);
}

// Plays a whole drag by hand: enter, then drop, both in the middle of the sheet. The events keep a
// pointer to `mime`, which works because sendEvent returns after the event is handled. The frame
// is expected even on a sheet that may not add files, since the test without the right drops here
// too.
void drop(DocumentAttachmentsView *sheet, const QStringList &paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    // The addresses stand in the order of `paths`, which the upload order is later compared with.
    mime.setUrls(urls);
    const QPoint at = sheet->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &enter);
    EXPECT_TRUE(sheet->isTargeted()) << "the frame shows while files hover";
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &dropped);
    EXPECT_FALSE(sheet->isTargeted());
}

// Decodes the value fully, so a name with percent escapes compares as plain text. A missing item
// gives an empty string, the same as an item with no value.
std::string queryItem(const RecordedRequest &request, const QString &name) {
    return QUrlQuery(QString::fromStdString(request.query))
        .queryItemValue(name, QUrl::FullyDecoded)
        .toStdString();
}

} // namespace

TEST(AttachmentFilesTest, SizesAndPlainNames) {
    kit::Texts &t = kit::Texts::shared();
    // The expected texts come from the same language table as the shown ones, so the test holds in
    // whichever language is current; the figure is passed ready made.
    const auto kb = [&](const char *n) { return t(u"attachments.kb", {{u"n"_s, QString::fromLatin1(n)}}); };
    const auto mb = [&](const char *n) { return t(u"attachments.mb", {{u"n"_s, QString::fromLatin1(n)}}); };
    // Kilobytes are 1024 bytes, rounded down but never below 1: 0 and 1023 both show 1, and
    // 900,000 / 1024 = 878.9 shows 878. Megabytes begin at 1,048,576 with one decimal, so one byte
    // less still shows 1023 KB. The direction isolates (U+2066 to U+2069) are taken out of the
    // result, as the expected texts are compared without them.
    for (const auto &[bytes, shown] : std::vector<std::pair<qint64, QString>>{{0, kb("1")},
                                                                              {1023, kb("1")},
                                                                              {1024, kb("1")},
                                                                              {900'000, kb("878")},
                                                                              {1'048'575, kb("1023")},
                                                                              {1'048'576, mb("1.0")},
                                                                              {1'572'864, mb("1.5")}})
        EXPECT_EQ(sizeText(bytes).remove(QRegularExpression(u"[\u2066-\u2069]"_s)), shown) << bytes;

    // The program names a copy: the stored name's last part, its own extension replaced by the kind's.
    for (const auto &[stored, kind, plain] : std::vector<std::tuple<QString, S::AttachmentKind, QString>>{
             {u"../run.desktop"_s, S::AttachmentKind::pdf, u"run.pdf"_s},
             {u"C:\\x\\photo.JPG"_s, S::AttachmentKind::jpeg, u"photo.jpg"_s},
             {u"..."_s, S::AttachmentKind::png, u"attachment.png"_s},
             {u".bashrc"_s, S::AttachmentKind::tiff, u"bashrc.tiff"_s},
             {u"scan\u202Efdp.exe"_s, S::AttachmentKind::pdf, u"scanfdp.pdf"_s},
             {u"report 2026.final.pdf"_s, S::AttachmentKind::pdf, u"report 2026.final.pdf"_s}})
        EXPECT_EQ(plainName(stored, kind), plain) << stored.toStdString();
}

TEST(AttachmentFilesTest, AnOpenedCopyIsTheUsersAloneUnderItsPlainName) {
    Launched launched;
    // The same name is opened twice on purpose: the second copy must neither replace the first nor
    // share its folder.
    openAttachmentFile("%PDF-1.4 x", u"../run.desktop"_s, S::AttachmentKind::pdf);
    openAttachmentFile("%PDF-1.4 x", u"../run.desktop"_s, S::AttachmentKind::pdf);
    ASSERT_EQ(launched.urls.size(), 2);
    const QFileInfo first(launched.urls[0].toLocalFile());
    const QFileInfo second(launched.urls[1].toLocalFile());
    EXPECT_EQ(first.fileName(), u"run.pdf"_s);
    EXPECT_NE(first.absolutePath(), second.absolutePath()) << "each opening has a folder of its own";
    // The mask holds the bits of the group and of others, so an empty result means that neither
    // can read or write the file; the owner's own bits are left out of the comparison.
    EXPECT_EQ(first.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    const QFileInfo folder(first.absolutePath());
    // On a folder the execute bit is the right to enter it, so it is checked beside the right to
    // list it.
    EXPECT_EQ(folder.permissions() &
                  (QFile::ExeGroup | QFile::ExeOther | QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    QFile written(first.absoluteFilePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("%PDF-1.4 x"));
}

// The application a copy opens in may read it after this program ended, so the copy stays. It is made by
// a run of this test program of its own, which writes where it went.
TEST(AttachmentFilesTest, AnOpenedCopyOutlivesTheProgram) {
    // The test plays two parts. With the variable set it is the inner run: it opens a copy,
    // reports its path and returns. Without that return the inner run would go on to start another
    // run of itself.
    if (const QString report = qEnvironmentVariable("ACCOUNTING_OPENED_COPY"); !report.isEmpty()) {
        Launched launched;
        // Without this the destructor would remove the copy as the inner run leaves the block, and
        // the outer run would find nothing.
        launched.keep = true;
        openAttachmentFile("%PDF-1.4 kept", u"kept.pdf"_s, S::AttachmentKind::pdf);
        ASSERT_EQ(launched.urls.size(), 1);
        writeFile(report, launched.urls[0].toLocalFile().toUtf8());
        return;
    }
    // Holds the report alone. The copy lies in a folder picked by openAttachmentFile, which is why
    // it is removed by hand at the end.
    QTemporaryDir place;
    const QString report = place.filePath(u"copy.txt"_s);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ACCOUNTING_OPENED_COPY"_s, report);
    // A test runner may split the tests by these variables. Inherited, they could give the single
    // filtered test to another shard: the inner run would then run nothing, still exit with 0 and
    // leave no report.
    environment.remove(u"GTEST_TOTAL_SHARDS"_s);
    environment.remove(u"GTEST_SHARD_INDEX"_s);
    QProcess run;
    run.setProcessEnvironment(environment);
    // Both output channels are read as one, so the failure messages below show all that the inner
    // run printed.
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {u"--gtest_filter=AttachmentFilesTest.AnOpenedCopyOutlivesTheProgram"_s});
    // The inner run must be over before the copy is looked for, since the point is that the copy
    // outlives the program that made it.
    ASSERT_TRUE(run.waitForFinished(60'000));
    // The exit code is 0 when the inner run's own checks passed, so a failure there shows here
    // with its output.
    ASSERT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
    QFile written(report);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << run.readAll().toStdString();
    const QString copy = QString::fromUtf8(written.readAll());
    ASSERT_FALSE(copy.isEmpty());
    QFile kept(copy);
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly)) << "the copy is still there";
    EXPECT_EQ(kept.readAll(), QByteArray("%PDF-1.4 kept"));
    // Closed before its folder is removed, because some systems don't delete a file that is still
    // open.
    kept.close();
    QDir(QFileInfo(copy).absolutePath()).removeRecursively();
}

TEST(AttachmentFilesTest, ALargePhotoGoesAsJpegAndALargeOtherFileIsRefused) {
    QTemporaryDir folder;
    const QString photo = folder.filePath(u"photo.png"_s);
    // Noise hardly compresses: 4400 x 1700 is 7,480,000 pixels, and the file must come out above
    // 22,000,000 bytes, about three for each pixel. The next line makes sure of it, as a smaller
    // file might pass unchanged and prove nothing.
    const QByteArray big = noisePng({4400, 1700});
    ASSERT_GT(big.size(), 22'000'000);
    writeFile(photo, big);
    const Upload shrunk = readUpload(photo);
    // The extension follows the new format, so the name sent agrees with the bytes.
    EXPECT_EQ(shrunk.name, u"photo.jpg"_s);
    // These three bytes open a JPEG stream; the check looks at the content, not at the name.
    EXPECT_TRUE(shrunk.bytes.startsWith("\xFF\xD8\xFF"));
    EXPECT_LE(shrunk.bytes.size(), kit::CompanyBooks::attachmentMaxBytes);
    const QImage read = QImage::fromData(shrunk.bytes);
    // The 4400 pixels of the longer side come down to 4000; the shorter side, 1700, is already
    // under that limit.
    EXPECT_EQ(read.width(), 4000) << "the longer side at most 4000 pixels";

    const QString other = folder.filePath(u"dump.bin"_s);
    writeFile(other, QByteArray(21'000'000, 'x'));
    // The refusal comes as an exception of the server's error type, though no server takes part,
    // so a caller can show both kinds of error in one way. The failure line is reached when
    // nothing was thrown.
    try {
        readUpload(other);
        ADD_FAILURE() << "a large file that is no picture is refused";
    } catch (const kit::ServerError &error) {
        EXPECT_EQ(error.code, u"client.fileTooLarge"_s);
    }
    const QString small = folder.filePath(u"a.pdf"_s);
    writeFile(small, "%PDF-1.4 small");
    // A file under the limit keeps its name and its bytes exactly.
    EXPECT_EQ(readUpload(small).name, u"a.pdf"_s);
    EXPECT_EQ(readUpload(small).bytes, QByteArray("%PDF-1.4 small"));
}

class AttachmentsSheetTest : public BothLanguages {
protected:
    // Runs before each test of the suite, once for each language. The base is set up first, then
    // the openers through which a screen's command brings up its sheet.
    void SetUp() override {
        BothLanguages::SetUp();
        installSheetOpeners();
    }
};
UI_BOTH_LANGUAGES(AttachmentsSheetTest);

namespace {

// Where a character of a line written in `direction` stands: the middle of its place.
qreal placeOf(const QString &text, Qt::LayoutDirection direction, qsizetype at) {
    // Laid out with the application's font, without a widget, so nothing but the text and the
    // given direction decides the places.
    QTextLayout layout(text, QApplication::font());
    QTextOption option;
    // Set outright, so the direction isn't worked out from the letters of the text.
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough to keep a size on the one line that is created; a wrapped part would have no
    // place to measure.
    line.setLineWidth(1000);
    layout.endLayout();
    // The edges before and after the character are averaged, which gives its middle whether the
    // character runs to the right or to the left.
    return (line.cursorToX(at) + line.cursorToX(at + 1)) / 2;
}

} // namespace

// A file's size reads in one order wherever it stands: in the archive's cell, written left to right, as in
// the file dialog, written right to left; its figure comes first in the language's reading.
TEST_P(AttachmentsSheetTest, AFilesSizeReadsInOneOrderInATableAndInADialog) {
    // One size in each unit: 4096 bytes reads as 4 KB and 1,572,864 bytes as 1.5 MB.
    for (const qint64 bytes : {qint64(4096), qint64(1'572'864)}) {
        const QString size = sizeText(bytes);
        // Looks for the first digit of either text: 1.5 has a 1, and 4, which has none, falls to
        // the second search.
        const qsizetype figure = size.indexOf(u'1') >= 0 ? size.indexOf(u'1') : size.indexOf(u'4');
        // The unit begins at the first letter; digits, the point and direction marks are passed
        // over. With no letter the index equals the length, which the check on it below catches.
        const qsizetype unit =
            std::find_if(size.cbegin(), size.cend(), [](QChar c) { return c.isLetter(); }) - size.cbegin();
        ASSERT_GE(figure, 0);
        ASSERT_LT(unit, size.size());
        // A cell is written left to right, a dialog in the interface's direction.
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, QGuiApplication::layoutDirection()}) {
            SCOPED_TRACE(direction == Qt::LeftToRight ? "written left to right" : "written right to left");
            // In Arabic the figure stands to the right of its unit and in English to the left, and
            // the answer must not change with the direction of the line around it.
            const bool figureOnTheRight = placeOf(size, direction, figure) > placeOf(size, direction, unit);
            EXPECT_EQ(figureOnTheRight, arabic()) << size.toStdString();
        }
    }
}

TEST_P(AttachmentsSheetTest, WithoutTheRightTheSheetOnlyShowsAndAJournalsHistoryOpensItsLog) {
    // The log may be seen, but entries may not be edited: the sheet and the history open, while
    // adding and removing are hidden.
    ReportBooks books(journalCompany({u"audit.view"_s}));
    ScreenStack host;
    host.books = books.books;
    JournalEntryController screen(books.books, journalView(journalJson("j1", 3, "posted")));
    // The history command pushes its screen through `app`, so it lands in `host.pushed`, where the
    // test finds it.
    screen.app = &host;
    books.reply("GET " + journalFiles, ScriptedReply::json(200, "[]"));
    showWindow(&screen, {1240, 620});
    settleEvents();

    // Looking at attachments needs no right to edit, so the command is open here too.
    ASSERT_TRUE(command(screen, u"attachments"_s)->isEnabled());
    command(screen, u"attachments"_s)->run();
    DocumentAttachmentsView *sheet = sheetOver(screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), kit::text(u"action.attachments")) << "not the program's file name";
    // The list arrives through the event loop, and the text for an empty list is meaningful once
    // loading has ended.
    spinUntil([&] { return sheet->model->isLoaded(); }, 3000);
    settleEvents();
    EXPECT_EQ(sheet->placeholder->text(), kit::text(u"attachments.none"));
    EXPECT_FALSE(sheet->addButton->isVisible());
    EXPECT_FALSE(sheet->removeButton->isVisible());
    EXPECT_FALSE(sheet->openButton->isEnabled());
    saveScreenshot(sheet, u"attachments-empty"_s);
    command(screen, u"attachments"_s)->run();
    settleEvents();
    EXPECT_EQ(screen.findChildren<DocumentAttachmentsView *>().size(), 1) << "one sheet at a time";

    // A drop is refused: nothing is read or sent.
    QTemporaryDir folder;
    // The file really exists, so nothing but the lack of the right can explain that it isn't sent.
    writeFile(folder.filePath(u"a.pdf"_s), "%PDF-1.4");
    drop(sheet, {folder.filePath(u"a.pdf"_s)});
    settleEvents();
    for (const RecordedRequest &r : books.server.requests())
        EXPECT_NE(r.method, "POST");

    QTest::keyClick(sheet, Qt::Key_Escape);
    // The wait simply gives up after its time, so the same condition is asserted after it.
    spinUntil([&] { return !presentsSheet(&screen); }, 3000);
    EXPECT_FALSE(presentsSheet(&screen));

    command(screen, u"history"_s)->run();
    // This screen was never pushed on the host, so the log is the first entry there. In the
    // voucher test the screen itself comes first.
    ASSERT_EQ(host.pushed.size(), 1);
    auto *log = qobject_cast<LogController *>(host.pushed[0].data());
    ASSERT_TRUE(log);
    EXPECT_EQ(log->filter.entityId, u"j1"_s);
    // No starting date is set, so older changes to the entry aren't cut off.
    EXPECT_FALSE(log->filter.from);
    EXPECT_EQ(log->screenTitle(),
              kit::text(u"screen.log") + u" - "_s + kit::text(u"documentType.journal") + u" 7"_s);
}

TEST_P(AttachmentsSheetTest, FilesShowAreDroppedWithOneNoteAndTheConfirmedOneIsRemoved) {
    // Declared before the screen, so it is destroyed after it and the launcher stays replaced for
    // the screen's whole life. The list below goes from two files to four, to five and back to
    // four.
    Launched launched;
    ReportBooks books(journalCompany({u"journals.edit"_s}));
    ScreenStack host;
    host.books = books.books;
    JournalEntryController screen(books.books, journalView(journalJson("j1", 3, "posted")));
    screen.app = &host;
    const QByteArray pdf = pdfBytes();
    const QByteArray png = pictureBytes();
    books.reply(
        "GET " + journalFiles,
        ScriptedReply::json(
            200,
            "[" + attachmentJson("a1", "invoice 7 from the supplier, scanned twice.pdf", "pdf", pdf.size()) +
                "," + attachmentJson("a2", "receipt.png", "png", 1'500'000, "Paid in cash") + "]"));
    // The content type is the same general one for both files, so it can't tell the preview which
    // is a PDF and which a picture.
    books.reply("GET " + journalFiles + "/a1/file",
                ScriptedReply::file("application/octet-stream", pdf.toStdString()));
    books.reply("GET " + journalFiles + "/a2/file",
                ScriptedReply::file("application/octet-stream", png.toStdString()));
    showWindow(&screen, {1240, 620});
    settleEvents();
    command(screen, u"attachments"_s)->run();
    DocumentAttachmentsView *sheet = sheetOver(screen);
    ASSERT_TRUE(sheet);
    // Nothing has been clicked yet: the sheet chooses the first file and fetches it by itself.
    spinUntil([&] { return sheet->model->file().has_value() && !sheet->model->isBusy(); }, 5000);
    settleEvents();
    EXPECT_EQ(sheet->model->chosen(), u"a1"_s);
    EXPECT_TRUE(sheet->preview->showsPdf());
    EXPECT_TRUE(sheet->removeButton->isEnabled());
    saveScreenshot(sheet, u"attachments-full"_s);

    // The picture, chosen by a click on its row.
    QListWidget *list = sheet->list;
    for (int row = 0; row < list->count(); ++row)
        EXPECT_FALSE(list->item(row)->icon().isNull()) << "each file shows its kind's icon: " << row;
    // The row's rectangle is in the coordinates of the viewport, so the click is sent there and
    // not to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    spinUntil([&] { return sheet->preview->showsPicture(); }, 5000);
    EXPECT_TRUE(sheet->preview->showsPicture());
    EXPECT_FALSE(sheet->preview->showsPdf());
    QTest::mouseClick(sheet->openButton, Qt::LeftButton);
    ASSERT_EQ(launched.urls.size(), 1);
    EXPECT_EQ(QFileInfo(launched.urls[0].toLocalFile()).fileName(), u"receipt.png"_s);

    // Two files dropped with one note: sent in the drop order, the large photo as JPEG.
    QTemporaryDir folder;
    const QString letter = folder.filePath(u"letter.pdf"_s);
    const QString photo = folder.filePath(u"shelf.png"_s);
    writeFile(letter, "%PDF-1.4 letter");
    // The longer side, 3600, is under 4000, so its size in bytes is what turns this photo into a
    // JPEG: 7,920,000 pixels at some three bytes each.
    writeFile(photo, noisePng({3600, 2200}));
    // Counts the uploads and names them n1, n2 and n3. The function below holds a reference to it,
    // so it is declared first and outlives it.
    int added = 0;
    const Answering answering(books, [&added](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        // Anything but an upload is left to the replies set with `books.reply`.
        if (r.method != "POST")
            return std::nullopt;
        ++added;
        const std::string id = "n" + std::to_string(added);
        // The reply picks its name by turn, not by what was sent; that the files really came in
        // this order is checked from the recorded requests below.
        const bool photo = added == 2;
        return ScriptedReply::json(200, attachmentJson(id,
                                                       photo        ? "shelf.jpg"
                                                       : added == 1 ? "letter.pdf"
                                                                    : "memo.pdf",
                                                       photo ? "jpeg" : "pdf", qint64(r.body.size()), "May"));
    });
    // The choice moves to an added file and its content is fetched, so the replies must be in
    // place before the drop.
    books.reply("GET " + journalFiles + "/n1/file",
                ScriptedReply::file("application/octet-stream", "%PDF-1.4 letter"));
    books.reply("GET " + journalFiles + "/n2/file",
                ScriptedReply::file("application/octet-stream", png.toStdString()));
    sheet->noteField->setFocus();
    // The spaces around the note are there to be trimmed: both requests must carry just "May".
    typeText(sheet->noteField, u"  May  "_s);
    drop(sheet, {letter, photo});
    // A longer wait than elsewhere, since the photo is read, shrunk and encoded before it is sent.
    spinUntil([&] { return sheet->model->attachments().size() == 4 && !sheet->model->isBusy(); }, 20000);
    ASSERT_EQ(sheet->model->attachments().size(), 4) << sheet->model->message().toStdString();
    std::vector<RecordedRequest> posts;
    for (const RecordedRequest &r : books.server.requests())
        if (r.method == "POST")
            posts.push_back(r);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(queryItem(posts[0], u"fileName"_s), "letter.pdf");
    EXPECT_EQ(queryItem(posts[1], u"fileName"_s), "shelf.jpg");
    EXPECT_EQ(queryItem(posts[0], u"note"_s), "May");
    EXPECT_EQ(queryItem(posts[1], u"note"_s), "May");
    // The body starts with the JPEG bytes themselves, so the file is sent raw, with its name and
    // note in the query.
    EXPECT_EQ(posts[1].body.substr(0, 3), std::string("\xFF\xD8\xFF"));
    // The last file added becomes the chosen one, and the note is emptied so that it doesn't go
    // along with the next drop.
    EXPECT_EQ(sheet->model->chosen(), u"n2"_s);
    EXPECT_TRUE(sheet->noteField->text().isEmpty());

    // A large file that is no picture among others: the one before it goes, it is refused by its name
    // before anything of it is sent, and the rest wait for the user.
    const QString memo = folder.filePath(u"memo.pdf"_s);
    const QString dump = folder.filePath(u"dump.bin"_s);
    const QString after = folder.filePath(u"after.pdf"_s);
    writeFile(memo, "%PDF-1.4 memo");
    writeFile(dump, QByteArray(21'000'000, 'x'));
    writeFile(after, "%PDF-1.4 after");
    books.reply("GET " + journalFiles + "/n3/file",
                ScriptedReply::file("application/octet-stream", "%PDF-1.4 memo"));
    drop(sheet, {memo, dump, after});
    // Waits for the message as well as for the end of the work, because the model may be idle
    // before the drop has begun to be handled.
    spinUntil([&] { return !sheet->messageLine->text().isEmpty() && !sheet->model->isBusy(); }, 5000);
    EXPECT_EQ(sheet->messageLine->text(),
              kit::text(u"attachments.refused",
                        {{u"name"_s, u"dump.bin"_s},
                         {u"error"_s, errorText("client.fileTooLarge", {{u"size"_s, u"20"_s}})}}));
    // Two from the first drop and memo.pdf from this one; after.pdf was not sent.
    EXPECT_EQ(added, 3) << "the file before the refused one is sent, none after it";
    ASSERT_EQ(sheet->model->attachments().size(), 5);
    EXPECT_EQ(sheet->model->chosen(), u"n3"_s);
    saveScreenshot(sheet, u"attachments-refused"_s);

    // Removing the chosen one: the one the question named goes, even if the choice moves meanwhile.
    books.reply("DELETE " + journalFiles + "/n3", ScriptedReply::empty(204));
    // The click brings up the question; the removal waits for its answer.
    QTest::mouseClick(sheet->removeButton, Qt::LeftButton);
    Alert *question = openSheet<Alert>(*sheet);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->messageLabel()->text(),
              kit::text(u"attachments.removeQuestion", {{u"name"_s, u"memo.pdf"_s}}));
    // Moves the choice while the question is open. Had the removal read the choice at the time of
    // the answer, it would ask for a1, not for the n3 that the question named.
    sheet->model->choose(u"a1"_s);
    // The second button is the one that confirms.
    QTest::mouseClick(question->buttons()[1], Qt::LeftButton);
    spinUntil([&] { return sheet->model->attachments().size() == 4 && !sheet->model->isBusy(); }, 5000);
    ASSERT_EQ(sheet->model->attachments().size(), 4);
    // What is left is a1, a2, n1 and n2, and the choice goes to the last of them, although a1 was
    // chosen a moment before.
    EXPECT_EQ(sheet->model->attachments().last().id, u"n2"_s);
    EXPECT_EQ(sheet->model->chosen(), u"n2"_s);
}

// At the smallest window the preview gives way: the sheet lies within the window, its buttons and note whole,
// the list keeps its width and every file's row is whole across it; a click on a row still shows that file.
TEST_P(AttachmentsSheetTest, AtTheSmallestWindowThePreviewGivesWayAndTheListKeepsItsNames) {
    // With the right to edit, the add and remove buttons and the note are shown as well, so the
    // sheet has its full set of controls to fit.
    ReportBooks books(journalCompany({u"journals.edit"_s}));
    ScreenStack host;
    host.books = books.books;
    JournalEntryController screen(books.books, journalView(journalJson("j1", 3, "posted")));
    screen.app = &host;
    books.reply("GET " + journalFiles,
                ScriptedReply::json(
                    200, "[" +
                             attachmentJson("a1", "invoice 7 from the supplier, scanned twice.pdf", "pdf",
                                            pdfBytes().size()) +
                             "," + attachmentJson("a2", "receipt.png", "png", 1'500'000, "Paid in cash") +
                             "]"));
    books.reply("GET " + journalFiles + "/a1/file",
                ScriptedReply::file("application/octet-stream", pdfBytes().toStdString()));
    books.reply("GET " + journalFiles + "/a2/file",
                ScriptedReply::file("application/octet-stream", pictureBytes().toStdString()));
    showWindow(&screen, {900, 560});
    settleEvents();
    // The screen's menu entry (it has no key).
    command(screen, u"attachments"_s)->run();
    DocumentAttachmentsView *sheet = sheetOver(screen);
    ASSERT_TRUE(sheet);
    spinUntil([&] { return sheet->model->file().has_value() && !sheet->model->isBusy(); }, 5000);
    settleLayout(sheet);
    // Measures afresh at each call and returns a list of what doesn't fit; an empty list means
    // that all of it does.
    const auto fits = [&] {
        return sheetPastWindow(sheet, {sheet->addButton, sheet->noteField, sheet->removeButton,
                                       sheet->openButton, sheet->closeButton, sheet->list});
    };
    // The sheet may take several rounds of events to settle, so the measure is repeated for up to
    // two seconds; the check after it then prints whatever still sticks out.
    spinUntil([&] { return fits().isEmpty(); }, 2000);
    EXPECT_EQ(fits(), QStringList());
    // The list keeps exactly 260 while the preview takes up the shortage, down to no less than
    // 320.
    EXPECT_EQ(sheet->list->width(), 260) << "the names keep their room";
    EXPECT_LT(sheet->preview->width(), 620) << "the preview gave way";
    EXPECT_GE(sheet->preview->width(), 320);
    QListWidget *list = sheet->list;
    for (int row = 0; row < list->count(); ++row) {
        const QRect shown = list->visualItemRect(list->item(row));
        // The right edge of a QRect is its last pixel, left + width - 1, hence the strict
        // comparison: in a viewport 240 wide, 239 is whole and 240 is cut.
        EXPECT_TRUE(shown.left() >= 0 && shown.right() < list->viewport()->width())
            << "row " << row << " cut across: " << shown.left() << ".." << shown.right();
    }
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(sheet->preview->showsPdf());
    saveScreenshot(sheet, u"attachments-smallest-window"_s);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    spinUntil([&] { return sheet->preview->showsPicture(); }, 5000);
    EXPECT_TRUE(sheet->preview->showsPicture());
    settleLayout(sheet);
    // Measured again, because a picture has a size of its own and must not push the sheet back out
    // of the window.
    EXPECT_EQ(fits(), QStringList()) << "with the picture";
    saveScreenshot(sheet, u"attachments-smallest-window-picture"_s);
    QTest::mouseClick(sheet->closeButton, Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(&screen); }, 3000);
    EXPECT_FALSE(presentsSheet(&screen));
}

TEST_P(AttachmentsSheetTest, AVouchersAttachmentsAndHistoryOpenForItsOwnRecord) {
    ReportBooks::Setup setup;
    // The right to vouchers, not the one to edit journals, is what allows files to be added here.
    setup.permissions = {u"treasury.vouchers"_s, u"audit.view"_s};
    ReportBooks books(setup);
    ScreenStack host;
    host.books = books.books;
    books.reply("GET " + ReportBooks::base + "/default-accounts", ScriptedReply::json(200, "[]"));
    // The id v5 goes into the paths and the log's filter, the number 5 into the log's title. The
    // amounts agree: cash 100, other 0 and cheques 0 make the total of 100.
    const S::VoucherView saved = api::decodeJson<S::VoucherView>(QByteArray(
        R"({"id":"v5","version":1,"kind":"receipt","status":"posted","date":"2026-03-15","number":5,)"
        R"("branchId":"b1","party":{"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers"},"total":"100","cashAmount":"100","cashAccount":{"id":"a11","code":"1.1",)"
        R"("nameAr":"الصندوق","nameEn":"Cash"},"otherAmount":"0","chequesAmount":"0","author":"Sam Carter",)"
        R"("createdAt":"2026-03-15T08:00:00Z","cheques":[],"lines":[],"commissionPercent":"0","commission":"0",)"
        R"("isCommissionTyped":false})"));
    auto *screen = new VoucherController(books.books, S::VoucherKind::receipt, saved);
    // The screen goes on the host's stack here, so `app` isn't set by hand as in the journal
    // tests.
    host.push(screen);
    // The replies exist under the voucher's own path, so a sheet that asked for another record
    // would get no picture.
    books.reply("GET " + ReportBooks::base + "/vouchers/v5/attachments",
                ScriptedReply::json(200, "[" + attachmentJson("a9", "cheque.png", "png", 900) + "]"));
    books.reply("GET " + ReportBooks::base + "/vouchers/v5/attachments/a9/file",
                ScriptedReply::file("application/octet-stream", pictureBytes().toStdString()));
    showWindow(screen, {1180, 760});
    idle(*screen);
    ASSERT_TRUE(command(*screen, u"attachments"_s)->isEnabled());
    command(*screen, u"attachments"_s)->run();
    DocumentAttachmentsView *sheet = sheetOver(*screen);
    ASSERT_TRUE(sheet);
    spinUntil([&] { return sheet->preview->showsPicture(); }, 5000);
    EXPECT_TRUE(sheet->preview->showsPicture());
    EXPECT_TRUE(sheet->addButton->isVisible()) << "the vouchers right lets files be added";
    QTest::mouseClick(sheet->closeButton, Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(screen); }, 3000);

    command(*screen, u"history"_s)->run();
    // The voucher's screen is the first entry and the log the second.
    ASSERT_EQ(host.pushed.size(), 2);
    auto *log = qobject_cast<LogController *>(host.pushed[1].data());
    ASSERT_TRUE(log);
    EXPECT_EQ(log->filter.entityId, u"v5"_s);
    // The voucher's kind decides the wording: a receipt is named as a receipt voucher, followed by
    // its number.
    EXPECT_EQ(log->about, kit::text(u"documentType.receiptVoucher") + u" 5"_s);
}
