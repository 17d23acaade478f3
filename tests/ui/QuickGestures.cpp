#include "ui/QuickGestures.h"

#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/Counter.h"
#include "ui/QuickKinds.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using held_shell::LockedShell;
using testing_support::spinUntil;

namespace quick_hands {

// ---- What the harness reads

QWidget *window(LockedShell &shell) {
    return shell.app->main;
}

ui::ScreenController *topScreen(LockedShell &shell) {
    return shell.app->main ? shell.app->topScreen() : nullptr;
}

QDialog *shownSheet() {
    return held_shell::shownDialog();
}

namespace {

bool switchWaits(LockedShell &shell) {
    return shell.app->frame &&
           shell.app->frame->statusLine()->state()->text() == kit::Texts::shared()(u"status.languageWaits"_s);
}

} // namespace

// Nothing on its way and nothing kept: the screen as a user who waits would meet it. A question or sheet left
// standing counts as idle: the user's next step meets it. A save left unanswered keeps its screen waiting:
// the user's next step meets it so.
bool quiet(Hands &hands) {
    LockedShell &shell = hands.shell;
    const int hung = hands.hung.held();
    if (shell.company.data.server.answering() > hung || hands.held.waiting() > 0 || !shell.app->main)
        return false;
    if (shownSheet())
        return true;
    if (hung == 0 && switchWaits(shell))
        return false;
    ui::ScreenController *screen = shell.app->topScreen();
    if (!screen)
        return true;
    if (hung == 0 && (screen->isBusy || ui::InputGate::keeps(*screen)))
        return false;
    const auto *lines = qobject_cast<ui::LinesController *>(screen);
    return !lines || !lines->isLookingUp();
}

// Waits until the window is quiet and stays so while nothing more is asked for a short while; false after
// the time out.
bool untilIdle(Hands &hands, int timeoutMs) {
    LockedShell &shell = hands.shell;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        spinUntil([&] { return quiet(hands); }, int(timeoutMs - clock.elapsed()));
        if (!quiet(hands))
            continue; // what the wait's last turn ran (queued calls) started more
        if (shell.app->main)
            settleLayout(shell.app->main);
        const size_t asked = shell.company.data.server.requestCount();
        // The bounded idle check: a reply landed may start another read on a later turn.
        spinUntil([&] { return !quiet(hands) || shell.company.data.server.requestCount() != asked; }, 40);
        if (quiet(hands) && shell.company.data.server.requestCount() == asked)
            return true;
    }
    return false;
}

namespace {

// Slow hands wait between the parts of a step for the screen to be idle; quick hands go on at once.
void between(Hands &hands) {
    if (hands.quick)
        QCoreApplication::processEvents();
    else
        untilIdle(hands);
}

// ---- Giving the gestures

// Where the keyboard's keys go: a question or sheet standing over the window takes them.
QWidget *activeWindow(LockedShell &shell) {
    if (QDialog *sheet = shownSheet())
        return sheet;
    return window(shell);
}

QWidget *keysTo(LockedShell &shell) {
    QWidget *active = activeWindow(shell);
    QApplication::setActiveWindow(active);
    if (QWidget *focused = QApplication::focusWidget(); focused && focused->window() == active)
        return focused;
    return active;
}

void typeKeys(LockedShell &shell, const QString &text) {
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, keysTo(shell), key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, keysTo(shell), key, QString(c), Qt::NoModifier);
    }
}

void key(LockedShell &shell, Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(keysTo(shell), pressed, modifiers);
}

// Whether a modal question or sheet stands over the widget's window, which then takes no click: the window
// system gives it none (here a click given the window may still reach it, as QTest's click on a widget does).
bool blockedByModal(const QWidget *widget) {
    const QWidget *modal = QApplication::activeModalWidget();
    if (!widget || !modal)
        return false;
    const QWidget *window = widget->window();
    for (const QWidget *at = window; at; at = at->parentWidget())
        if (at == modal)
            return false; // the question itself, or what stands on it
    if (modal->windowModality() == Qt::ApplicationModal)
        return true;
    for (const QWidget *under = modal->parentWidget(); under; under = under->parentWidget())
        if (under->window() == window)
            return true;
    return false;
}

