#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/Documents.h"
#include "AccountingUI/framework/FilePanel.h"
#include "AccountingUI/framework/Style.h"
#include "ui/AnswerSupport.h"
#include "ui/UiSupport.h"

#include "AccountingKit/ServerError.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QTreeView>

#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class FakeHost : public ScreenHost {
public:
    int backs = 0;
    QList<QPointer<ScreenController>> pushed;
    void goBack() override { ++backs; }
    void push(ScreenController *screen) override { pushed.append(screen); }
    ~FakeHost() override {
        for (const auto &screen : pushed)
            delete screen.data();
    }
};

class TitledScreen : public ScreenController {
public:
    TitledScreen() {
        auto *layout = new QVBoxLayout(this);
        layout->addStretch(1);
        layout->addWidget(message);
    }
    QString screenTitle() const override { return u"Chart of accounts"_s; }
    ScreenController *freshCopy() override { return new TitledScreen; }
};

// A signal a job waits on, so a test can hold it while it tries a second one.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

QCoro::Task<void> waitThenMaybeFail(Gate *gate, int *runs, bool fail) {
    ++*runs;
    co_await qCoro(gate, &Gate::opened);
    if (fail)
        throw kit::ServerError(QStringLiteral("notFound"));
}

QCoro::Task<QByteArray> bytesOf(QByteArray bytes, int *calls) {
    ++*calls;
    co_return bytes;
}

QCoro::Task<std::optional<QString>> answer(std::optional<QString> path) {
    co_return path;
}

QByteArray pdfOfOnePage(QSizeF points) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setFont(QFont(u"Noto Sans"_s, 14));
    painter.drawText(QRectF(200, 200, 4000, 600), u"Chart of accounts"_s);
    painter.end();
    return bytes;
}

} // namespace

TEST(ScreenTest, TheBusyWrapperRunsOneJobAndReportsItsEnd) {
    TitledScreen screen;
    int changes = 0, runs = 0;
    screen.onChange = [&] { ++changes; };
    Gate gate;
    auto first = start(screen.runBusy([&] { return waitThenMaybeFail(&gate, &runs, true); }));
    EXPECT_TRUE(screen.isBusy);
    auto second = start(screen.runBusy([&] { return waitThenMaybeFail(&gate, &runs, false); }));
    EXPECT_FALSE(second.result()); // dropped without a sign
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(changes, 1);
    gate.open();
    EXPECT_FALSE(first.result());
    EXPECT_FALSE(screen.isBusy);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(screen.message->text(), kit::text(u"error.notFound"));
    EXPECT_EQ(screen.message->palette().color(QPalette::WindowText), QColor(0xC0, 0x1C, 0x28));

    // The old error stays until the next job ends well.
    auto third = start(screen.runBusy([&] { return waitThenMaybeFail(&gate, &runs, false); }));
    EXPECT_EQ(screen.message->text(), kit::text(u"error.notFound"));
    gate.open();
    EXPECT_TRUE(third.result());
    EXPECT_EQ(screen.message->text(), QString());
}

TEST(ScreenTest, ABareScreenHasTheDefaultsAndEscapeGoesBack) {
    FakeHost host;
    PlainScreen screen;
    EXPECT_TRUE(screen.commands().isEmpty());
    EXPECT_EQ(screen.screenTitle(), QString());
    EXPECT_EQ(screen.unsavedQuestion(), kit::text(u"screen.unsaved"));
    EXPECT_TRUE(testing_support::run(screen.mayLeave()));
    QTest::keyClick(&screen, Qt::Key_Escape); // no shell: nothing
    screen.app = &host;
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_EQ(host.backs, 1);
}

