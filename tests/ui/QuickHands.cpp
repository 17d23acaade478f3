#include "ui/QuickHands.h"

#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/Counter.h"
#include "ui/QuickKinds.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using held_shell::LockedShell;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace quick_hands {

namespace {

// ---- The gestures as text

struct Named {
    Gesture gesture;
    const char *name;
    bool hasArg;
    bool hasArg2;
};

const Named names[] = {
    {Gesture::code, "code", true, false},
    {Gesture::unknownCode, "unknown", false, false},
    {Gesture::tab, "tab", false, false},
    {Gesture::enter, "return", false, false},
    {Gesture::linefeed, "linefeed", false, false},
    {Gesture::quantity, "qty", true, false},
    {Gesture::clickCell, "click", true, true},
    {Gesture::clickHeader, "field", true, false},
    {Gesture::clickCaption, "caption", true, false},
    {Gesture::clickBlank, "blank", false, false},
    {Gesture::clickSpace, "space", true, false},
    {Gesture::customer, "customer", false, false},
    {Gesture::saveKey, "save.key", false, false},
    {Gesture::saveF2, "save.f2", false, false},
    {Gesture::saveButton, "save.button", false, false},
    {Gesture::saveMenu, "save.menu", false, false},
    {Gesture::next, "next", false, false},
    {Gesture::previous, "previous", false, false},
    {Gesture::edit, "edit", false, false},
    {Gesture::create, "new", false, false},
    {Gesture::escape, "escape", false, false},
    {Gesture::finalPay, "final.pay", false, false},
    {Gesture::finalCancel, "final.cancel", false, false},
    {Gesture::language, "language", false, false},
    {Gesture::tabAway, "tabs", false, false},
    {Gesture::lock, "lock", false, false},
    {Gesture::pageTab, "page", true, false},
    {Gesture::pageKey, "page.key", true, false},
};

const Named &named(Gesture gesture) {
    for (const Named &each : names)
        if (each.gesture == gesture)
            return each;
    return names[0];
}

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

bool switchWaits(LockedShell &shell) {
    return shell.app->frame &&
           shell.app->frame->statusLine()->state()->text() == kit::Texts::shared()(u"status.languageWaits"_s);
}

// Nothing on its way and nothing kept: the screen as a user who waits would meet it. A question or sheet left
// standing counts as idle: the user's next step meets it.
bool quiet(LockedShell &shell, testing_support::AllHeld &held) {
    if (shell.company.data.server.answering() > 0 || held.waiting() > 0 || !shell.app->main)
        return false;
    if (shownSheet())
        return true;
    if (switchWaits(shell))
        return false;
    ui::ScreenController *screen = shell.app->topScreen();
    if (!screen)
        return true;
    if (screen->isBusy || ui::InputGate::keeps(*screen))
        return false;
    const auto *lines = qobject_cast<ui::LinesController *>(screen);
    return !lines || !lines->isLookingUp();
}

// Waits until the window is quiet and stays so while nothing more is asked for a short while; false after
// the time out.
bool untilIdle(LockedShell &shell, testing_support::AllHeld &held, int timeoutMs = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        spinUntil([&] { return quiet(shell, held); }, int(timeoutMs - clock.elapsed()));
        if (!quiet(shell, held))
            continue; // what the wait's last turn ran (queued calls) started more
        if (shell.app->main)
            settleLayout(shell.app->main);
        const size_t asked = shell.company.data.server.requestCount();
        // The bounded idle check: a reply landed may start another read on a later turn.
        spinUntil([&] { return !quiet(shell, held) || shell.company.data.server.requestCount() != asked; },
                  40);
        if (quiet(shell, held) && shell.company.data.server.requestCount() == asked)
            return true;
    }
    return false;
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

// The line edit a header field types into: the field itself or the first within it.
QLineEdit *lineOf(QWidget *field) {
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line;
    return field ? field->findChild<QLineEdit *>() : nullptr;
}

// The fields of the kind in view, each as its line edit.
QList<QLineEdit *> headerLines(const Kind &kind, ui::ScreenController &screen) {
    QList<QLineEdit *> lines;
    for (QWidget *field : kind.fields(screen))
        if (QLineEdit *line = lineOf(field); line && line->isVisible())
            lines.append(line);
    return lines;
}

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

void clickBlank(QTableView &table) {
    QAbstractItemModel *model = table.model();
    int y = 0;
    if (model && model->rowCount() > 0)
        y = table.visualRect(model->index(model->rowCount() - 1, 0)).bottom() + 8;
    click(table.viewport(), {table.viewport()->width() / 2, std::min(y, table.viewport()->height() - 2)});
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

// The counter's final payment once it shows: answered with Return in its paid field, or cancelled. The
// user waits for it to show and to have the keys (the window system gives them on a later turn than it
// opened on); quick hands let the answers it waits for go meanwhile.
void answerFinal(LockedShell &shell, testing_support::AllHeld &held, bool quick, bool pay) {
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
        if (quick)
            held.letGo();
        spinUntil([&] { return shows() || quiet(shell, held); }, 100);
        if (!shows() && quiet(shell, held))
            break;
    }
    if (final)
        spinUntil([&] { return !final || final->isActiveWindow(); }, 1000);
    if (!final)
        return;
    if (pay)
        QTest::keyClick(final->paidField, Qt::Key_Return);
    else
        QTest::mouseClick(final->cancelButton, Qt::LeftButton);
}

void lockAndUnlock(LockedShell &shell) {
    shell.app->runEntry(u"10.03"_s);
    ui::LockView *lock = shell.lockView();
    if (!lock)
        return;
    QApplication::setActiveWindow(window(shell));
    QTest::mouseClick(lock->passwordField(), Qt::LeftButton);
    typeText(lock->passwordField(), u"secret"_s);
    QTest::keyClick(lock->passwordField(), Qt::Key_Return);
    spinUntil([&] { return !shell.app->isLocked; }, 5000);
}

using G = Gesture;

// `own` is the class of the kind's screen: another screen in view (one it opened) takes only the gestures
// that need nothing of the kind.
void give(LockedShell &shell, const Kind &kind, const QMetaObject *own, testing_support::AllHeld &held,
          bool quick, const Step &step) {
    ui::ScreenController *screen = topScreen(shell);
    const bool ownScreen = screen && screen->metaObject() == own;
    QTableView *table = ownScreen ? kind.table(*screen) : nullptr;
    QApplication::setActiveWindow(activeWindow(shell));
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
            if (const QList<QLineEdit *> fields = headerLines(kind, *screen); !fields.isEmpty()) {
                QLineEdit *field = fields[step.arg % fields.size()];
                click(field, field->rect().center());
            }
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
                typeKeys(shell, u"3.1"_s);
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
        answerFinal(shell, held, quick, step.gesture == G::finalPay);
        break;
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
    }
}