// A click as the window system gives it: to the window first, which the gate watches before Qt gives the
// focus (QTest's click on a widget gives the focus before any filter sees it), and none to a window a modal
// question stands over.
void click(QWidget *on, QPoint at) {
    if (!on || !on->isVisible() || blockedByModal(on))
        return;
    QWidget *top = on->window();
    if (QWindow *handle = top->windowHandle())
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, on->mapTo(top, at));
}

} // namespace

// The line edit a header field types into: the field itself or the first within it.
QLineEdit *lineOf(QWidget *field) {
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line;
    return field ? field->findChild<QLineEdit *>() : nullptr;
}

namespace {

// Whether the widget stands within a table or list of the screen.
bool inAView(const QWidget *widget, const ui::ScreenController &screen) {
    for (const QWidget *at = widget; at && at != &screen; at = at->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(at))
            return true;
    return false;
}

// The screen's captions: labels in view that say something, neither in a table nor the message line, nor
// what a field says beside it (a name or a refusal), which comes and goes with what is typed: the same
// step clicks the same caption in both runs.
QList<QLabel *> captions(ui::ScreenController &screen) {
    QSet<const QLabel *> beside;
    for (const QLineEdit *field : screen.findChildren<QLineEdit *>())
        if (const ui::Beside *said = ui::Beside::of(field))
            beside.insert(said->label);
    QList<QLabel *> labels;
    for (QLabel *label : screen.findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty() && !inAView(label, screen) &&
            !beside.contains(label) && !screen.message->isAncestorOf(label) &&
            label != static_cast<QWidget *>(screen.message))
            labels.append(label);
    return labels;
}

// Points of the screen where nothing takes a click of its own: its plain background.
QList<QPoint> blankPoints(ui::ScreenController &screen) {
    QList<QPoint> points;
    for (int y = 6; y < screen.height(); y += 23)
        for (int x = 6; x < screen.width(); x += 37) {
            QWidget *at = screen.childAt(x, y);
            if (!at || (!qobject_cast<QLabel *>(at) && !qobject_cast<QLineEdit *>(at) &&
                        !qobject_cast<QAbstractButton *>(at) && !qobject_cast<QComboBox *>(at) &&
                        !qobject_cast<QTabBar *>(at) && !qobject_cast<QAbstractScrollArea *>(at) &&
                        !at->inherits("QAbstractScrollArea") && !inAView(at, screen) &&
                        at->focusPolicy() == Qt::NoFocus))
                points.append({x, y});
        }
    return points;
}

// Where a text of `characters` figures ends in the field, as it aligns its text: on a longer text, within it.
QPoint textEnd(const QLineEdit &field, int characters) {
    const QRect inside = field.contentsRect().marginsRemoved(field.textMargins()).adjusted(2, 0, -2, 0);
    const int advance = field.fontMetrics().horizontalAdvance(QString(characters, u'0'));
    const Qt::Alignment aligned = QStyle::visualAlignment(field.layoutDirection(), field.alignment());
    int x = inside.left() + advance;
    if (aligned & Qt::AlignRight)
        x = inside.right() - advance;
    else if (aligned & Qt::AlignHCenter)
        x = inside.center().x() + advance / 2;
    return {std::clamp(x, inside.left(), inside.right()), inside.center().y()};
}

// Where `textEnd` aims on the field as slow hands meet it. While a language switch waits for what the screen
// in view has on its way (a step's record), the screen stays of the language before, and what is given it
// goes to its copy once made, a click on a field's text by its place in the text; slow hands click that
// copy, which lays the field the other way, where the pixel textEnd mirrors is another place of a text that
// runs left to right (a number's start, not its end). So the click goes to the place in the text slow
// hands' click on the copy lands at.
QPoint onText(LockedShell &shell, QLineEdit &field, int characters) {
    if (!switchWaits(shell) || ui::keepsLeftToRight(field))
        return textEnd(field, characters);
    // The copy's field, laid out the other way, its text on the other reading side.
    QLineEdit copy;
    copy.setFrame(field.hasFrame());
    copy.setFont(field.font());
    copy.setTextMargins(field.textMargins());
    const bool rightToLeft = field.layoutDirection() == Qt::LeftToRight;
    copy.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    copy.setAlignment((field.alignment() & Qt::AlignVertical_Mask) |
                      ((field.alignment() & Qt::AlignHorizontal_Mask) == ui::readingSide()
                           ? Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                           : field.alignment() & Qt::AlignHorizontal_Mask));
    copy.resize(field.size());
    copy.setText(field.text());
    QImage painted(copy.size(), QImage::Format_ARGB32_Premultiplied);
    copy.render(&painted); // a line edit places its text as it paints
    const int place = copy.cursorPositionAt(textEnd(copy, characters));
    const QPoint aimed = textEnd(field, characters);
    std::optional<std::pair<int, int>> best; // how far from the place, and from the point textEnd aims at
    QPoint at = aimed;
    for (int x = 0; x < field.width(); ++x) {
        const std::pair off(std::abs(field.cursorPositionAt({x, aimed.y()}) - place),
                            std::abs(x - aimed.x()));
        if (!best || off < *best) {
            best = off;
            at.setX(x);
        }
    }
    return at;
}

void clickCell(QTableView &table, int row, int column) {
    QAbstractItemModel *model = table.model();
    if (!model || model->columnCount() == 0)
        return;
    const int at = column % model->columnCount();
    QRect cell;
    if (row < model->rowCount())
        cell = table.visualRect(model->index(row, at));
    if (!cell.isValid()) {
        // Past the lines: where the row would be, the table's blank part.
        const int height = table.verticalHeader()->defaultSectionSize();
        const QRect first = table.visualRect(model->index(0, at));
        const int x = first.isValid() ? first.center().x() : table.viewport()->width() / 2;
        cell = QRect(x, row * height, 1, height);
    }
    QPoint point = cell.center();
    point.setY(std::min(point.y(), table.viewport()->height() - 2));
    click(table.viewport(), point);
}

// At the foot of the table, below the rows either run has: quick hands see fewer rows than slow hands, the
// lines their kept keys make not in yet, and a point just below the rows in view is one of those lines once
// they are in.
void clickBlank(QTableView &table) {
    click(table.viewport(), {table.viewport()->width() / 2, table.viewport()->height() - 2});
}

QAction *menuCommand(LockedShell &shell, const QString &id) {
    QMenuBar *bar = shell.app->menuBar();
    if (!bar)
        return nullptr;
    const QString text = kit::Texts::shared()(u"action."_s + id);
    for (QMenu *menu : bar->findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (QString(action->text()).remove(u'&') == text)
                return action;
    return nullptr;
}

// The counter's final payment once it shows: answered with Return in its paid field (`typed` first into its
// focus), or cancelled. The user waits for it to show and to have the keys (the window system gives them on a
// later turn than it opened on); quick hands let the answers it waits for go meanwhile.
bool answerFinal(Hands &hands, bool pay, const QString &typed = {}) {
    LockedShell &shell = hands.shell;
    QPointer<ui::FinalView> final;
    const auto shows = [&] {
        final = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *sheet = qobject_cast<ui::FinalView *>(top); sheet && sheet->isVisible())
                final = sheet;
        if (!final && shell.app->main)
            for (ui::FinalView *sheet : shell.app->main->findChildren<ui::FinalView *>())
                if (sheet->isVisible())
                    final = sheet;
        return final != nullptr;
    };
    QElapsedTimer clock;
    clock.start();
    while (!shows() && clock.elapsed() < 5000) {
        if (hands.quick)
            hands.letGo();
        spinUntil([&] { return shows() || quiet(hands); }, 100);
        if (!shows() && quiet(hands))
            break;
    }
    if (final)
        spinUntil([&] { return !final || final->isActiveWindow(); }, 1000);
    if (!final)
        return false;
    if (pay && !typed.isEmpty()) {
        typeKeys(shell, typed);
        key(shell, Qt::Key_Return);
    } else if (pay)
        QTest::keyClick(final->paidField, Qt::Key_Return);
    else
        QTest::mouseClick(final->cancelButton, Qt::LeftButton);
    return true;
}

// Quick hands: the answers held go until `ready`, five seconds at most.
void letGoUntil(Hands &hands, const std::function<bool()> &ready) {
    QElapsedTimer clock;
    clock.start();
    while (!ready() && clock.elapsed() < 5000) {
        hands.letGo();
        spinUntil(ready, 50);
        if (hands.looking)
            hands.looking();
    }
}

// Quick hands: a step given on a screen that keeps nothing waits for it first, the answers let go; what
// comes into view meanwhile comes before the step. What waits behind a question standing, with no answer held
// or on its way, waits for the question alone: no answer let go ends that.
void untilKeepsNothing(Hands &hands, ui::ScreenController *screen) {
    if (!hands.quick)
        return;
    const QPointer<ui::ScreenController> shown(screen);
    LockedShell &shell = hands.shell;
    hands.waiting(true);
    letGoUntil(hands, [&] {
        return !shown || !ui::InputGate::keeps(*shown) ||
               (shownSheet() && hands.held.waiting() == 0 &&
                shell.company.data.server.answering() == hands.hung.held());
    });
    hands.waiting(false);
}

// The header field a step names by its place among the kind's fields that type into a line, those not in view
// among them, so that both runs name the same field though a landing shows or hides one. A user aims at a
// field once it is in view: while it is not and the screen keeps, quick hands let the answers go until it
// keeps nothing, as slow hands met it (what was kept may put another document of the kind in its place: F5's
// list and the Return on it). None while it is not in view then, as slowly.
QLineEdit *namedField(Hands &hands, const Kind &kind, const QMetaObject *own, int place) {
    for (int round = 0; round < 5; ++round) {
        ui::ScreenController *screen = topScreen(hands.shell);
        if (!screen)
            return nullptr;
        QLineEdit *named = nullptr;
        if (screen->metaObject() == own) {
            QList<QLineEdit *> lines;
            for (QWidget *field : kind.fields(*screen))
                if (QLineEdit *line = lineOf(field))
                    lines.append(line);
            if (lines.isEmpty())
                return nullptr;
            named = lines[place % lines.size()];
            if (named->isVisible())
                return named;
        }
        if (!hands.quick || !ui::InputGate::keeps(*screen))
            return nullptr;
        untilKeepsNothing(hands, screen);
    }
    return nullptr;
}

// The lock, and the unlock; `given` first gives the lock view keys of its own.
void lockAndUnlock(LockedShell &shell, const std::function<void(ui::LockView &)> &given = {}) {
    shell.app->runEntry(u"10.03"_s);
    ui::LockView *lock = shell.lockView();
    if (!lock)
        return;
    if (given) {
        QApplication::setActiveWindow(window(shell));
        QTest::mouseClick(lock->passwordField(), Qt::LeftButton);
        given(*lock);
        if (!shell.app->isLocked || !shell.lockView())
            return;
    }
    unlockByKeys(shell);
}

using G = Gesture;

} // namespace