TEST(ScreenTest, APreviewGoesOnTheTabWithTheScreensTitle) {
    TitledScreen screen;
    int calls = 0;
    const QByteArray pdf = pdfOfOnePage({595, 842});
    testing_support::run(screen.preview([&] { return bytesOf(pdf, &calls); }));
    EXPECT_EQ(calls, 0); // no shell: nothing asked
    FakeHost host;
    screen.app = &host;
    testing_support::run(screen.preview([&] { return bytesOf(pdf, &calls); }));
    ASSERT_EQ(host.pushed.size(), 1);
    auto *preview = qobject_cast<PreviewController *>(host.pushed.front().data());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->title(), u"Chart of accounts"_s);
    EXPECT_EQ(preview->crumbTitle(), kit::text(u"action.preview")) << "the trail names the screen once";
    EXPECT_EQ(preview->data, pdf);
    EXPECT_FALSE(preview->isExact);
    EXPECT_EQ(preview->document()->pageCount(), 1);
}

TEST(ScreenTest, PrintingWhatIsNoPdfIsAnError) {
    TitledScreen screen;
    showWindow(&screen, {400, 300});
    int calls = 0;
    testing_support::run(screen.print([&] { return bytesOf("<html>no</html>", &calls); }, false));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(screen.message->text(), kit::text(u"error.client.notPdf"));
    EXPECT_FALSE(screen.isBusy);
}

TEST(ScreenTest, SmallOrExactPagesPrintAtTheirOwnSize) {
    EXPECT_EQ(planPrint({300, 500}, false), (PrintPlan{true, {300, 500}, QPageLayout::Portrait}));
    EXPECT_EQ(planPrint({595, 842}, false), PrintPlan{});
    EXPECT_EQ(planPrint({842, 595}, true), (PrintPlan{true, {842, 595}, QPageLayout::Landscape}));
    EXPECT_EQ(planPrint({500, 500}, true), (PrintPlan{true, {500, 500}, QPageLayout::Portrait}));
}

TEST(ScreenTest, ExportAsksWhereFirstAndWritesOnlyThen) {
    TitledScreen screen;
    QTemporaryDir dir;
    int calls = 0;
    QString suggested;
    std::optional<QString> chosen;
    screen.askSavePath = [&](FileType, QString name) {
        suggested = name;
        return answer(chosen);
    };
    testing_support::run(screen.exportFile(FileType::spreadsheet, false, std::nullopt,
                                           [&] { return bytesOf("xlsx", &calls); }));
    EXPECT_EQ(suggested, u"Chart of accounts.xlsx"_s);
    EXPECT_EQ(calls, 0); // cancelled: nothing asked of the server
    EXPECT_FALSE(screen.isBusy);

    chosen = dir.filePath(u"chart.xlsx"_s);
    testing_support::run(
        screen.exportFile(FileType::pdf, false, u"../../etc/x"_s, [&] { return bytesOf("%PDF-1", &calls); }));
    EXPECT_EQ(suggested, u"_.._etc_x.pdf"_s);
    EXPECT_FALSE(suggested.contains(u'/'));
    EXPECT_EQ(calls, 1);
    QFile written(*chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("%PDF-1"));

    chosen = dir.filePath(u"missing/folder/chart.xlsx"_s);
    testing_support::run(
        screen.exportFile(FileType::spreadsheet, false, std::nullopt, [&] { return bytesOf("x", &calls); }));
    EXPECT_EQ(screen.message->text(), kit::text(u"error.client.fileNotSaved"));
}

TEST(ScreenTest, FileNamesAreCutToASafeBase) {
    const QList<std::tuple<QString, FileType, QString>> cases = {
        {u"Trial balance"_s, FileType::spreadsheet, u"Trial balance.xlsx"_s},
        {u"../../.bashrc"_s, FileType::csv, u"_.._.bashrc.csv"_s},
        {u"report.exe"_s, FileType::pdf, u"report.exe.pdf"_s},
        {u"statement.PDF"_s, FileType::pdf, u"statement.pdf"_s},
        {u"..."_s, FileType::pdf, u"file.pdf"_s},
        {u""_s, FileType::csv, u"file.csv"_s},
        {u"a\nb:c"_s, FileType::csv, u"a_b_c.csv"_s},
        {u"a\\b\u0000c\u007f*?"_s, FileType::pdf, u"a_b_c___.pdf"_s},
    };
    for (const auto &[wanted, type, expected] : cases)
        EXPECT_EQ(safeFileName(wanted, type), expected) << wanted.toStdString();
}