// ---- What the run ends with

// Ids the client makes afresh on every run (a request's own, a line's) read alike.
QJsonValue normalised(const QJsonValue &value) {
    static const QRegularExpression uuid(u"^\\{?[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-"
                                         u"[0-9a-fA-F]{12}\\}?$"_s);
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        object.remove(u"clientRequestId"_s);
        for (auto each = object.begin(); each != object.end(); ++each)
            *each = normalised(*each);
        return object;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &each : value.toArray())
            array.append(normalised(each));
        return array;
    }
    if (value.isString() && uuid.match(value.toString()).hasMatch())
        return u"<id>"_s;
    return value;
}

} // namespace

QStringList requestsOf(LockedShell &shell) {
    QStringList writes;
    QStringList reads;
    const std::string base = ReportBooks::base;
    for (const RecordedRequest &request : shell.company.data.server.requests()) {
        if (request.path.rfind(base, 0) != 0)
            continue;
        const QString target = QString::fromStdString(request.target.substr(base.size()));
        if (request.method == "GET") {
            // The reads the user's gestures ask for: a code's item, a step, a customer or a party's balance,
            // an employee, the offered cheques. The rest (suggestions
            // read as the keys pause, the lists they show) come as the time between keys allows.
            if (target.contains(u"/by-code") || target.contains(u"/step") || target.contains(u"/party/") ||
                target.contains(u"/employees/") || target.contains(u"/balance") ||
                target.contains(u"/cheques?"))
                reads.append(u"GET "_s + target);
            continue;
        }
        const QJsonDocument body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
        const QJsonValue shown =
            normalised(body.isArray() ? QJsonValue(body.array()) : QJsonValue(body.object()));
        writes.append(QString::fromStdString(request.method) + u' ' + target + u' ' +
                      QString::fromUtf8(QJsonDocument(shown.isArray() ? QJsonDocument(shown.toArray())
                                                                      : QJsonDocument(shown.toObject()))
                                            .toJson(QJsonDocument::Compact)));
    }
    reads.removeDuplicates();
    reads.sort();
    return writes + reads;
}

