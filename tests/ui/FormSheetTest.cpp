#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "ui/FitSupport.h"
#include "ui/FocusTyping.h"
#include "ui/UiSupport.h"

#include "AccountingKit/ServerError.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <functional>

#include <qcoro/qcorosignal.h>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

struct Saving {
    Gate gate;
    int saves = 0;
    bool fail = true;
    bool unknown = false;
    bool wraps = false;
};

QCoro::Task<void> saveAfterGate(Saving *s) {
    ++s->saves;
    co_await qCoro(&s->gate, &Gate::opened);
    // A reason long enough to wrap over several lines of the sheet.
    if (s->fail && s->wraps)
        throw kit::ServerError(
            QStringLiteral("client.notPrinted"),
            {{QStringLiteral("reason"),
              QStringLiteral("the printer in the back office is out of paper, its tray was "
                             "left open since the morning and nobody is there to close it, so the "
                             "invoice waits in the queue until someone comes")}});
    if (s->fail)
        throw kit::ServerError(s->unknown      ? QStringLiteral("stock.frozen")
                               : s->saves == 1 ? QStringLiteral("client.dateInvalid")
                                               : QStringLiteral("notFound"));
}

} // namespace

class FormSheetTest : public BothLanguages {};
UI_BOTH_LANGUAGES(FormSheetTest);

TEST_P(FormSheetTest, SavingShowsBusyThenTheLatestErrorAndNeverClosesItself) {
    QWidget screen;
    showWindow(&screen, {800, 500});
    Saving saving;
    int cancels = 0;
    auto *sheet = new FormSheet(
        &screen, u"Period"_s, u"action.show"_s, 460, [&] { return saveAfterGate(&saving); },
        [&] {
            ++cancels;
            dismissAllSheets(&screen);
        });
    auto *from = new DateField(kit::Day::fromIso(u"2024-01-01"));
    sheet->fields()->addRow(kit::text(u"report.from"), from);
    sheet->fields()->addRow(kit::text(u"report.to"), new DateField(kit::Day::fromIso(u"2024-01-31")));
    sheet->open();
    settleEvents();
    EXPECT_TRUE(presentsSheet(&screen));
    // Titled with its form's title, and a typed key goes into its first field at once.
    EXPECT_EQ(sheet->windowTitle(), u"Period"_s);
    EXPECT_EQ(sheet->focusWidget(), from);

    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->isBusy());
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Return); // busy: nothing
    EXPECT_EQ(saving.saves, 1);
    saveScreenshot(sheet, u"form-sheet-busy"_s);
    saving.gate.open();
    settleEvents();
    EXPECT_FALSE(sheet->isBusy());
    EXPECT_EQ(sheet->error(), kit::text(u"error.client.dateInvalid"));

    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(sheet->error(), QString()); // cleared as the next save starts
    saving.gate.open();
    settleEvents();
    EXPECT_EQ(sheet->error(), kit::text(u"error.notFound"));
    saveScreenshot(sheet, u"form-sheet-error"_s);

    // A code the program has no text for: the general sentence, the code in small type, no bare key.
    saving.unknown = true;
    QTest::keyClick(sheet, Qt::Key_Return);
    saving.gate.open();
    settleEvents();
    EXPECT_TRUE(sheet->error().startsWith(kit::text(u"error.unknown").toHtmlEscaped()))
        << sheet->error().toStdString();
    EXPECT_TRUE(sheet->error().contains(u"<small>"_s));
    EXPECT_TRUE(sheet->error().contains(u"stock.frozen"_s));
    EXPECT_FALSE(sheet->error().contains(u"error.stock.frozen"_s));
    saving.unknown = false;

    // A message of several lines: the sheet grows with it, every line shown and its buttons whole below it,
    // once the window system has given the sheet its new size.
    saving.wraps = true;
    QTest::keyClick(sheet, Qt::Key_Return);
    saving.gate.open();
    const auto faults = [&] {
        return sheetFaults(sheet, labelShowing(sheet, sheet->error()),
                           {sheet->confirmButton(), sheet->cancelButton()});
    };
    testing_support::spinUntil([&] { return !sheet->isBusy() && faults().isEmpty(); }, 2000);
    EXPECT_EQ(faults(), QStringList()) << sheet->height();
    const QLabel *message = labelShowing(sheet, sheet->error());
    ASSERT_TRUE(message);
    EXPECT_GE(message->height(), 3 * message->fontMetrics().lineSpacing()) << "several lines";
    saveScreenshot(sheet, u"form-sheet-long-error"_s);
    saving.wraps = false;

    saving.fail = false;
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    saving.gate.open();
    settleEvents();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->isBusy());
    EXPECT_EQ(sheet->error(), QString());

    // Cancel sits at the leading end: the right in Arabic.
    const int cancelX = sheet->cancelButton()->mapTo(sheet, QPoint()).x();
    const int confirmX = sheet->confirmButton()->mapTo(sheet, QPoint()).x();
    EXPECT_EQ(cancelX > confirmX, arabic());

    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(presentsSheet(&screen));
}