// Long names are cut to what a file system takes (255 bytes with the extension), between characters as
// the user sees them: no half of an emoji, no mark without its letter; every result can be created.
TEST(ScreenTest, LongFileNamesAreCutBetweenWholeCharacters) {
    const QString emoji = u"\U0001F600"_s;
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
    const QList<QString> names = {
        QString(300, QChar(0xFEFB)),        // an Arabic ligature, three bytes each
        u"كشف حساب العميل "_s.repeated(30), // Arabic words, two bytes a letter
        u"a"_s + emoji.repeated(100),       // four bytes each, cut with one byte to spare
        u"ab"_s + emoji.repeated(100),      // and with three
        u"e\u0301"_s.repeated(200),         // a letter and its combining accent
        u"بِّ"_s.repeated(100),               // a letter with two marks
        u"x"_s + family.repeated(20),       // one character of five code points
        u"a"_s.repeated(251) + u"bc"_s,     // plain text just past the room
    };
    QTemporaryDir folder;
    for (const QString &name : names) {
        for (const FileType type : {FileType::pdf, FileType::spreadsheet}) {
            const QString safe = safeFileName(name, type);
            SCOPED_TRACE(safe.toStdString());
            const QString suffix = u'.' + extension(type);
            ASSERT_TRUE(safe.endsWith(suffix));
            const QString base = safe.chopped(suffix.size());
            EXPECT_LE(safe.toUtf8().size(), 255);
            EXPECT_GT(safe.toUtf8().size(), 255 - 20) << "cut no shorter than its longest character needs";
            EXPECT_TRUE(name.startsWith(base));
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
            characters.setPosition(base.size());
            EXPECT_TRUE(characters.isAtBoundary());
            QFile file(folder.filePath(safe));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
            file.remove();
        }
    }
}

class PreviewTest : public BothLanguages {};
UI_BOTH_LANGUAGES(PreviewTest);

TEST_P(PreviewTest, ThePreviewShowsThePdfWithItsCommands) {
    FakeHost host;
    PreviewController preview(
        pdfOfOnePage({595, 842}), [] { return u"Chart of accounts"_s; }, false);
    preview.app = &host;
    showWindow(&preview, {700, 500});
    const CommandList commands = preview.commands();
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0]->id, u"print"_s);
    EXPECT_EQ(commands[1]->sequences().front(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_FALSE(commands[2]->inToolbar);
    for (const auto &command : commands)
        EXPECT_NE(command->caption(), u"action."_s + command->id);
    // Saved under the previewed screen's name, though the trail calls it a preview.
    QString proposed;
    preview.askSavePath = [&](FileType, QString suggested) {
        proposed = suggested;
        return chosenPath(std::nullopt);
    };
    testing_support::run(commands[1]->run());
    EXPECT_TRUE(proposed.startsWith(u"Chart of accounts"_s)) << proposed.toStdString();
    EXPECT_TRUE(runCommand(commands, u"close"_s));
    EXPECT_EQ(host.backs, 1);
    QTest::qWait(50);
    saveScreenshot(&preview, u"preview"_s);
}

namespace {

// The buttons of a dialog whose text does not show whole: narrower than the style asks for it, or reaching
// past the edge of a box around it or of the dialog.
QStringList cutButtons(const QDialog *dialog) {
    QStringList cut;
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        bool inside = button->sizeHint().width() <= button->width();
        for (const QWidget *up = button; inside && up != dialog; up = up->parentWidget()) {
            const QWidget *around = up->parentWidget();
            inside = QRect(QPoint(0, 0), around->size())
                         .contains(QRect(up->mapTo(around, QPoint(0, 0)), up->size()));
        }
        if (!inside)
            cut.append(button->text());
    }
    return cut;
}

// In Arabic, the buttons whose text keeps a mnemonic mark, which splits the word it stands in.
QStringList markedButtons(const QDialog *dialog) {
    QStringList marked;
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->text().contains(u'&') && button->text().isRightToLeft())
            marked.append(button->text());
    return marked;
}