// `own` is the class of the kind's screen: another screen in view (one it opened) takes only the gestures
// that need nothing of the kind.
namespace {

// Gestures aimed at what the screen in view shows: a click on one of its widgets, its toolbar's or its
// menu's command, the keys moved onto its bar.
bool aimsAtTheScreen(Gesture gesture) {
    switch (gesture) {
    case G::clickCell:
    case G::clickHeader:
    case G::clickCaption:
    case G::clickBlank:
    case G::clickSpace:
    case G::customer:
    case G::saveButton:
    case G::saveMenu:
    case G::pageTab:
    case G::toolbar:
    case G::clickText:
    case G::clickTotal:
    case G::saveHangs:
        return true;
    default:
        return false;
    }
}

} // namespace

void give(Hands &hands, const Kind &kind, const QMetaObject *own, const Step &step) {
    LockedShell &shell = hands.shell;
    // The user aims at the document once it is in view: while a screen the keys opened over it still keeps
    // what it was given (F5's list, the Escape or Return given as it opened), quick hands let the answers go
    // until it keeps nothing, as slow hands met the document there; what comes into view meanwhile comes
    // before the step. The kind's screen is the bottom of its tab's trail, not any of its class: an invoice
    // a list's Return opened over the counter, still keeping the Escape that leaves it, is such a screen, and
    // slow hands aimed at the list that Escape went back to.
    for (int round = 0; hands.quick && aimsAtTheScreen(step.gesture) && round < 5; ++round) {
        ui::ScreenController *over = topScreen(shell);
        const ui::Tab *tab = shell.app->tab;
        if (!over || (tab && !tab->trail.isEmpty() && tab->trail.first().screen == over) ||
            !ui::InputGate::keeps(*over))
            break;
        untilKeepsNothing(hands, over);
    }
    ui::ScreenController *screen = topScreen(shell);
    const bool ownScreen = screen && screen->metaObject() == own;
    QTableView *table = ownScreen ? kind.table(*screen) : nullptr;
    QApplication::setActiveWindow(activeWindow(shell));
    hands.finalUnmet = false;
    switch (step.gesture) {
    case G::code:
        typeKeys(shell, kind.codes[step.arg % kind.codes.size()]);
        break;
    case G::unknownCode:
        typeKeys(shell, kind.unknown);
        break;
    case G::tab:
        key(shell, Qt::Key_Tab);
        break;
    case G::enter:
        key(shell, Qt::Key_Return);
        break;
    case G::linefeed:
        QTest::sendKeyEvent(QTest::Press, keysTo(shell), Qt::Key_J, u"\n"_s, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, keysTo(shell), Qt::Key_J, u"\n"_s, Qt::NoModifier);
        break;
    case G::quantity:
        typeKeys(shell, QString::number(2 + step.arg % 8));
        break;
    case G::clickCell:
        if (table)
            clickCell(*table, step.arg % 3, step.arg2);
        break;
    case G::clickHeader:
        if (ownScreen)
            if (QLineEdit *field = namedField(hands, kind, own, step.arg))
                click(field, field->rect().center());
        break;
    case G::clickCaption:
        if (screen)
            if (const QList<QLabel *> labels = captions(*screen); !labels.isEmpty()) {
                QLabel *label = labels[step.arg % labels.size()];
                click(label, label->rect().center());
            }
        break;
    case G::clickBlank:
        if (table)
            clickBlank(*table);
        break;
    case G::clickSpace:
        if (screen)
            if (const QList<QPoint> points = blankPoints(*screen); !points.isEmpty())
                click(screen, points[step.arg % points.size()]);
        break;
    case G::customer:
        if (ownScreen)
            if (QLineEdit *party = kind.party(*screen); party && party->isVisible()) {
                click(party, party->rect().center());
                typeKeys(shell, kind.partyCode);
                key(shell, Qt::Key_Tab);
            }
        break;
    case G::saveKey:
        key(shell, Qt::Key_S, Qt::ControlModifier);
        break;
    case G::saveF2:
        key(shell, Qt::Key_F2);
        break;
    case G::saveButton:
        if (shell.app->tab && shell.app->tab->shell)
            if (auto *button =
                    shell.app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command.save"_s);
                button)
                click(button, button->rect().center());
        break;
    case G::saveMenu:
        if (QAction *action = menuCommand(shell, u"save"_s);
            action && action->isEnabled() && !blockedByModal(window(shell)))
            action->trigger();
        break;
    case G::next:
        key(shell, Qt::Key_BracketRight, Qt::ControlModifier);
        break;
    case G::previous:
        key(shell, Qt::Key_BracketLeft, Qt::ControlModifier);
        break;
    case G::edit:
        key(shell, Qt::Key_E, Qt::ControlModifier);
        break;
    case G::create:
        key(shell, Qt::Key_N, Qt::ControlModifier);
        break;
    case G::escape:
        key(shell, Qt::Key_Escape);
        break;
    case G::finalPay:
    case G::finalCancel:
        key(shell, Qt::Key_S, Qt::ControlModifier);
        hands.finalUnmet = !answerFinal(hands, step.gesture == G::finalPay);
        break;
    case G::finalAhead: {
        static const QString amounts[] = {u"100"_s, u"5"_s, u"2000"_s};
        const QString amount = amounts[step.arg % 3];
        key(shell, Qt::Key_S, Qt::ControlModifier);
        // A save that asks no payment (refused) meets the same keys slowly as quickly: the screen's.
        if (hands.quick || !answerFinal(hands, true, amount)) {
            typeKeys(shell, amount);
            key(shell, Qt::Key_Return);
        }
        break;
    }
    case G::language:
        key(shell, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    case G::tabAway:
        key(shell, Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::processEvents();
        key(shell, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    case G::lock:
        lockAndUnlock(shell);
        break;
    case G::pageTab:
        if (ownScreen)
            if (auto *bar = screen->findChild<QTabBar *>(); bar && bar->isVisible() && bar->count() > 0)
                click(bar, bar->tabRect(step.arg % bar->count()).center());
        break;
    case G::pageKey:
        key(shell, step.arg % 2 ? Qt::Key_PageUp : Qt::Key_PageDown, Qt::ControlModifier);
        break;
    case G::toolbar:
        // A Tab from a saved document's last field leaves the screen for the shell's top: the user gives it
        // on a screen that keeps nothing (a Tab kept would go where a Tab goes once the screen has landed),
        // so quick hands let the answers go until it keeps nothing, then the keys move as that Tab moves
        // them.
        // What was kept may have put another screen in its place (an F5 and an Escape kept as the row it
        // opened showed): the Tab leaves the document of the kind in view once that keeps nothing, and none
        // leaves a list. The document keeps again once the list gives back what was kept behind it (a code
        // and its Tab, looked up): that too is waited for.
        if (ownScreen) {
            untilKeepsNothing(hands, screen);
            ui::ScreenController *now = topScreen(shell);
            for (int round = 0; now && ui::InputGate::keeps(*now) && round < 5; ++round) {
                untilKeepsNothing(hands, now);
                now = topScreen(shell);
            }
            // A Tab under a question answers to the question: the keys stay where the question leaves them.
            if (now && now->metaObject() == own && shell.app->tab && shell.app->tab->shell &&
                !blockedByModal(shell.app->tab->shell->top()))
                if (QWidget *top = shell.app->tab->shell->top())
                    for (QWidget *next = top->nextInFocusChain(); next && next != top;
                         next = next->nextInFocusChain())
                        if (top->isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
                            (next->focusPolicy() & Qt::TabFocus)) {
                            next->setFocus(Qt::TabFocusReason);
                            break;
                        }
        }
        break;
    case G::list:
        key(shell, Qt::Key_F5);
        between(hands);
        key(shell, step.arg % 2 ? Qt::Key_Return : Qt::Key_Escape);
        break;
    case G::refresh:
        key(shell, Qt::Key_F5);
        break;
    case G::lockKeys:
        lockAndUnlock(shell, [odd = step.arg % 2 == 1](ui::LockView &lock) {
            if (odd)
                typeText(lock.passwordField(), u"5"_s);
            QTest::keyClick(lock.passwordField(), odd ? Qt::Key_Return : Qt::Key_Escape);
            const QPointer<ui::LockView> view(&lock);
            spinUntil([&] { return !view || !view->isBusy(); }, 5000);
        });
        break;
    case G::clickText:
        if (ownScreen)
            if (QLineEdit *field = namedField(hands, kind, own, step.arg))
                click(field, onText(shell, *field, 1 + step.arg2 % 3));
        break;
    case G::clickTotal:
        if (auto *lines = ownScreen ? qobject_cast<ui::LinesController *>(screen) : nullptr; lines && table)
            if (const qsizetype total = lines->columns().indexOf(ui::LineColumn::total); total >= 0) {
                clickCell(*table, step.arg % 3, int(total));
                typeKeys(shell, QString::number(2 + step.arg2 % 8));
            }
        break;
    case G::saveHangs:
        // The user saves on a screen that keeps nothing (what keeps the save is the other saves' to try), and
        // closes or locks once it is on its way: quick hands let the answers go until it is (or it was
        // refused), as slow hands wait for it.
        if (ownScreen)
            untilKeepsNothing(hands, screen);
        hands.hangs = true;
        key(shell, Qt::Key_S, Qt::ControlModifier);
        if (hands.quick)
            letGoUntil(hands, [&] { return hands.hung.held() > 0 || quiet(hands); });
        else
            between(hands);
        if (step.arg % 2)
            lockAndUnlock(shell);
        else
            key(shell, Qt::Key_W, Qt::ControlModifier);
        break;
    }
}

} // namespace quick_hands