// A sheet whose fields need more than the width it was given widens to them, within its window, so that
// no label beside a field is cut; one whose fields fit keeps its width.
TEST_P(FormSheetTest, ASheetWidensForItsFieldsAndItsLabelsReadWhole) {
    QWidget screen;
    showWindow(&screen, {900, 560});
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide fields" : "narrow fields");
        auto *sheet = new FormSheet(&screen, u"Shift"_s, u"action.save"_s, 360, nullptr, nullptr);
        sheet->fields()->addRow(kit::text(u"field.breakMinutes"), new QLineEdit);
        // A row of switches no narrower than its four cells, as a sheet's days.
        auto *cells = new QWidget;
        auto *row = new QGridLayout(cells);
        row->setContentsMargins(0, 0, 0, 0);
        for (int at = 0; at < 4; ++at) {
            auto *each = new QCheckBox(kit::text(u"schedule.3"));
            each->setMinimumWidth(wide ? 78 : 20);
            row->addWidget(each, 0, at);
        }
        sheet->fields()->addRow(kit::text(u"field.workDays"), cells);
        sheet->open();
        testing_support::spinUntil([&] { return sheet->isVisible(); }, 2000);
        settleLayout(sheet);
        EXPECT_EQ(namesCutWithoutEllipsis(sheet), QStringList());
        EXPECT_EQ(sheet->width() > 360, wide);
        EXPECT_LE(sheet->width(), screen.width());
        if (wide)
            saveScreenshot(sheet, u"form-sheet-widened"_s);
        dismissAllSheets(&screen);
        delete sheet;
    }
}