QStringList writesOf(const QStringList &requests) {
    QStringList writes;
    for (const QString &each : requests)
        if (!each.startsWith(u"GET "))
            writes.append(each);
    return writes;
}

namespace {

QString fieldText(QWidget *field) {
    if (QLineEdit *line = lineOf(field))
        return line->text();
    if (auto *choice = qobject_cast<QComboBox *>(field))
        return choice->currentText();
    return shownTexts(field).join(u'/');
}

// What a field's refusal says beside it, while it is in view.
QString saidBeside(QWidget *field) {
    const ui::Beside *beside = ui::Beside::of(lineOf(field) ? lineOf(field) : field);
    if (!beside || !beside->label->isVisible() || beside->label->text().isEmpty())
        return {};
    return u" beside: "_s + beside->label->text();
}

// Whether a refusal of what was given while the screen waited is in view: on the message line or beside a
// field.
bool refusalInView(LockedShell &shell) {
    if (!shell.app->main)
        return false;
    // Each word the gate's refusals say: of what was given after a failed wait, of the scans after an unknown
    // code (which names them), of what was typed while a screen opened or a save was on its way, of keys for
    // a field the answer made read-only, of a command kept that the screen no longer offered in its turn. A
    // word with arguments is in view where its parts around them are.
    QList<QStringList> refused;
    const kit::Texts &t = kit::Texts::shared();
    for (const char16_t *key :
         {u"error.client.givenWhileWaiting", u"error.client.scansAfterRefused",
          u"error.client.typingWhileFailedOpening", u"error.client.typingWhileOpening",
          u"error.client.typingNotApplied", u"error.client.typedReadOnly", u"error.client.commandNotNow"})
        refused.append(t.text(key, t.language()).split(QRegularExpression(u"\\{\\w+\\}"_s)));
    for (const QLabel *label : shell.app->main->findChildren<QLabel *>())
        if (label->isVisible())
            for (const QStringList &parts : refused)
                if (std::ranges::all_of(
                        parts, [label](const QString &part) { return label->text().contains(part); }))
                    return true;
    return false;
}

// The cell of the table whose editor has the focus; none for a focus elsewhere.
std::optional<QModelIndex> cellOf(QTableView *table, const QWidget *focused) {
    const auto *cells = table ? dynamic_cast<const ui::CellDelegate *>(table->itemDelegate()) : nullptr;
    if (!cells || !table->isAncestorOf(focused))
        return std::nullopt;
    const QModelIndex cell = cells->cellOf(focused);
    return cell.isValid() ? std::optional(cell) : std::nullopt;
}

QString focusOf(LockedShell &shell, const Kind &kind, ui::ScreenController *screen) {
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return u"none"_s;
    if (screen) {
        if (const std::optional<QModelIndex> cell = cellOf(kind.table(*screen), focused))
            return u"cell %1,%2 \"%3\""_s.arg(cell->row())
                .arg(cell->column())
                .arg(qobject_cast<QLineEdit *>(focused) ? qobject_cast<QLineEdit *>(focused)->text()
                                                        : QString());
        const QList<QWidget *> fields = kind.fields(*screen);
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i] == focused || fields[i]->isAncestorOf(focused))
                return u"field %1"_s.arg(i);
    }
    if (auto *dialog = qobject_cast<QDialog *>(focused->window()); dialog && dialog != window(shell))
        return u"in "_s + QString::fromLatin1(dialog->metaObject()->className());
    return QString::fromLatin1(focused->metaObject()->className());
}