// The texts of a dialog's labels, buttons, boxes and tabs shown in Latin letters alone, as if it had no
// translation.
QStringList latinOnly(const QDialog *dialog) {
    static const QRegularExpression latin(u"[A-Za-z]{2,}"_s);
    static const QRegularExpression arabic(u"[\\x{0621}-\\x{064A}]"_s);
    QStringList shown;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        if (label->isVisible())
            shown.append(label->text());
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if (button->isVisible())
            shown.append(button->text());
    for (const QGroupBox *box : dialog->findChildren<QGroupBox *>())
        if (box->isVisible())
            shown.append(box->title());
    for (const QTabBar *tabs : dialog->findChildren<QTabBar *>())
        for (int at = 0; tabs->isVisible() && at < tabs->count(); ++at)
            shown.append(tabs->tabText(at));
    QStringList english;
    for (const QString &text : std::as_const(shown))
        if (latin.match(text).hasMatch() && !arabic.match(text).hasMatch())
            english.append(text);
    return english;
}

// The texts the file list shows in a column, by file name.
QMap<QString, QString> listed(const QTreeView *files, int column) {
    QMap<QString, QString> texts;
    const QAbstractItemModel *model = files->model();
    for (int row = 0; row < model->rowCount(files->rootIndex()); ++row)
        texts.insert(model->index(row, 0, files->rootIndex()).data().toString(),
                     model->index(row, column, files->rootIndex()).data().toString());
    return texts;
}

// The row of a file of the list by its name.
QModelIndex filesIndex(const QTreeView *files, const QString &name) {
    const QAbstractItemModel *model = files->model();
    for (int row = 0; row < model->rowCount(files->rootIndex()); ++row)
        if (const QModelIndex index = model->index(row, 0, files->rootIndex());
            index.data().toString() == name)
            return index;
    return {};
}

constexpr QChar leftToRightIsolate = u'\u2066';
constexpr QChar popIsolate = u'\u2069';

} // namespace

// Qt's file dialog opens at a size its texts fit in, in Arabic as in English: no button, column heading or
// title is cut, and a file's size stands apart from its kind. Its Arabic field labels show no mnemonic
// mark; the English ones keep their Alt keys. In Arabic a folder's kind is Arabic too, what Qt writes left
// to right (a type's patterns, the files' sizes and dates) keeps its order, the dates carry no English
// month and a save dialog is titled in the program's words.
class FileDialogTest : public BothLanguages {};
UI_BOTH_LANGUAGES(FileDialogTest);

