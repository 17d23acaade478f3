// Text given a line's cell that takes no typing (its total, the item's name, a price the screen sets, an
// account's name, a cheque's details), after a real click on it, on every screen of lines: it is refused
// there with a beep and a word on the message line, the line keeps every cell as it was, and the save that
// follows sends what it sends with no such key; quick hands, giving the same while the reads are held, end
// as slow hands do.
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/Counter.h"
#include "ui/FocusTyping.h"
#include "ui/JournalSupport.h"
#include "ui/QuickKinds.h"

#include <QHeaderView>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using held_shell::LockedShell;
using testing_support::spinUntil;

namespace {

// Nothing on its way to or from the server, nothing kept: each key meets the screen as a user who waits
// meets it.
void settle(LockedShell &shell, ui::ScreenController &screen) {
    const auto *lines = qobject_cast<const ui::LinesController *>(&screen);
    spinUntil(
        [&] {
            return shell.company.data.server.answering() == 0 && !screen.isBusy &&
                   !ui::InputGate::keeps(screen) && !(lines && lines->isLookingUp());
        },
        5000);
    settleLayout(&screen);
}

// Typed into the focused field, then the key that leaves it, on an idle screen.
void enterAndGo(LockedShell &shell, ui::ScreenController &screen, const QString &text,
                Qt::Key then = Qt::Key_Tab) {
    typeAtFocus(text);
    keyAtFocus(then);
    settle(shell, screen);
}

void itemLine(LockedShell &shell, ui::ScreenController &screen) {
    enterAndGo(shell, screen, u"A1"_s);
    enterAndGo(shell, screen, u"9"_s);
}

void journalLines(LockedShell &shell, ui::ScreenController &screen) {
    enterAndGo(shell, screen, u"1.1"_s);
    enterAndGo(shell, screen, {});
    enterAndGo(shell, screen, u"250"_s);
    // The credit, the branch and the cost centre passed by.
    for (int i = 0; i < 3; ++i)
        enterAndGo(shell, screen, {});
    enterAndGo(shell, screen, u"2.1"_s);
    enterAndGo(shell, screen, {});
    enterAndGo(shell, screen, {});
    enterAndGo(shell, screen, u"250"_s);
}

void returnedCheque(LockedShell &shell, ui::ScreenController &screen) {
    enterAndGo(shell, screen, u"100232"_s);
}

struct Screen {
    const char *kind; // the quick hands' kind, whose screen it opens over the kind's answers
    void (*fill)(LockedShell &, ui::ScreenController &);
    const char *line; // the same line as quick hands type it
};

const Screen screens[] = {
    {"sale", itemLine, "code=0 tab qty=7 tab"},
    {"counter", itemLine, "code=0 tab qty=7 tab"},
    {"quotation", itemLine, "code=0 tab qty=7 tab"},
    {"stockIn", itemLine, "code=0 tab qty=7 tab"},
    {"journal", journalLines, "code=0 tab tab qty=3 tab"},
    {"chequeReturn", returnedCheque, "code=0 tab"},
};

// Line 1's cells as the table shows them.
QStringList lineOne(QTableView &table) {
    QStringList cells;
    for (int column = 0; column < table.model()->columnCount(); ++column)
        cells.append(table.model()->index(0, column).data().toString());
    return cells;
}

// Line 1's cells that take no typing, among those the table shows.
QList<int> untypedCells(QTableView &table) {
    QList<int> found;
    for (int column = 0; column < table.model()->columnCount(); ++column)
        if (!table.isColumnHidden(column) &&
            !(table.model()->flags(table.model()->index(0, column)) & Qt::ItemIsEditable))
            found.append(column);
    return found;
}

// Whether a write reached the server.
bool wrote(LockedShell &shell) {
    return !quick_hands::writesOf(quick_hands::requestsOf(shell)).isEmpty();
}

// The save by its key; the counter's asks for the final payment, paid as it offers.
void save(LockedShell &shell, ui::ScreenController &screen) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_S,
                    Qt::ControlModifier);
    QPointer<ui::FinalView> final;
    const auto paymentShows = [&] {
        for (ui::FinalView *shown : shell.app->main->findChildren<ui::FinalView *>())
            if (shown->isVisible())
                final = shown;
        return final != nullptr;
    };
    const auto saved = [&] { return !screen.isBusy && wrote(shell); };
    spinUntil([&] { return paymentShows() || saved(); }, 3000);
    if (final) {
        spinUntil([&] { return !final || final->isActiveWindow(); }, 1000);
        if (final)
            QTest::keyClick(final->paidField, Qt::Key_Return);
        spinUntil(saved, 3000);
    }
    settle(shell, screen);
}