// While its save runs a sheet takes nothing typed or chosen, so that what it sends is what it shows, and
// says so beside what was typed or pressed; a click on its confirm button leaves the focus where the user
// was, the caret in place and nothing selected, so that after a refusal the next key goes on from there.
TEST_P(FormSheetTest, WhileItSavesASheetTakesNoInputAndItsConfirmClickMovesNoFocus) {
    QWidget screen;
    showWindow(&screen, {800, 500});
    Saving saving;
    auto *sheet = new FormSheet(
        &screen, u"Account"_s, u"action.save"_s, 460, [&] { return saveAfterGate(&saving); },
        [&] { dismissAllSheets(&screen); });
    auto *code = new QLineEdit(u"1.1.01.003"_s);
    auto *name = new QLineEdit(u"Cash four"_s);
    auto *notes = new QPlainTextEdit(u"Till"_s);
    auto *kind = new QComboBox;
    kind->addItems({u"morning"_s, u"evening"_s, u"night"_s});
    auto *active = new QCheckBox;
    sheet->fields()->addRow(u"Code"_s, code);
    sheet->fields()->addRow(u"Name"_s, name);
    sheet->fields()->addRow(u"Notes"_s, notes);
    sheet->fields()->addRow(u"Shift"_s, kind);
    sheet->fields()->addRow(u"Active"_s, active);
    sheet->open();
    testing_support::spinUntil([&] { return sheet->isActiveWindow() && code->hasFocus(); }, 3000);
    ASSERT_TRUE(sheet->isActiveWindow());
    const auto shown = [&] {
        return QStringList{code->text(), name->text(), notes->toPlainText(), kind->currentText(),
                           active->isChecked() ? u"on"_s : u"off"_s};
    };
    const auto endSave = [&] {
        saving.gate.open();
        testing_support::spinUntil([&] { return !sheet->isBusy(); }, 3000);
        ASSERT_FALSE(sheet->isBusy());
    };

    // Typed fields: the caret at the end of one, Save clicked, keys typed at once.
    struct Typed {
        const char *name;
        QWidget *field;
        std::function<void()> caretAtEnd;
    };
    const Typed typed[] = {
        {"code", code, [&] { code->end(false); }},
        {"name", name, [&] { name->end(false); }},
        {"notes", notes, [&] { notes->moveCursor(QTextCursor::End); }},
    };
    for (const Typed &c : typed) {
        SCOPED_TRACE(c.name);
        clickThroughWindow(c.field);
        c.caretAtEnd();
        ASSERT_TRUE(c.field->hasFocus());
        const QStringList before = shown();
        clickThroughWindow(sheet->confirmButton());
        ASSERT_TRUE(sheet->isBusy());
        EXPECT_EQ(QApplication::focusWidget(), c.field) << "the focus stays where the user was";
        if (auto *line = qobject_cast<QLineEdit *>(c.field)) {
            EXPECT_FALSE(line->hasSelectedText());
        }
        // Each key looked at alone: a letter and a Backspace that both went in would undo each other.
        QToolTip::hideText();
        typeAtFocus(u"Z"_s);
        EXPECT_EQ(shown(), before) << "no letter typed during the save";
        EXPECT_TRUE(QToolTip::isVisible()) << "the refusal shows";
        EXPECT_EQ(QToolTip::text(), kit::text(u"typing.whileSaving"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(shown(), before) << "nothing erased during the save";
        endSave();
        EXPECT_FALSE(sheet->error().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), c.field);
        typeAtFocus(u"Z"_s);
        const qsizetype at = &c - typed;
        QStringList after = before;
        after[at] += u'Z'; // the next key goes in at the caret, over no selection
        EXPECT_EQ(shown(), after);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(shown(), before);
    }

    // Choices: pressed, or keyed while focused, during the save.
    struct Chosen {
        const char *name;
        QWidget *focused; // where the save starts from (Return)
        std::function<void()> act;
    };
    const Chosen chosen[] = {
        {"drop-down pressed", name, [&] { clickThroughWindow(kind); }},
        {"drop-down keyed", kind, [&] { QTest::keyClick(kind, Qt::Key_Down); }},
        {"check box pressed", name, [&] { clickThroughWindow(active); }},
        {"check box keyed", active, [&] { QTest::keyClick(active, Qt::Key_Space); }},
    };
    for (const Chosen &c : chosen) {
        SCOPED_TRACE(c.name);
        c.focused->setFocus(Qt::TabFocusReason);
        const QStringList before = shown();
        QTest::keyClick(c.focused, Qt::Key_Return);
        ASSERT_TRUE(sheet->isBusy());
        QToolTip::hideText();
        c.act();
        EXPECT_TRUE(QToolTip::isVisible()) << "the refusal shows";
        EXPECT_EQ(QToolTip::text(), kit::text(u"typing.whileSaving"));
        EXPECT_FALSE(kind->view()->isVisible()) << "no list opened";
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
        EXPECT_EQ(shown(), before);
        endSave();
        EXPECT_EQ(shown(), before);
    }
    dismissAllSheets(&screen);
}

// A sheet taller than its window scrolls; a field typed into and the sheet wheeled away from it: the next
// key brings the field into view before it lands (its keys once went into a code above the view, and
// Return sent them).
TEST_P(FormSheetTest, AFieldTheSheetWheeledAwayComesIntoViewWithTheNextKey) {
    QWidget screen;
    showWindow(&screen, {800, 420});
    Saving saving;
    auto *sheet = new FormSheet(
        &screen, u"Account"_s, u"action.save"_s, 460, [&] { return saveAfterGate(&saving); },
        [&] { dismissAllSheets(&screen); });
    QList<QLineEdit *> fields;
    for (int row = 0; row < 24; ++row) {
        fields.append(new QLineEdit(QString::number(510 + row)));
        sheet->fields()->addRow(u"Field %1"_s.arg(row), fields.last());
    }
    sheet->open();
    testing_support::spinUntil([&] { return sheet->isActiveWindow() && fields[0]->hasFocus(); }, 3000);
    ASSERT_TRUE(sheet->isActiveWindow());
    auto *body = sheet->findChild<QScrollArea *>();
    ASSERT_TRUE(body);
    ASSERT_GT(body->verticalScrollBar()->maximum(), 0) << "the sheet scrolls";
    clickThroughWindow(fields[0]);
    fields[0]->end(false);
    for (int notch = 0; notch < 20 && wholeInView(fields[0]); ++notch)
        turnWheel(body->viewport(), -1);
    ASSERT_FALSE(wholeInView(fields[0])) << "the wheel took the field out of view";
    typeAtFocus(u"2"_s);
    EXPECT_EQ(fields[0]->text(), u"5102"_s);
    EXPECT_TRUE(wholeInView(fields[0])) << "the key landed in view";
    dismissAllSheets(&screen);
}

TEST(FormSheetTest, DismissingTheSheetsOfAScreenThatIsGoneDoesNothing) {
    QPointer<QWidget> gone;
    {
        QWidget screen;
        gone = &screen;
    }
    dismissAllSheets(gone);
    EXPECT_FALSE(presentsSheet(nullptr));
}

#include "FormSheetTest.moc"