TEST_P(FileDialogTest, TheSaveAndOpenDialogsFitTheirTexts) {
    QWidget window;
    showWindow(&window, {900, 600});
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"sub"_s));
    for (const QString &name : {u"a.png"_s, u"a.pdf"_s}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("png") == 3);
    }
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "save" : "open");
        const QString filter = saving ? u"PDF (*.pdf)"_s : kit::text(u"item.pictureFilter");
        auto asked = saving ? start(askSaveFile(&window, [filter] { return filter; }, u"pdf"_s, u"Sales 1009"_s))
                            : start(askOpenFile(&window, [filter] { return filter; }));
        QFileDialog *dialog = shownChild<QFileDialog>(window);
        ASSERT_TRUE(dialog);
        dialog->setDirectory(folder.path());
        settleEvents();
        int buttons = 0;
        for (const QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            ++buttons;
            QString text = button->text();
            text.remove(u'&');
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(text) + 16)
                << text.toStdString();
            if (arabic()) {
                EXPECT_FALSE(button->text().contains(u'&')) << "a mark splits the word";
            }
        }
        EXPECT_GE(buttons, 2);
        testing_support::spinUntil([&] { return cutButtons(dialog).isEmpty(); }, 2000);
        EXPECT_EQ(cutButtons(dialog), QStringList());
        QLabel *marked = nullptr; // the label whose Alt key leads to its field
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->isVisible() || !label->buddy())
                continue;
            if (arabic())
                EXPECT_FALSE(label->text().contains(u'&')) << label->text().toStdString();
            else if (label->text().contains(u'&'))
                marked = label;
        }
        // The parts the dialog is read right to left by are there under the names Qt gives them.
        ASSERT_TRUE(dialog->findChild<QComboBox *>(u"lookInCombo"_s));
        auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
        ASSERT_TRUE(types);
        if (arabic()) {
            EXPECT_EQ(latinOnly(dialog), QStringList());
            const QString type = types->itemText(0);
            if (saving) {
                // "PDF (*.pdf)" as one left-to-right run, not "(*.pdf) PDF".
                EXPECT_EQ(type, leftToRightIsolate + filter + popIsolate) << type.toStdString();
                EXPECT_EQ(dialog->windowTitle(), kit::text(u"qt.saveAs"));
            } else {
                // "(*.png *.jpg *.jpeg) الصور", not "(png *.jpg *.jpeg.*) الصور".
                EXPECT_TRUE(type.contains(leftToRightIsolate + u"(*."_s) &&
                            type.endsWith(u")"_s + popIsolate))
                    << type.toStdString();
            }
            EXPECT_EQ(dialog->findChild<QComboBox *>(u"lookInCombo"_s)->layoutDirection(), Qt::LeftToRight);
        } else {
            ASSERT_TRUE(marked) << "the file name's label keeps its key";
            const QString text = marked->text();
            const char key = text.at(text.indexOf(u'&') + 1).toLower().toLatin1();
            types->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(types, key, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), marked->buddy()) << text.toStdString();
        }
        for (const QHeaderView *header : dialog->findChildren<QHeaderView *>()) {
            if (header->orientation() != Qt::Horizontal || !header->isVisible())
                continue;
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
                EXPECT_GE(header->sectionSize(section), header->fontMetrics().horizontalAdvance(text) + 16)
                    << text.toStdString();
            }
            EXPECT_LE(header->length(), header->width()) << "every column in view";
        }
        // Once the folder's files are in, their sizes, kinds and dates are whole too.
        auto *files = dialog->findChild<QTreeView *>(u"treeView"_s);
        ASSERT_TRUE(files);
        testing_support::spinUntil(
            [&] {
                // Each dialog lists the folder and the one file of its own type.
                const QMap<QString, QString> kinds = listed(files, 2);
                return kinds.size() == 2 && !kinds.value(u"sub"_s).isEmpty();
            },
            3000);
        settleEvents();
        EXPECT_EQ(listed(files, 2).value(u"sub"_s), kit::text(u"qt.folder")) << "a folder's kind";
        const QString file = saving ? u"a.pdf"_s : u"a.png"_s;
        if (arabic()) {
            EXPECT_EQ(listed(files, 1).value(file), sizeText(3)) << "a file's size in the program's words";
            EXPECT_EQ(listed(files, 2).value(file), kit::text(saving ? u"qt.kind.pdf" : u"qt.kind.png"))
                << "a file's kind in the program's words";
        }
        if (arabic()) {
            static const QRegularExpression letters(u"[A-Za-z]"_s);
            for (const QString &date : listed(files, 3)) {
                EXPECT_TRUE(date.startsWith(leftToRightIsolate) && date.endsWith(popIsolate))
                    << date.toStdString();
                EXPECT_FALSE(letters.match(date).hasMatch()) << "no English month: " << date.toStdString();
            }
        }
        if (!saving) {
            // The picture's size and kind stand apart, the size on the side of its column that meets the
            // kind's.
            const QModelIndex name = filesIndex(files, u"a.png"_s);
            ASSERT_TRUE(name.isValid());
            const QImage shown = files->viewport()->grab().toImage();
            const QRect size = inkBounds(shown, files->visualRect(name.siblingAtColumn(1)));
            const QRect kind = inkBounds(shown, files->visualRect(name.siblingAtColumn(2)));
            ASSERT_FALSE(size.isEmpty() || kind.isEmpty());
            const int gap = arabic() ? size.left() - kind.right() : kind.left() - size.right();
            EXPECT_GE(gap, trailingGap) << "the size against the kind";
        }
        const QAbstractItemView *rows = files;
        for (int section = 1; section < files->header()->count(); ++section) {
            if (files->header()->isSectionHidden(section))
                continue;
            EXPECT_GE(files->header()->sectionSize(section), rows->sizeHintForColumn(section)) << section;
        }
        EXPECT_LE(files->header()->length(), files->header()->width());
        EXPECT_GE(dialog->width(), dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + 100);
        saveScreenshot(dialog, saving ? u"file-dialog-save"_s : u"file-dialog-open"_s);
        dialog->reject();
        EXPECT_FALSE(asked.result().has_value());
    }
}