class ReadOnlyCellsTest : public BothLanguages {
protected:
    // The kind's screen on a shell of its own, its line typed in.
    struct Opened {
        std::unique_ptr<LockedShell> shell;
        ui::ScreenController *screen = nullptr;
        QTableView *table = nullptr;
    };
    Opened open(const Screen &each) {
        const quick_hands::Kind &kind = *quick_hands::kindNamed(QString::fromLatin1(each.kind));
        // The journal's save asks for the right to keep entries.
        ReportBooks::Setup company = quick_hands::companyOf(kind);
        company.permissions += allJournalRights();
        Opened made{std::make_unique<LockedShell>(company)};
        made.shell->company.answer([&kind](const testing_support::RecordedRequest &request) {
            return quick_hands::answerOf(request, kind, {});
        });
        made.shell->app->newOwnTab();
        made.screen = kind.open(*made.shell);
        made.table = made.screen ? kind.table(*made.screen) : nullptr;
        if (made.screen) {
            settle(*made.shell, *made.screen);
            each.fill(*made.shell, *made.screen);
            made.shell->company.data.server.clear();
        }
        return made;
    }
};
UI_BOTH_LANGUAGES(ReadOnlyCellsTest);

TEST_P(ReadOnlyCellsTest, TextOnACellThatTakesNoTypingIsRefusedThereAndTheLineKept) {
    const QString refused =
        kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.cellTakesNoTyping"_s)));
    for (const Screen &each : screens) {
        SCOPED_TRACE(each.kind);
        // What the save sends with no stray key.
        QStringList sent;
        {
            Opened plain = open(each);
            ASSERT_TRUE(plain.table);
            save(*plain.shell, *plain.screen);
            sent = quick_hands::writesOf(quick_hands::requestsOf(*plain.shell));
            ASSERT_FALSE(sent.isEmpty())
                << "the line is saved: " << plain.screen->message->text().toStdString();
        }
        Opened t = open(each);
        ASSERT_TRUE(t.table);
        const QStringList held = lineOne(*t.table);
        const QList<int> untyped = untypedCells(*t.table);
        ASSERT_GE(untyped.size(), 2) << "the line has cells that take no typing";
        for (qsizetype i = 0; i < untyped.size(); ++i) {
            const TextGesture &gesture = textGestures[i % std::size(textGestures)];
            const QModelIndex cell = t.table->model()->index(0, untyped[i]);
            SCOPED_TRACE(t.table->model()->headerData(untyped[i], Qt::Horizontal).toString().toStdString() +
                         ", " + gesture.name);
            t.table->scrollTo(cell);
            settleLayout(t.screen);
            t.screen->clearMessage();
            QTest::mouseClick(t.table->viewport(), Qt::LeftButton, Qt::NoModifier,
                              t.table->visualRect(cell).center());
            settle(*t.shell, *t.screen);
            gesture.give(u"5"_s);
            settle(*t.shell, *t.screen);
            EXPECT_EQ(QApplication::focusWidget(), t.table) << "no cell opened for the text";
            EXPECT_EQ(t.table->currentIndex(), cell);
            EXPECT_EQ(lineOne(*t.table), held);
            EXPECT_EQ(t.screen->message->text(), refused);
            if (each.kind == std::string("sale") &&
                untyped[i] ==
                    static_cast<ui::LinesController *>(t.screen)->columns().indexOf(ui::LineColumn::total))
                saveScreenshot(t.shell->app->main, u"read-only-cell-refused"_s);
        }
        save(*t.shell, *t.screen);
        EXPECT_EQ(quick_hands::writesOf(quick_hands::requestsOf(*t.shell)), sent);
    }
}

// The same given quickly, every read held until the end: a click on each cell that takes no typing with a
// key after it, then the save, send what the save alone sends, and end as slow hands do.
TEST_P(ReadOnlyCellsTest, QuickHandsSendWhatTheSaveAloneSends) {
    for (const Screen &each : screens) {
        SCOPED_TRACE(each.kind);
        QList<int> untyped;
        {
            Opened t = open(each);
            ASSERT_TRUE(t.table);
            untyped = untypedCells(*t.table);
        }
        const QString line = QString::fromLatin1(each.kind) + (arabic() ? u" ar: "_s : u" en: "_s) +
                             QString::fromLatin1(each.line);
        QString keys;
        for (const int column : untyped)
            keys += u" click=0,%1 qty=3"_s.arg(column);
        const std::optional<quick_hands::Script> plain = quick_hands::read(line + u" save.key"_s);
        const std::optional<quick_hands::Script> script = quick_hands::read(line + keys + u" save.key"_s);
        ASSERT_TRUE(plain && script);
        EXPECT_EQ(quick_hands::writesGiven(*script, true), quick_hands::writesGiven(*plain, false));
        const QString differ = quick_hands::differences(*script);
        EXPECT_TRUE(differ.isEmpty()) << differ.toStdString();
    }
}

} // namespace