// `own` is the class of the kind's screen: another screen in view is told by its title alone.
QStringList screenOf(LockedShell &shell, const Kind &kind, const QMetaObject *own) {
    QStringList shown;
    if (!shell.app->main)
        return {u"no window"_s};
    shown.append(u"language "_s + kit::Texts::shared().language().raw() +
                 (shell.app->isLocked ? u" locked"_s : u""_s));
    shown.append(u"tabs %1, in view %2"_s.arg(shell.app->tabs.size())
                     .arg(shell.app->tabs.indexOf(shell.app->tab.data())));
    if (QDialog *sheet = shownSheet())
        shown.append(u"over it "_s + QString::fromLatin1(sheet->metaObject()->className()) + u": "_s +
                     shownTexts(sheet).filter(u"QLabel"_s).join(u" / "_s));
    ui::ScreenController *screen = shell.app->topScreen();
    if (!screen)
        return shown + QStringList{u"no screen"_s};
    shown.append(QString::fromLatin1(screen->metaObject()->className()) + u" \""_s + screen->screenTitle() +
                 u'"' + (screen->hasUnsavedChanges() ? u" unsaved"_s : u""_s));
    shown.append(u"message \""_s + screen->message->text() + u'"');
    if (screen->metaObject() != own) {
        shown.append(u"focus "_s + focusOf(shell, kind, nullptr));
        return shown;
    }
    shown.append(u"focus "_s + focusOf(shell, kind, screen));
    shown.append(kind.editing(*screen) ? u"editing"_s : u"read only"_s);
    if (auto *pages = screen->findChild<QTabBar *>(); pages && pages->isVisible())
        shown.append(u"page %1"_s.arg(pages->currentIndex()));
    const QList<QWidget *> fields = kind.fields(*screen);
    for (qsizetype i = 0; i < fields.size(); ++i)
        shown.append(u"field %1 \"%2\""_s.arg(i).arg(fieldText(fields[i])) +
                     (fields[i]->isVisible() ? QString() : u" hidden"_s) + saidBeside(fields[i]));
    QTableView *table = kind.table(*screen);
    QWidget *focused = QApplication::focusWidget();
    if (focused && cellOf(table, focused))
        shown.append(u"the cell typed in"_s + saidBeside(focused));
    if (QAbstractItemModel *model = table ? table->model() : nullptr)
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            shown.append(u"line %1: "_s.arg(row + 1) + cells.join(u" | "_s));
        }
    return shown;
}

struct Shown {
    QStringList requests;
    QStringList screen;
    bool operator==(const Shown &) const = default;
};

struct Ended {
    QStringList requests;
    QStringList screen;
    bool idle = true;
    bool refused = false; // quick hands: what was kept after a failed wait was refused, in view
    // Slow hands: how the run stood after each step that left a question standing.
    std::vector<Shown> underQuestions;
    // Quick hands: a question stands at the end with input kept for the screen behind it.
    bool keptBehindAQuestion = false;
};

Ended runOnce(const Script &script, bool quick) {
    const Kind *kind = kindNamed(script.kind);
    ui::useLanguage(script.arabic ? kit::Language::ar : kit::Language::en);
    Ended ended;
    {
        LockedShell shell(companyOf(*kind));
        // The reads the script names fail once the screen has opened.
        std::atomic<bool> opened = false;
        shell.company.answer([&](const RecordedRequest &request) {
            return answerOf(request, *kind, opened ? script.failing : QStringList());
        });
        // The auth's own requests (the unlock's check) are not the screen's reads: they go at once.
        testing_support::AllHeld held(shell.company.data.server, [](const RecordedRequest &request) {
            return request.path.rfind(ReportBooks::base, 0) == 0;
        });
        shell.app->newOwnTab();
        ui::ScreenController *screen = kind->open(shell);
        if (!screen || !untilIdle(shell, held)) {
            ADD_FAILURE() << "the screen did not open";
            return ended;
        }
        const QMetaObject *own = screen->metaObject();
        shell.company.data.server.clear();
        opened = true;
        // A refusal may stand for a moment only: looked for on every turn of the quick run.
        QTimer looking;
        QObject::connect(&looking, &QTimer::timeout,
                         [&] { ended.refused = ended.refused || refusalInView(shell); });
        if (quick) {
            held.hold();
            looking.start(2);
        }
        for (const Step &step : script.steps) {
            // A refusal said on the last turn may be replaced by what this step says before the timer looks.
            ended.refused = ended.refused || (quick && refusalInView(shell));
            give(shell, *kind, own, held, quick, step);
            if (!quick) {
                if (!untilIdle(shell, held))
                    ended.idle = false;
                if (shownSheet())
                    ended.underQuestions.push_back({requestsOf(shell), screenOf(shell, *kind, own)});
                continue;
            }
            QCoreApplication::processEvents(); // the turn a user's next key comes after
            if (step.letGo)
                held.letGo();
        }
        held.release();
        if (!untilIdle(shell, held))
            ended.idle = false;
        ended.refused = ended.refused || (quick && refusalInView(shell));
        looking.stop();
        ended.requests = requestsOf(shell);
        ended.screen = screenOf(shell, *kind, own);
        if (ui::ScreenController *top = topScreen(shell); quick && top && shownSheet())
            ended.keptBehindAQuestion = ui::InputGate::holdsInput(*top);
        if (quick && shell.app->main)
            saveScreenshot(shell.app->main, u"quick-hands-"_s + script.kind);
        // A question left standing goes with the window; the shell's settings are its own.
        if (QDialog *sheet = shownSheet())
            sheet->reject();
        settleEvents();
    }
    ui::useLanguage(kit::Language::ar);
    return ended;
}