// A second save dialog opens in the folder the first saved to; an open dialog starts there too.
TEST_P(FileDialogTest, TheNextDialogOpensInTheFolderLastSavedTo) {
    QWidget window;
    showWindow(&window, {900, 600});
    QTemporaryDir folder;
    auto first = start(askSaveFile(&window, [] { return u"CSV (*.csv)"_s; }, u"csv"_s, u"First"_s));
    QFileDialog *dialog = shownChild<QFileDialog>(window);
    ASSERT_TRUE(dialog);
    EXPECT_NE(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    dialog->setDirectory(folder.path());
    dialog->selectFile(folder.filePath(u"First.csv"_s));
    auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_TRUE(name);
    QTest::keyClick(name, Qt::Key_Return);
    const std::optional<QString> saved = first.result();
    ASSERT_TRUE(saved);
    EXPECT_EQ(QFileInfo(*saved).fileName(), u"First.csv"_s);
    testing_support::spinUntil([&] { return !window.findChild<QFileDialog *>(); }, 3000);
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "save" : "open");
        auto next = saving ? start(askSaveFile(&window, [] { return u"CSV (*.csv)"_s; }, u"csv"_s, u"Second"_s))
                           : start(askOpenFile(&window, [] { return u"CSV (*.csv)"_s; }));
        dialog = shownChild<QFileDialog>(window);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
        dialog->reject();
        EXPECT_FALSE(next.result().has_value());
        testing_support::spinUntil([&] { return !window.findChild<QFileDialog *>(); }, 3000);
    }
}

// A dialog button with an icon (the desktop gives dialogs' buttons theirs) shows its icon and text together
// in its middle, at the width its size hint asks, in the program's style.
class IconButtonTest : public BothLanguages {};
UI_BOTH_LANGUAGES(IconButtonTest);

TEST_P(IconButtonTest, ADialogButtonsIconAndTextStandTogetherInItsMiddle) {
    const std::unique_ptr<QStyle> style(makeProgramStyle());
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *button = new QPushButton(commandIcon(u"xmark"_s), arabic() ? u"ألغِ"_s : u"Cancel"_s);
    button->setStyle(style.get());
    button->setFixedWidth(button->sizeHint().width());
    row->addWidget(button);
    row->addStretch(1);
    showWindow(&window, {240, 60});
    const QRect inside = button->rect().adjusted(2, 2, -2, -2);
    const QRect ink = inkBounds(button->grab().toImage(), inside);
    ASSERT_FALSE(ink.isEmpty());
    const int before = ink.left() - inside.left(), after = inside.right() - ink.right();
    EXPECT_GE(std::min(before, after), 4) << before << " " << after << ": nothing against the frame";
    EXPECT_LE(std::abs(before - after), 4) << before << " " << after;
    saveScreenshot(&window, u"dialog-button-icon"_s);
}

// A menu taller than its screen (a long Arabic menu at a small screen) shows its entries in one column that
// scrolls in Arabic, where Qt would put its overflow column to the right of the first; the last entry,
// reached by the End key, comes into view. English keeps Qt's columns, the first on the left.
class LongMenuTest : public BothLanguages {};
UI_BOTH_LANGUAGES(LongMenuTest);

