#include "AccountingUI/shell/AppParts.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/HandedQuestions.h"
#include "AccountingUI/framework/LeavingAll.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/keys/OpeningInput.h"
#include "core/CodingMemory.h"

#include <QElapsedTimer>
#include <QPixmapCache>

#include <qcoro/qcorotimer.h>

namespace ui {

// ---- tabs ----

Tab *AppController::newTab() {
    if (!books || !main)
        return nullptr;
    auto *shell = new ShellController(books, QPointer<AppHost>(this));
    auto *made = new Tab(main, shell);
    made->title = t(u"main.title");
    tabs.append(made);
    refreshFrame();
    scheduleSave();
    return made;
}

void AppController::newOwnTab() {
    if (!books || !main || isLocked)
        return;
    if (Tab *made = newTab()) {
        made->isOwn = true;
        select(made);
    }
}

void AppController::select(Tab *target) {
    if (!target || !tabs.contains(target))
        return;
    if (tab && tab != target)
        rememberFocus(tab);
    const bool changed = tab != target;
    tab = target;
    if (!isLocked && frame) {
        if (renewTop(target))
            showTop(target); // its fresh copy in its shell before the shell is shown
        frame->show(target->shell);
        refreshTab(target);
        if (changed)
            focusBackOn(target);
    }
    if (main) {
        main->raise();
        main->activateWindow();
    }
    refreshFrame();
    if (changed) {
        followMenu();
        scheduleSave();
    }
}

void AppController::rememberFocus(Tab *target) {
    if (target != tab.data() || target->trail.isEmpty() || isLocked || !main)
        return;
    QWidget *focus = main->focusWidget();
    Tab::Entry &entry = target->trail.last();
    QWidget *bar = target->shell ? target->shell->top() : nullptr;
    entry.onBar = bar && bar->isAncestorOf(focus) ? focus->objectName() : QString();
    // A spot kept through the screen's opening is where the keys are, whatever the opening focused.
    entry.spot = keptSpot(entry.screen);
    entry.focus = entry.spot ? nullptr : focus;
    if (!entry.spot)
        entry.spot = focusSpot(entry.screen, focus);
    // The keys were outside the screen (the search, a bar's button): its copy after a switch, which has no
    // such widget to go back to, takes them where they last were on the screen.
    if (!entry.spot && entry.screen)
        entry.spot = focusSpot(entry.screen, entry.screen->focusWidget());
    if (focus)
        focus->clearFocus();
}

void AppController::focusBackOn(Tab *target) {
    if (!target || target->trail.isEmpty() || isLocked || !main)
        return;
    Tab::Entry &entry = target->trail.last();
    const std::optional<FocusSpot> spot = std::exchange(entry.spot, std::nullopt);
    if (QWidget *focus = focusOf(*target, entry); focus && focus->window() == main.data()) {
        if (spot)
            giveFocusBack(focus, *spot);
        else
            giveFocusBack(focus);
    } else if (spot && entry.screen && entry.screen->window() == main.data())
        giveFocusTo(entry.screen, *spot);
    // The cell the keys were in was closed by an answer while the tab was away (a save that left the document
    // read only): they go to its table, as its closing under the keys leaves them.
    if (spot && spot->row >= 0 && entry.screen && !main->focusWidget())
        if (QWidget *table = widgetAt(entry.screen, spot->path); table && table->isVisible())
            giveFocusBack(table);
}

bool AppController::keysAwayTo(const ScreenController *screen, QWidget *to) {
    for (Tab *each : std::as_const(tabs))
        for (Tab::Entry &entry : each->trail) {
            if (!screen || entry.screen != screen)
                continue;
            if (!isLocked && each == tab.data() && &entry == &each->trail.last())
                return false; // in view: the window's focus is where the keys are
            // A spot kept through the screen's opening is given once it ends, whatever the opening let go of,
            // as in view.
            if (keptSpot(screen))
                return false;
            // Left on the bar (a Tab from the last field), the keys stay there, as a read landing in view
            // leaves them.
            const bool onScreen =
                entry.focus ? screen->isAncestorOf(entry.focus) : entry.spot && entry.onBar.isEmpty();
            if (!onScreen)
                return false;
            entry.focus = to;
            entry.spot = focusSpot(screen, to);
            return true;
        }
    return false;
}

void AppController::forgetScreenFocus(const Tab &target, Tab::Entry &entry) {
    // A screen lower in the trail is put aside out of the window, with its widgets; the window itself is no
    // control to give the keys back to.
    const QWidget *focus = entry.focus;
    const QWidget *window = target.window;
    if (focus && (focus == window || focus->window() != window || !target.shell || target.shell == focus ||
                  target.shell->isAncestorOf(focus)))
        entry.focus = nullptr;
}

QWidget *AppController::focusOf(const Tab &target, const Tab::Entry &entry) {
    if (entry.focus && entry.focus->isVisible())
        return entry.focus;
    QWidget *again = target.shell ? target.shell->top()->buttonNamed(entry.onBar) : nullptr;
    return again && again->isVisible() ? again : entry.focus.data();
}

Tab *AppController::target(Tab *into) const {
    Tab *chosen = into ? into : tab.data();
    return chosen && tabs.contains(chosen) ? chosen : nullptr;
}

void AppController::push(ScreenController *screen, std::optional<ScreenKind> kind, Tab *into) {
    Tab *onto = target(into);
    if (!onto || !screen) {
        if (screen && !screen->parent())
            screen->deleteLater(); // nowhere to go
        return;
    }
    std::optional<ScreenKind> entryKind = kind;
    if (!kind) {
        rememberFocus(onto);
        if (onto->trail.isEmpty())
            entryKind = onto->kindToCome;
    } else {
        if (!onto->trail.isEmpty())
            onto = newTab();
        if (!onto)
            return;
        rememberFocus(onto);
    }
    onto->trail.append({screen, entryKind, nullptr});
    onto->isOwn = false;
    onto->kindToCome.reset();
    onto->isWaiting = false;
    showTop(onto);
    if (kind && !isRestoring)
        select(onto);
    scheduleSave();
}

void AppController::refreshTab(Tab *target) {
    if (isLocked || !target)
        return;
    QStringList crumbs;
    for (const Tab::Entry &entry : std::as_const(target->trail))
        if (entry.screen)
            crumbs.append(entry.screen->crumbTitle());
    if (target->shell) {
        target->shell->state->set(
            crumbs, ShellState::buttonsOf(target->trail.isEmpty() ? nullptr : target->trail.last().screen));
    }
    if (retitle(target))
        scheduleSave();
    if (target == tab.data())
        sayIfSwitchWaits();
    if (target == tab.data() && main) {
        const QString windowTitle = (crumbs.isEmpty() ? mainTitle(t) : target->title) + u"[*]"_s;
        if (main->windowTitle() != windowTitle)
            main->setWindowTitle(windowTitle);
        if (main->isWindowModified() != target->isUnsaved)
            main->setWindowModified(target->isUnsaved);
        followMenu();
    }
    refreshFrame();
}

bool AppController::retitle(Tab *target) {
    // A screen words its title when asked, so one built before a language switch titles its tab in the
    // new language before it is made again.
    QString title;
    bool unsaved = false;
    bool any = false;
    for (const Tab::Entry &entry : std::as_const(target->trail)) {
        if (!entry.screen)
            continue;
        title = entry.screen->screenTitle();
        any = true;
        // Typing held while the screen opens is the user's too, as the close asks about it.
        unsaved = unsaved || entry.screen->hasUnsavedChanges() || InputGate::holdsInput(*entry.screen);
    }
    if (!any)
        title = t(u"main.title");
    if (title == target->title && unsaved == target->isUnsaved)
        return false;
    target->title = title;
    target->isUnsaved = unsaved;
    return true;
}

void AppController::refreshFrame() {
    validateMenu();
    if (!frame)
        return;
    QList<FrameState::Item> items;
    for (const Tab *each : std::as_const(tabs))
        items.append({each->key, each->title, each->isUnsaved});
    frame->state->setItems(items);
    frame->state->setSelected(tab ? std::optional(tab->key) : std::nullopt);
    std::optional<QString> base;
    if (!isLocked && tab && !tab->trail.isEmpty() && tab->trail.first().kind)
        base = mapCode(*tab->trail.first().kind);
    frame->state->setBase(base);
}

void AppController::toggleSidebar() {
    if (books && !isLocked && frame)
        frame->setSidebar(!frame->state->isSidebarOpen());
}

void AppController::search() {
    if (!books || !frame || isLocked)
        return;
    QPointer<AppController> self(this);
    // Asked while the screen in view keeps what the user gave (it opens, New is kept), the search opens in
    // its turn, over the screen as what was given before it left it; the keys given after it go into it.
    if (InputGate::keepCommand(topScreen(), [self] {
            if (self)
                self->search();
        }))
        return;
    frame->toggleSearch(SearchHits(books, this), [self](const SearchHit &hit) {
        if (self)
            self->openHit(hit);
    });
}

QCoro::Task<bool> AppController::mayCloseAllTabs() {
    QPointer<AppController> self(this);
    const LeavingAll together;
    QList<QPointer<Tab>> order;
    if (tab)
        order.append(tab);
    for (Tab *each : std::as_const(tabs))
        if (each != tab.data())
            order.append(each);
    for (const QPointer<Tab> &each : order) {
        if (!each)
            continue;
        const bool agreed = co_await mayLeave(each, 0);
        if (!self)
            co_return false;
        if (!agreed)
            co_return false;
    }
    co_return true;
}

bool AppController::refusesLeave(const QString &why) {
    if (!(isLocked ? leavingLocked > 0 : leaving > 0))
        return false;
    // A question in view says why nothing happens; a check waiting for a save on its way shows nothing,
    // so the top screen says it, or the lock view over it.
    const auto waits = std::make_exception_ptr(kit::ServerError(why));
    if (auto *view = isLocked ? qobject_cast<LockView *>(lockView) : nullptr)
        view->showError(waits);
    else if (!QApplication::activeModalWidget())
        if (ScreenController *top = topScreen())
            top->show(waits);
    QApplication::beep();
    return true;
}

QCoro::Task<bool> AppController::mayLeave(QPointer<Tab> target, int depth) {
    // One check at a time: its questions are asked once. A check begun before the lock asks nothing until
    // the unlock (it waits for its save, then for the unlock), so the lock view's log-out runs its own.
    if (refusesLeave(u"client.leaveWaits"_s))
        co_return false;
    QPointer<AppController> self(this);
    const bool locked = isLocked;
    ++leaving;
    if (locked)
        ++leavingLocked;
    const bool agreed = co_await leaveJob(target, depth);
    if (self) {
        --leaving;
        if (locked)
            --leavingLocked;
    }
    co_return agreed;
}

QCoro::Task<bool> AppController::leaveJob(QPointer<Tab> target, int depth) {
    QPointer<AppController> self(this);
    if (!target)
        co_return true;
    const int stop = std::min<int>(depth, static_cast<int>(target->trail.size()));
    for (int i = static_cast<int>(target->trail.size()) - 1; target && i >= stop; --i) {
        if (i >= target->trail.size())
            continue;
        QPointer<ScreenController> screen = target->trail[i].screen;
        if (!screen)
            continue;
        // A screen still opening is closed at once, never held behind its reads (one may hang); it asks about
        // what the user typed meanwhile.
        bool leftWithout = false;
        if (screen->isBusy && !isOpening(*screen) && !InputGate::waitsBeyondItsJob(*screen)) {
            // A save on its way is waited for, not asked about: its answer decides whether anything is left
            // unsaved; one still unanswered after a moment is asked about, so that a hung one can be left.
            // The lock view's log-out does not wait for a job whose question waits for the unlock itself.
            const bool startedLocked = isLocked;
            const JobLeft left = co_await untilJobLeft(target, i, startedLocked);
            if (!self || !target || left == JobLeft::stays)
                co_return false;
            leftWithout = left == JobLeft::without;
            // Locked meanwhile, the program asks and closes nothing until it is unlocked; the lock view's
            // own log-out, which started locked, goes on.
            if (isLocked && !startedLocked) {
                const bool unlocked = co_await untilUnlocked();
                if (!self || !unlocked || !target || !tabs.contains(target.data()))
                    co_return false;
            }
            if (i >= target->trail.size())
                continue;
            screen = target->trail[i].screen; // a copy made once the job ended, after a switch
            if (!screen)
                continue;
        }
        // Typing held while the screen opens is the user's too, though it has not reached the screen. Left
        // without its save's answer, the draft was asked about with it.
        if (!leftWithout && (screen->hasUnsavedChanges() || InputGate::holdsInput(*screen))) {
            select(target);
            if (i + 1 < target->trail.size())
                truncate(target, i + 1);
            // Brought into view, a screen built before a language switch gave way to its fresh copy.
            if (!target || i >= target->trail.size())
                co_return false;
            screen = target->trail[i].screen;
            if (screen && (screen->hasUnsavedChanges() || InputGate::holdsInput(*screen))) {
                const bool discard =
                    co_await confirmDestructive(main ? static_cast<QWidget *>(main.data()) : screen.data(),
                                                screen->unsavedQuestion(), t(u"action.discard"));
                if (!self || !target)
                    co_return false;
                if (!discard)
                    co_return false;
            }
        }
        if (!screen)
            continue;
        if (isLocked)
            leaveAsked = screen.data();
        const bool leaves = co_await screen->mayLeave();
        if (!self)
            co_return false;
        leaveAsked = nullptr;
        if (!target)
            co_return false;
        if (!leaves) {
            select(target);
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<AppController::JobLeft> AppController::untilJobLeft(QPointer<Tab> target, int depth,
                                                                bool startedLocked) {
    QPointer<AppController> self(this);
    QPointer<ScreenController> screen = target->trail[depth].screen;
    const ScreenController::Leaving going(screen);
    const auto ended = [&] {
        return !screen || !screen->isBusy || (startedLocked && screen->holdsQuestion());
    };
    QElapsedTimer waited;
    waited.start();
    while (self && !ended()) {
        // A check begun before the lock asks nothing over the lock view: it waits for the unlock.
        const auto left = saveWaitsFor - std::chrono::milliseconds(waited.elapsed());
        if (left.count() > 0 || (isLocked && !startedLocked)) {
            QTimer wake;
            wake.setSingleShot(true);
            wake.start(left.count() > 0 ? left : std::chrono::milliseconds(std::chrono::minutes(1)));
            const auto start = [&wake] { wake.start(0); };
            connect(screen, &ScreenController::jobEnded, &wake, start);
            connect(screen, &ScreenController::questionHeld, &wake, start);
            connect(screen, &QObject::destroyed, &wake, start);
            connect(this, &AppController::lockChanged, &wake, start);
            co_await wake;
            continue;
        }
        // Still on its way: the user may leave without its answer, the screen brought into view first; the
        // question goes should the answer come meanwhile, and the leave goes on as though never asked.
        select(target);
        if (target && depth + 1 < target->trail.size())
            truncate(target, depth + 1);
        if (!self || !target || !main)
            co_return JobLeft::stays;
        if (ended())
            break;
        auto *alert = new Alert(main, t(u"screen.saveOnItsWay"));
        const QPointer<Alert> asked(alert);
        alert->addButton(t(u"action.cancel"));
        alert->addButton(t(u"action.leave"), true);
        connect(screen, &ScreenController::jobEnded, alert, [alert] { alert->done(0); });
        connect(screen, &QObject::destroyed, alert, [alert] { alert->done(0); });
        const int answer = co_await alert->ask();
        if (asked)
            asked->deleteLater();
        if (!self || !target)
            co_return JobLeft::stays;
        if (ended())
            break;
        co_return answer == 1 ? JobLeft::without : JobLeft::stays;
    }
    co_return JobLeft::ended;
}

void AppController::truncate(Tab *target, int depth) {
    if (!target || depth < 0)
        return;
    while (target->trail.size() > depth) {
        const Tab::Entry entry = target->trail.takeLast();
        if (entry.screen)
            entry.screen->deleteLater();
    }
    showTop(target);
    if (!target->trail.isEmpty()) {
        const Tab::Entry &entry = target->trail.last();
        QWidget *focus = focusOf(*target, entry);
        if (focus && target->window && focus->window() == target->window.data())
            giveFocusBack(focus);
        else if (!focus && entry.spot && entry.screen && target->window &&
                 entry.screen->window() == target->window.data())
            // Made again in the language in force as it came back to the top: the keys go where they were
            // on the screen it replaced.
            giveFocusTo(entry.screen, *entry.spot);
    }
    scheduleSave();
}

QCoro::Task<void> AppController::closeTab(QPointer<Tab> target) {
    QPointer<AppController> self(this);
    if (!target || !tabs.contains(target.data()))
        co_return;
    if (tabs.size() == 1 && target->trail.isEmpty())
        co_return;
    // While the close waits (for a save on its way, a question, the unlock) the tab memory leaves the tab
    // out: whatever writes it meanwhile (a log-out from the lock view, a quit refused) does not bring back
    // a tab the user closed. Refused, the tab is remembered again.
    ++target->closing;
    scheduleSave();
    const bool only = tabs.size() == 1;
    bool agreed = false;
    if (only) {
        const std::optional<Place> place = target->place();
        agreed = co_await popToJob(target, 0);
        if (self && agreed && place)
            closed.append(*place);
    } else {
        agreed = co_await mayLeave(target, 0);
    }
    if (!self || !target)
        co_return;
    --target->closing;
    if (agreed && !only)
        removeTab(target);
    else
        scheduleSave();
}

void AppController::removeTab(Tab *target) {
    const qsizetype at = tabs.indexOf(target);
    if (at < 0)
        return;
    if (const std::optional<Place> place = target->place())
        closed.append(*place);
    tabs.removeAt(at);
    const bool wasCurrent = target == tab.data();
    if (wasCurrent)
        tab = nullptr;
    target->deleteLater();
    // What the tab's screens held goes back to the system once idle, and the pieces the style drew for
    // them.
    api::giveBackWhenIdle(&QPixmapCache::clear);
    if (wasCurrent && !tabs.isEmpty())
        select(tabs[std::max<qsizetype>(0, at - 1)]);
    refreshFrame();
    scheduleSave();
}

void AppController::selectTab(const QString &key) {
    if (isLocked)
        return;
    for (Tab *each : std::as_const(tabs))
        if (each->key == key) {
            select(each);
            return;
        }
}

void AppController::closeTab(const QString &key) {
    if (isLocked)
        return;
    for (Tab *each : std::as_const(tabs))
        if (each->key == key) {
            closeTab(QPointer<Tab>(each));
            return;
        }
}

void AppController::moveTab(const QString &key, const QString &before) {
    if (key == before)
        return;
    const auto found = std::find_if(tabs.begin(), tabs.end(), [&](Tab *each) { return each->key == key; });
    if (found == tabs.end())
        return;
    Tab *moved = *found;
    tabs.erase(found);
    const auto place = std::find_if(tabs.begin(), tabs.end(), [&](Tab *each) { return each->key == before; });
    tabs.insert(place, moved);
    refreshFrame();
    scheduleSave();
}

void AppController::cycleTabs(int step) {
    if (isLocked || !tab || tabs.size() < 2)
        return;
    const qsizetype n = tabs.size();
    const qsizetype i = tabs.indexOf(tab.data());
    select(tabs[(i + step + n) % n]);
}

void AppController::openHit(const SearchHit &hit) {
    if (!books || isLocked)
        return;
    if (hit.kind == SearchHit::Kind::screen) {
        runEntry(hit.code);
        return;
    }
    if (hit.kind == SearchHit::Kind::document) {
        if (tab && !tab->trail.isEmpty())
            select(newTab());
        openDocument(hit.document._type, hit.document.id);
        return;
    }
    if (!statementMaker() || !ui::isAllowed(ScreenKind::statement, *books))
        return; // the palette offers no accounts then
    if (tab && !tab->trail.isEmpty())
        select(newTab());
    openStatement(statementMaker()(books, hit.account, books->reportFilter()), nullptr);
}

// ---- navigation ----

void AppController::goBack() {
    if (tab && !tab->trail.isEmpty())
        backJob(tab);
}

QCoro::Task<void> AppController::backJob(QPointer<Tab> target) {
    const int n = static_cast<int>(target->trail.size());
    if (n > 1 || tabs.size() == 1) {
        co_await popToJob(target, n - 1);
        co_return;
    }
    // The only screen of one of several tabs: the tab closes, unless a sheet is open over the screen.
    if (presentsSheet(target->trail.last().screen))
        co_return;
    co_await closeTab(target);
}

void AppController::popTo(int depth) {
    if (tab)
        popToJob(tab, depth);
}

QCoro::Task<bool> AppController::popToJob(QPointer<Tab> target, int depth) {
    QPointer<AppController> self(this);
    if (!target || depth < 0 || depth >= target->trail.size())
        co_return false;
    if (presentsSheet(target->trail.last().screen))
        co_return false; // the sheet is answered first
    const bool agreed = co_await mayLeave(target, depth);
    if (!self || !target || !agreed)
        co_return false;
    truncate(target, depth);
    co_return true;
}

void AppController::showTop(Tab *target) {
    if (!target)
        return;
    renewTop(target);
    ScreenController *screen = target->trail.isEmpty() ? nullptr : target->trail.last().screen.data();
    if (screen)
        attach(screen);
    if (isLocked)
        return;
    if (target == tab.data() && main && main->focusWidget())
        main->focusWidget()->clearFocus();
    if (target->shell)
        target->shell->show(screen);
    refreshTab(target); // the menu bar follows the current tab's top screen
}

namespace {

// Runs `then` on the next turn once the screen's wait has `ended`; not once the screen has gone.
QCoro::Task<void> onceEnded(QPointer<ScreenController> screen,
                            std::function<bool(const ScreenController &)> ended, std::function<void()> then) {
    while (screen && !ended(*screen)) {
        QTimer tick;
        tick.setSingleShot(true);
        tick.start(20);
        co_await tick;
    }
    if (screen)
        QTimer::singleShot(0, screen.data(), std::move(then));
}

// No code's item is on the screen's way (its look-up's wait has ended), so that the keys typed on for those
// items have gone where they were meant to. What the user gave meanwhile goes where it was meant on this
// screen first; a wait that may hang (an opening, a record) leaves it to the copy.
bool lookUpsEnded(const ScreenController &screen) {
    return !InputGate::waitsFor(screen, InputGate::Why::lookUp) &&
           (!InputGate::keeps(screen) || InputGate::waits(screen));
}

} // namespace

AppController::CopyWait AppController::copyWaitOf(ScreenController *screen) const {
    if (!screen)
        return CopyWait::none;
    // What is typed into a sheet stays: the screen is made again once the sheet is answered.
    if (presentsSheet(screen))
        return CopyWait::sheet;
    // A question held over the lock that the copy may ask comes over the copy, in the language in force.
    if (!screen->isBusy && handsOverQuestions(screen))
        return CopyWait::handing;
    // A screen still opening has its copy open in the new language as it would have, never behind a read
    // that may hang; but a command given it before the switch that always opens a form (the counter's save,
    // its final payment) opens it in the language it was given in, as it does given slowly: the switch waits
    // for the opening as for a job.
    if ((isOpening(*screen) || InputGate::waitsFor(*screen, InputGate::Why::opening)) &&
        InputGate::keepsCommand(*screen, [screen](const QString &id) { return screen->alwaysOpensForm(id); }))
        return CopyWait::opening;
    if (isOpening(*screen))
        return CopyWait::none;
    // A code's item on its way lands in the draft it was typed into, and what the user gave meanwhile goes
    // where it was meant; the copy is made from that draft, the keys where they went by then.
    if (InputGate::waitsFor(*screen, InputGate::Why::lookUp) ||
        (InputGate::keeps(*screen) && !InputGate::waits(*screen)))
        return CopyWait::lookUps;
    // A question on its way (held over the lock, reading what it shows, or up), or what follows a save,
    // ends on the screen that began it; the copy is made once it has, from what it brought.
    if (screen->runsErrand())
        return CopyWait::errands;
    // A save or a load on its way ends on the screen that sent it, and the copy is made from what it
    // brought: the saved document, its number and state, or the refusal over the draft.
    if (screen->isBusy)
        return CopyWait::job;
    return CopyWait::none;
}

void AppController::afterWait(ScreenController *screen, CopyWait wait, std::function<void()> then) {
    const auto later = [then] { QTimer::singleShot(0, then); };
    switch (wait) {
    case CopyWait::none:
    case CopyWait::handing:
        return;
    case CopyWait::sheet:
        // Or once it went without an answer: what waits for it is not left waiting.
        for (QDialog *sheet : screen->findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
            if (sheet->isVisible()) {
                connect(sheet, &QDialog::finished, this, later, Qt::SingleShotConnection);
                connect(sheet, &QObject::destroyed, this, later, Qt::SingleShotConnection);
            }
        return;
    case CopyWait::lookUps:
        onceEnded(screen, lookUpsEnded, then);
        return;
    case CopyWait::opening:
        onceEnded(
            screen,
            [](const ScreenController &opened) {
                return !isOpening(opened) && !InputGate::waitsFor(opened, InputGate::Why::opening);
            },
            then);
        return;
    case CopyWait::errands:
        connect(screen, &ScreenController::errandsEnded, this, later, Qt::SingleShotConnection);
        return;
    case CopyWait::job:
        connect(screen, &ScreenController::jobEnded, this, later, Qt::SingleShotConnection);
        return;
    }
}

bool AppController::renewTop(Tab *target) {
    if (!target || target != tab.data() || isLocked || !frame)
        return false;
    if (target->trail.isEmpty()) {
        if (target->shell)
            target->shell->renewStartPage();
        return false;
    }
    Tab::Entry &entry = target->trail.last();
    ScreenController *old = entry.screen;
    if (!old || entry.builtIn == t.language())
        return false;
    const CopyWait wait = copyWaitOf(old);
    if (wait == CopyWait::handing) {
        // The screen that asked stays aside until it hands the question over.
        ScreenController *fresh = old->freshCopy();
        if (fresh != old) {
            old->replacedBy = fresh;
            fresh->showFailureOf(*old);
            fresh->takeSpotsOf(*old);
            dropOnceAnswered(old);
        }
        entry.screen = fresh;
        forgetScreenFocus(*target, entry);
        entry.builtIn = t.language();
        return true;
    }
    if (wait != CopyWait::none) {
        QPointer<AppController> self(this);
        QPointer<Tab> waiting(target);
        afterWait(old, wait, [self, waiting] {
            if (!self || !waiting)
                return;
            // The keys go on where they were on the screen (the keys typed on for a code's item went on
            // meanwhile), on the copy made in its place.
            const bool isShown = waiting == self->tab.data();
            if (isShown)
                self->rememberFocus(waiting);
            if (self->renewTop(waiting))
                self->showTop(waiting);
            if (isShown)
                self->focusBackOn(waiting);
        });
        return false;
    }
    ScreenController *fresh = old->freshCopy();
    if (fresh != old) {
        old->replacedBy = fresh;    // a preview opened from it follows it
        fresh->showFailureOf(*old); // a refused save says so on the copy too
        fresh->takeSpotsOf(*old);   // the record selected and the sideways place
        // What was given a screen still opening goes on to the copy, which opens as it would have: the keys
        // and clicks, and the commands in their turn, run for the copy.
        InputGate::handOver(old, fresh);
        if (switchKeepsOn == old)
            switchKeeps.end();
        old->deleteLater();
    }
    entry.screen = fresh;
    forgetScreenFocus(*target, entry);
    entry.builtIn = t.language();
    return true;
}

void AppController::attach(ScreenController *screen) {
    if (!screen)
        return;
    screen->app = this;
    QPointer<AppController> self(this);
    QPointer<ScreenController> shown(screen);
    screen->onChange = [self, shown] {
        if (!self || !shown)
            return;
        for (Tab *each : std::as_const(self->tabs))
            if (!each->trail.isEmpty() && each->trail.last().screen == shown) {
                self->refreshTab(each);
                return;
            }
    };
}

void AppController::showError(const std::exception_ptr &error, Tab *from) {
    Tab *onto = target(from);
    if (!onto)
        return;
    if (onto->trail.isEmpty()) {
        onto->kindToCome.reset();
        onto->isWaiting = false;
        if (tabs.size() > 1) {
            removeTab(onto);
            return;
        }
    }
    if (ScreenController *screen = onto->trail.isEmpty() ? nullptr : onto->trail.last().screen.data())
        screen->show(error);
    QApplication::beep();
}

// ---- the tab memory ----

void AppController::scheduleSave() {
    if (!memory)
        return;
    saveTimer.start(); // restarted by every change: one save in the next pass
}

void AppController::saveTabs() {
    if (!isMemoryHeld)
        writeTabs(tab);
}

void AppController::writeTabs(const Tab *selected) {
    if (!memory || !books || !tab || isRestoring)
        return;
    memory->save(TabMemory::collect(tabs, selected ? selected : tab.data()), *books);
    if (main)
        defaults->setValue(u"frames/main"_s, main->saveGeometry());
    ++saveCount;
}

void AppController::restoreTabs() {
    if (!books || !memory)
        return;
    const std::optional<TabMemory::Saved> saved = memory->load(*books);
    if (!saved || saved->tabs.isEmpty())
        return;
    const TabMemory::Saved reopen = TabMemory::toReopen(*saved);
    isRestoring = true;
    QList<QPointer<Tab>> opened;
    for (const Place &place : reopen.tabs) {
        Tab *into = (tab && tab->trail.isEmpty() && !tab->isWaiting) ? tab.data() : newTab();
        if (!into)
            break;
        into->isOwn = true;
        openPlace(place, into);
        opened.append(into);
    }
    isRestoring = false;
    if (opened.isEmpty())
        return;
    const qsizetype at = reopen.selected >= 0 && reopen.selected < opened.size() ? reopen.selected : 0;
    if (opened[at])
        select(opened[at]);
}

namespace {

// A counter's sale kept before the counter had a type of its own comes back as the counter too.
QString placeType(const Place &place, std::optional<ScreenKind> kind) {
    if (kind == ScreenKind::quickSale && place.type == u"salesInvoice")
        return u"quickSale"_s;
    return *place.type;
}

} // namespace

void AppController::openPlace(const Place &place, Tab *into) {
    const std::optional<ScreenKind> kind = place.kind ? screenKind(*place.kind) : std::nullopt;
    if (place.type && place.id) {
        into->kindToCome = kind;
        into->isWaiting = true;
        if (*place.type == u"statement")
            reopenStatement(place, into);
        else
            openDocument(placeType(place, kind), *place.id, into); // the record lands on this tab
        return;
    }
    if (!kind || !books || !ui::isAllowed(*kind, *books))
        return;
    const auto maker = screenMakers().find(*kind);
    if (maker == screenMakers().end()) {
        const auto reading = readingMakers().find(*kind);
        if (reading == readingMakers().end())
            return; // still to come: the tab stays on its start page
        into->kindToCome = kind;
        into->isWaiting = true;
        readScreenJob(QPointer<Tab>(into), *reading, books, *kind, false);
        return;
    }
    // Pushed without follow-ups: reopening runs nothing that acts (no dialog, no backup).
    push((*maker)(books, *kind), kind, into);
}

void AppController::reopenStatement(const Place &place, Tab *into) {
    QList<Components::Schemas::AccountInfo> accounts;
    if (books)
        accounts = books->accounts();
    const auto account = std::find_if(accounts.begin(), accounts.end(),
                                      [&](const auto &each) { return each.id == *place.id; });
    if (!books || !ui::isAllowed(ScreenKind::statement, *books) || account == accounts.end() ||
        !statementMaker()) {
        dropWaiting(into);
        return;
    }
    kit::ReportFilter filter = books->reportFilter();
    const std::optional<kit::Day> from = place.from ? kit::Day::fromIso(*place.from) : std::nullopt;
    const std::optional<kit::Day> to = place.to ? kit::Day::fromIso(*place.to) : std::nullopt;
    if (from && to) {
        filter.from = *from;
        filter.to = *to;
    }
    openStatement(statementMaker()(books, *account, filter), into);
}

void AppController::openStatement(ScreenController *statement, Tab *into) {
    const QPointer<ScreenController> shown(statement);
    push(statement, std::nullopt, into);
    // Read its bar and load, then the table takes the keys.
    if (auto *report = qobject_cast<ReportController *>(shown.data()))
        report->refreshAndFocus();
}

void AppController::reopenTab() {
    if (!books || !main || isLocked || closed.isEmpty())
        return;
    const Place place = closed.takeLast();
    Tab *into = (tab && tab->trail.isEmpty() && !tab->isWaiting) ? tab.data() : newTab();
    if (!into)
        return;
    into->isOwn = true;
    openPlace(place, into);
    select(into);
}

} // namespace ui