// The two lists line by line, as a diff: "  " in both, "- " slow hands' alone, "+ " quick hands'.
QString sideBySide(const QStringList &slow, const QStringList &quick) {
    const qsizetype n = slow.size();
    const qsizetype m = quick.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[i][j] =
                slow[i] == quick[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    QString text;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && slow[i] == quick[j]) {
            text += u"    "_s + slow[i++] + u'\n';
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            text += u"  + "_s + quick[j++] + u'\n';
        } else {
            text += u"  - "_s + slow[i++] + u'\n';
        }
    }
    return text;
}

} // namespace

QStringList kindNames() {
    QStringList all;
    for (const Kind &kind : kinds())
        all.append(QString::fromLatin1(kind.name));
    return all;
}

Script drawn(const QString &kindName, unsigned seed) {
    const Kind *kind = kindNamed(kindName);
    Script script{kindName, seed % 2 == 0, {}, {}};
    if (!kind)
        return script;
    // Each kind draws its own scripts from a seed (4 and the kind's place: the first four kinds' scripts are
    // those their seeds always named).
    const unsigned place = unsigned(kind - kinds().data());
    std::seed_seq mixed{seed, 4 + place};
    std::mt19937 random(mixed);
    const int count = std::uniform_int_distribution<int>(8, 20)(random);
    std::uniform_int_distribution<size_t> pick(0, kind->drawn.size() - 1);
    for (int i = 0; i < count; ++i) {
        Step step{kind->drawn[pick(random)]};
        step.arg = std::uniform_int_distribution<int>(0, 11)(random);
        step.arg2 = std::uniform_int_distribution<int>(0, 11)(random);
        step.letGo = std::uniform_int_distribution<int>(0, 3)(random) == 0;
        if (!named(step.gesture).hasArg)
            step.arg = 0;
        if (!named(step.gesture).hasArg2)
            step.arg2 = 0;
        script.steps.push_back(step);
    }
    // A third of the seeds make one of the kind's reads fail, or two, drawn apart so that the steps stay.
    std::seed_seq failSeed{seed, 4 + place, 41u};
    std::mt19937 failRandom(failSeed);
    const int fails = std::uniform_int_distribution<int>(0, 8)(failRandom);
    for (size_t at = 0; at < kind->failing.size() && fails < 3; ++at)
        if (fails == 2 || size_t(fails) == at)
            script.failing.append(QString::fromLatin1(kind->failing[at].name));
    return script;
}

QString written(const Script &script) {
    QStringList words{script.kind + (script.arabic ? u" ar:"_s : u" en:"_s)};
    if (!script.failing.isEmpty())
        words.append(u"fails="_s + script.failing.join(u'+'));
    for (const Step &step : script.steps) {
        const Named &name = named(step.gesture);
        QString word = QString::fromLatin1(name.name);
        if (name.hasArg)
            word += u'=' + QString::number(step.arg) +
                    (name.hasArg2 ? u',' + QString::number(step.arg2) : QString());
        words.append(word);
        if (step.letGo)
            words.append(u"^"_s);
    }
    return words.join(u' ');
}