TEST_P(LongMenuTest, AMenuTallerThanItsScreenReadsFromItsReadingSide) {
    const std::unique_ptr<QStyle> style(makeProgramStyle());
    QWidget window;
    showWindow(&window, {900, 560});
    auto *menu = new QMenu(&window);
    menu->setStyle(style.get());
    const QRect screen = window.screen()->availableGeometry();
    const int entries = screen.height() / menu->fontMetrics().height() + 10;
    for (int at = 1; at <= entries; ++at)
        menu->addAction(kit::text(u"report.from") + u' ' + QString::number(at));
    const QList<QAction *> actions = menu->actions();
    menu->popup(QPoint(screen.center().x(), screen.top() + 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QRect first = menu->actionGeometry(actions.first()), last = menu->actionGeometry(actions.last());
    if (arabic()) {
        EXPECT_EQ(last.left(), first.left()) << "one column";
        EXPECT_LE(menu->height(), screen.height()) << "within its screen";
        QTest::keyClick(menu, Qt::Key_End);
        ASSERT_EQ(menu->activeAction(), actions.last());
        testing_support::spinUntil(
            [&] { return menu->rect().contains(menu->actionGeometry(actions.last())); }, 2000);
        EXPECT_TRUE(menu->rect().contains(menu->actionGeometry(actions.last())))
            << menu->actionGeometry(actions.last()).y() << " in a menu " << menu->height() << " high";
    } else {
        EXPECT_GT(last.left(), first.left()) << "the overflow column to the right of the first";
    }
    saveScreenshot(menu, u"menu-taller-than-its-screen"_s);
    menu->close();
}

// The print dialog, its options and the printer's properties opened from it show their texts whole, in
// Arabic every one of them translated.
class PrintDialogTest : public BothLanguages {};
UI_BOTH_LANGUAGES(PrintDialogTest);

TEST_P(PrintDialogTest, ThePrintDialogItsOptionsAndThePrintersPropertiesFitTheirTexts) {
    QWidget window;
    showWindow(&window, {900, 700});
    const DocumentsModule &module = documents();
    QObject owner;
    module.openPrintDialog(&window, module.readPdf(pdfOfOnePage({595, 842}), &owner), false, {},
                           QPageLayout::Portrait);
    QPointer<QDialog> dialog = shownChild<QDialog>(window);
    ASSERT_TRUE(dialog);
    // Fitted once the dialog has laid out what it was shown with or changed to.
    const auto whole = [&](QDialog *shown, const QString &name) {
        testing_support::spinUntil(
            [&] { return cutButtons(shown).isEmpty() && markedButtons(shown).isEmpty(); }, 2000);
        EXPECT_EQ(cutButtons(shown), QStringList()) << name.toStdString();
        EXPECT_EQ(markedButtons(shown), QStringList()) << name.toStdString();
        if (arabic()) {
            EXPECT_EQ(latinOnly(shown), QStringList()) << name.toStdString();
        }
        saveScreenshot(shown, name);
    };
    whole(dialog, u"print-dialog"_s);

    QPushButton *options = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text().contains(u">>"_s))
            options = button;
    ASSERT_TRUE(options);
    QTest::mouseClick(options, Qt::LeftButton);
    testing_support::spinUntil([&] { return options->text().contains(u"<<"_s); }, 1000);
    whole(dialog, u"print-dialog-options"_s);
    // The second page of the options: colour and two-sided printing.
    auto *pages = dialog->findChild<QTabWidget *>();
    ASSERT_TRUE(pages && pages->count() > 1);
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    ASSERT_EQ(pages->currentIndex(), 1);
    whole(dialog, u"print-dialog-more-options"_s);

    // The properties open over the dialog in an event loop of their own, looked at from inside it.
    auto *properties = dialog->findChild<QPushButton *>(u"properties"_s);
    ASSERT_TRUE(properties && properties->isEnabled());
    bool seen = false;
    QTimer::singleShot(0, dialog, [&] {
        QDialog *inner = nullptr;
        testing_support::spinUntil(
            [&] {
                inner = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                return inner && inner != dialog && inner->isVisible();
            },
            3000);
        if (inner && inner != dialog) {
            seen = true;
            whole(inner, u"print-dialog-properties"_s);
            inner->reject();
        }
    });
    QTest::mouseClick(properties, Qt::LeftButton);
    EXPECT_TRUE(seen) << "the printer's properties opened";
    dialog->reject();
    testing_support::spinUntil([&] { return !dialog; }, 3000);
}

#include "ScreenTest.moc"
