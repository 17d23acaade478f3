// Text given a line's cell that takes no typing (its total, the item's name, a price the screen sets, an
// account's name, a cheque's details), after a real click on it, on every screen of lines: it is refused
// there with a beep and a word on the message line, the line keeps every cell as it was, and the save that
// follows sends what it sends with no such key; quick hands, giving the same while the reads are held, send
// the same and end as slow hands do.
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/Counter.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FocusTyping.h"
#include "ui/JournalSupport.h"
#include "ui/QuickKinds.h"

#include <QButtonGroup>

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

// A purchase, its keys in line 1's code.
ui::ScreenController *openPurchase(LockedShell &shell) {
    auto *purchase = static_cast<ui::InvoiceController *>(shell.push(new ui::InvoiceController(
        shell.company.data.books, Components::Schemas::InvoiceKind::purchase, false)));
    spinUntil([&] { return purchase->isEditing && !purchase->stores.isEmpty() && !purchase->isBusy; }, 5000);
    if (QLineEdit *code = purchase->textField(ui::LineColumn::code, 0))
        code->setFocus();
    return purchase;
}

// A payment of several accounts, its lines shown.
ui::ScreenController *openPayment(LockedShell &shell) {
    auto *payment = static_cast<ui::VoucherController *>(shell.push(
        new ui::VoucherController(shell.company.data.books, Components::Schemas::VoucherKind::payment)));
    spinUntil([&] { return payment->isEditing && payment->links.size() == 3 && !payment->isBusy; }, 5000);
    return payment;
}

QTableView *paymentLines(ui::ScreenController &screen) {
    return static_cast<ui::VoucherController &>(screen).linesTable;
}

// 500 paid in cash to the customer's account, on the payment's one line.
void paymentLine(LockedShell &shell, ui::ScreenController &screen) {
    auto &payment = static_cast<ui::VoucherController &>(screen);
    payment.totalField->setFocus();
    enter(u"500"_s);
    typeText(payment.partyField, u"3.1"_s);
    QTest::keyClick(payment.partyField, Qt::Key_Tab);
    settle(shell, screen);
    QTest::mouseClick(payment.compoundChoice->button(1), Qt::LeftButton);
    settle(shell, screen);
    payment.cashField->setFocus();
    enter(u"500"_s);
    settle(shell, screen);
}

struct Screen {
    const char *name;
    const char *kind; // the quick hands' kind, over whose company and answers it opens
    void (*fill)(LockedShell &, ui::ScreenController &);
    const char *line; // the same line as quick hands type it; none for a screen of none of their kinds
    // Another screen than the kind's, and its table.
    ui::ScreenController *(*open)(LockedShell &) = nullptr;
    QTableView *(*table)(ui::ScreenController &) = nullptr;
};

const Screen screens[] = {
    {"sale", "sale", itemLine, "code=0 tab qty=7 tab"},
    {"counter", "counter", itemLine, "code=0 tab qty=7 tab"},
    {"quotation", "quotation", itemLine, "code=0 tab qty=7 tab"},
    {"stockIn", "stockIn", itemLine, "code=0 tab qty=7 tab"},
    {"journal", "journal", journalLines, "code=0 tab tab qty=3 tab"},
    {"chequeReturn", "chequeReturn", returnedCheque, "code=0 tab"},
    {"purchase", "sale", itemLine, nullptr, openPurchase},
    {"payment", "receipt", paymentLine, nullptr, openPayment, paymentLines},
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
        made.screen = (each.open ? each.open : kind.open)(*made.shell);
        made.table = made.screen ? (each.table ? each.table : kind.table)(*made.screen) : nullptr;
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
        SCOPED_TRACE(each.name);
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
        ASSERT_FALSE(untyped.isEmpty()) << "the line has cells that take no typing";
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
            if (each.name == std::string("sale") &&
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
        if (!each.line)
            continue;
        SCOPED_TRACE(each.name);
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