std::optional<Script> read(const QString &text) {
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2 || !kindNamed(words[0]))
        return std::nullopt;
    Script script{words[0], words[1].startsWith(u"ar"), {}, {}};
    for (qsizetype i = 2; i < words.size(); ++i) {
        if (words[i] == u"^") {
            if (!script.steps.empty())
                script.steps.back().letGo = true;
            continue;
        }
        const QString name = words[i].section(u'=', 0, 0);
        if (name == u"fails") {
            script.failing = words[i].section(u'=', 1).split(u'+', Qt::SkipEmptyParts);
            continue;
        }
        const QStringList args = words[i].section(u'=', 1).split(u',', Qt::SkipEmptyParts);
        const Named *found = nullptr;
        for (const Named &each : names)
            if (name == QLatin1String(each.name))
                found = &each;
        if (!found)
            return std::nullopt;
        script.steps.push_back({found->gesture, int(args.value(0).toInt()), int(args.value(1).toInt())});
    }
    return script;
}

QStringList writesGiven(const Script &script, bool quick) {
    return writesOf(runOnce(script, quick).requests);
}

QString differences(const Script &script) {
    const Ended slow = runOnce(script, false);
    // ACCOUNTING_QUICK_SLOW_TWICE=1 gives the script slowly twice: what differs then is the harness's own.
    const Ended quick = runOnce(script, !qEnvironmentVariableIsSet("ACCOUNTING_QUICK_SLOW_TWICE"));
    // ACCOUNTING_QUICK_SHOW=1 prints what a script ends with, passing or not.
    if (qEnvironmentVariableIsSet("ACCOUNTING_QUICK_SHOW"))
        std::printf("%s\n%s\n", qPrintable(written(script)),
                    qPrintable((slow.requests + slow.screen).join(u'\n')));
    if (slow.idle && quick.idle) {
        if (slow.requests == quick.requests && slow.screen == quick.screen)
            return {};
        // What quick hands gave before a question showed (a Return after Next, whose question came once the
        // code's item had landed) waits behind the question, as the gate's rule says, where slow hands
        // answer the question with it: quick hands then end as slow hands stood with that question up.
        const Shown quickly{quick.requests, quick.screen};
        if (quick.keptBehindAQuestion && std::find(slow.underQuestions.begin(), slow.underQuestions.end(),
                                                   quickly) != slow.underQuestions.end())
            return {};
        // Refused in view, quick hands may have sent less, never more nor else: what they sent is where
        // slow hands' sending begins.
        const QStringList slowWrites = writesOf(slow.requests);
        const QStringList quickWrites = writesOf(quick.requests);
        if (quick.refused && quickWrites == slowWrites.mid(0, quickWrites.size()))
            return {};
    }
    QString said = u"ACCOUNTING_QUICK_STEPS=\""_s + written(script) + u"\"\n"_s +
                   (quick.refused ? u"quick hands were refused in view, yet sent what slow hands did not\n"_s
                                  : QString());
    if (!slow.idle || !quick.idle)
        said += u"never idle:%1%2\n"_s.arg(slow.idle ? u""_s : u" slow"_s, quick.idle ? u""_s : u" quick"_s);
    if (slow.requests != quick.requests)
        said += u"what reached the server (- slow hands alone, + quick hands alone):\n"_s +
                sideBySide(slow.requests, quick.requests);
    if (slow.screen != quick.screen)
        said += u"the screen at the end:\n"_s + sideBySide(slow.screen, quick.screen);
    return said;
}

Script shortened(Script script) {
    // One step left out at a time, from the end, while the script still fails.
    for (size_t at = script.steps.size(); at-- > 0;) {
        Script shorter = script;
        shorter.steps.erase(shorter.steps.begin() + qsizetype(at));
        if (!differences(shorter).isEmpty())
            script = std::move(shorter);
    }
    // The failing reads that change nothing.
    for (qsizetype at = script.failing.size(); at-- > 0;) {
        Script shorter = script;
        shorter.failing.removeAt(at);
        if (!differences(shorter).isEmpty())
            script = std::move(shorter);
    }
    // And the let-gos that change nothing.
    for (Step &step : script.steps) {
        if (!step.letGo)
            continue;
        step.letGo = false;
        if (differences(script).isEmpty())
            step.letGo = true;
    }
    return script;
}

std::vector<unsigned> seedsAsked() {
    std::vector<unsigned> seeds;
    const QString asked = qEnvironmentVariable("ACCOUNTING_QUICK_SEEDS");
    for (const QString &part : asked.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(u'-');
        const unsigned from = ends.value(0).toUInt();
        const unsigned to = ends.size() > 1 ? ends[1].toUInt() : from;
        for (unsigned seed = from; seed <= to; ++seed)
            seeds.push_back(seed);
    }
    return seeds;
}

} // namespace quick_hands
