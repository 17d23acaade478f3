#include "ui/QuickHands.h"

#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/Counter.h"
#include "ui/QuickDating.h"
#include "ui/QuickGestures.h"
#include "ui/QuickKinds.h"
#include "ui/QuickScreens.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <ranges>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using held_shell::LockedShell;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace quick_hands {

namespace {

struct Shown {
    QStringList requests;
    QStringList screen;
    bool operator==(const Shown &) const = default;
};

struct Ended {
    QStringList requests;
    QStringList screen;
    bool idle = true;
    // Quick hands: a refusal of what was given meanwhile came into view.
    bool refused = false;
    // Quick hands: the steps the refusals in view named, each given after a read that failed and before its
    // refusal was in view, in their order.
    std::vector<size_t> waived;
    // Quick hands: where refusals no failed read names came into view (a kept Return's code refused in its
    // field, with what was kept after it), and the steps whose move-on key (Tab, Return, a linefeed) was
    // kept.
    std::vector<size_t> unnamed;
    std::vector<size_t> keptMoveOns;
    // Quick hands: whether each step was given while the screen in view kept what it was given.
    std::vector<bool> kept;
    // Slow hands: how the run stood after each step that left a question standing, and those steps.
    std::vector<Shown> underQuestions;
    std::vector<size_t> questionSteps;
    // Quick hands: for each read that failed, the first step its refusal may name.
    std::vector<size_t> failedFrom;
    // Quick hands: each step in the middle of which a refusal came into view, and its presses given before
    // it (Presses, QuickDating.h).
    std::vector<std::pair<size_t, size_t>> refusedWithin;
    // Quick hands: a question stands at the end with input kept for the screen behind it; and how many steps
    // were given when it came into view.
    bool keptBehindAQuestion = false;
    size_t askedAt = 0;
    // Quick hands: a question asked only sometimes stands at the end, input kept behind it or none.
    bool questionStands = false;
    // Quick hands: a question that came into view with input kept behind it, and went: how many steps were
    // given when it showed, and the step that answered it, after which what waited behind it was given.
    std::optional<std::pair<size_t, size_t>> answeredOverKept;
    // Quick hands: of each step, the clicks that met a question its kept input's giving asked
    // (Dating::metTheQuestion).
    std::map<size_t, size_t> metTheQuestion;
    // Quick hands: the steps that asked the final payment and met none, a question standing in its place.
    std::vector<size_t> finalsUnmet;
};

// The steps the refusals named, each place in the run told by how many steps were given before it (a step
// that waited before it was given for what it needs counts as not given while it waited). A read that
// failed may name the steps from `from` on (those whose input the screen had not taken when the client
// started it: QuickDating.h), and comes back once a let-go after it lets it go (at `landed`); a refusal that
// came into view at `shown` is that of the failure let go last before it (one of the first `letGoBy` let go,
// though a later one may have landed at the same place: asked by a key given after that refusal, within the
// same step), and names the steps it may name given until then. A failure whose refusal never showed (nothing
// was given meanwhile) names none. A refusal said again while one stands in view (a code refused once more,
// in the same words beside the same field) comes into view unseen: the gate's refusals said so (`saidAgain`:
// where in the run each landed, as the gate dropped what it kept, and the failures let go by then) go each to
// the failure not named otherwise let go last before it, which names the steps given until it landed: the
// gate refuses as the wait that failed ends, and an earlier failure with nothing given kept behind it refused
// nothing. A failure let go after the refusal was said is not its own, though both are dated alike (said
// within a step, which counts as given from its first press, and let go once the step was given). Of failures
// whose answers were held together (`held`: the let-go that found them at the server), the screen took the
// steps up to where the last asked of them may name while all were on their way: none of them refused those.
struct Failed {
    size_t from;
    size_t landed;
    size_t held = 0;
};

struct Said {
    size_t at;
    size_t letGoBy;
};

std::vector<size_t> waivedSteps(const std::vector<Failed> &failed, const std::vector<size_t> &shown,
                                const std::vector<size_t> &letGoBy, const std::vector<Said> &saidAgain,
                                const std::vector<bool> &actsAtOnce, std::vector<size_t> &unnamed) {
    const size_t count = actsAtOnce.size();
    std::vector<size_t> waived;
    std::vector<bool> used(failed.size(), false);
    const auto waive = [&](size_t from, size_t at) {
        for (size_t step = from; step < at && step < count; ++step)
            if (!actsAtOnce[step] && std::ranges::find(waived, step) == waived.end())
                waived.push_back(step);
    };
    for (size_t refusal = 0; refusal < shown.size(); ++refusal) {
        const size_t at = shown[refusal];
        std::optional<size_t> last;
        for (size_t i = 0; i < failed.size() && i < letGoBy[refusal]; ++i)
            if (!used[i] && failed[i].from <= at && failed[i].landed <= at &&
                (!last || failed[i].landed > *last))
                last = failed[i].landed;
        if (!last) {
            unnamed.push_back(at);
            continue;
        }
        std::map<size_t, size_t> heldTogether; // of each let-go, the latest of the failures it found
        for (size_t i = 0; i < failed.size() && i < letGoBy[refusal]; ++i)
            if (!used[i] && failed[i].landed == *last) {
                used[i] = true;
                size_t &latest = heldTogether[failed[i].held];
                latest = std::max(latest, failed[i].from);
            }
        waive(std::ranges::min(heldTogether | std::views::values), at);
        // A failure let go before that one, its refusal neither in view nor said since it landed, refused
        // nothing (nothing was kept as it landed): a refusal that comes later (the Return after it looking
        // the code up again, on the idle screen; the same refusal carried to a switch's copy) is not its own.
        for (size_t i = 0; i < failed.size() && i < letGoBy[refusal]; ++i)
            if (!used[i] && failed[i].landed < *last &&
                std::ranges::none_of(saidAgain, [&](const Said &said) {
                    return said.at >= failed[i].landed && said.at <= at;
                }))
                used[i] = true;
    }
    for (const auto &[again, letGo] : saidAgain) {
        std::optional<size_t> last;
        for (size_t i = 0; i < failed.size() && i < letGo; ++i)
            if (!used[i] && failed[i].landed <= again && (!last || failed[i].landed > failed[*last].landed))
                last = i;
        if (!last)
            continue;
        used[*last] = true;
        waive(failed[*last].from, again);
    }
    std::ranges::sort(waived);
    return waived;
}

// Which steps act at once, never kept for the screen: a refusal refuses none of them.
std::vector<bool> actsAtOnce(const Script &script) {
    std::vector<bool> atOnce;
    for (const Step &step : script.steps)
        atOnce.push_back(step.gesture == Gesture::language || step.gesture == Gesture::lock ||
                         step.gesture == Gesture::lockKeys || step.gesture == Gesture::tabAway);
    return atOnce;
}

// Whether the step ends with a key that moves on from its field: Tab, Return, a linefeed (F5's list by
// Return).
bool movesOn(const Step &step) {
    switch (step.gesture) {
    case Gesture::tab:
    case Gesture::enter:
    case Gesture::linefeed:
    case Gesture::customer:
        return true;
    case Gesture::list:
        return step.arg % 2 == 1;
    default:
        return false;
    }
}

// The script without the steps named.
Script without(Script script, const std::vector<size_t> &steps) {
    for (auto at = steps.rbegin(); at != steps.rend(); ++at)
        script.steps.erase(script.steps.begin() + qsizetype(*at));
    return script;
}

// Quick hands: what the step asked for reaches the server before the next one comes, so that a read is dated
// by what the screen had taken when it was started (QuickDating.h: the next step would move that on) and is
// among the answers a let-go after its step lets go. The answers stay held. A code's look-up the step started
// (a click leaving its cell) may take longer than the reads that follow one another to reach it: while the
// screen waits for one and no answer is held or on its way, its read is still coming.
void untilAsked(LockedShell &shell, testing_support::AllHeld &held) {
    const auto lookUpComing = [&] {
        ui::ScreenController *top = topScreen(shell);
        return top && ui::InputGate::waitsFor(*top, ui::InputGate::Why::lookUp) && held.waiting() == 0 &&
               shell.company.data.server.answering() == 0;
    };
    const size_t before = shell.company.data.server.requestCount();
    spinUntil([&] { return shell.company.data.server.requestCount() != before || !lookUpComing(); }, 200);
    for (int rounds = 0; rounds < 10; ++rounds) {
        const size_t asked = shell.company.data.server.requestCount();
        spinUntil([&] { return shell.company.data.server.requestCount() != asked; }, 4);
        if (shell.company.data.server.requestCount() == asked)
            return;
    }
}

// `eaten`: of each step named, how many of its first presses slow hands give to nowhere.
Ended runOnce(const Script &script, bool quick, const std::map<size_t, size_t> &eaten = {}) {
    const Kind *kind = kindNamed(script.kind);
    ui::useLanguage(script.arabic ? kit::Language::ar : kit::Language::en);
    Ended ended;
    {
        LockedShell shell(companyOf(*kind));
        // The auth's own requests (the unlock's check) are not the screen's reads: they go at once.
        testing_support::AllHeld held(shell.company.data.server, [](const RecordedRequest &request) {
            return request.path.rfind(ReportBooks::base, 0) == 0;
        });
        Hands hands(shell, held, quick);
        // The reads the script names fail once the screen has opened; quick hands date each by the steps
        // whose input the screen had taken when it was started.
        std::atomic<bool> opened = false;
        size_t stepNow = 0; // the step being given, the steps' count after the last
        const std::unique_ptr<Dating> dating =
            quick ? std::make_unique<Dating>([&] { return stepNow; }, [&] { return hands.before; }) : nullptr;
        if (dating)
            hands.moved = [&] { dating->follow(); };
        shell.company.answer([&](const RecordedRequest &request) {
            std::optional<ScriptedReply> answer =
                answerOf(request, *kind, opened ? script.failing : QStringList());
            if (opened && dating && failsRead(request, *kind, script.failing) && !failsQuietly(request))
                dating->arrived();
            if (answer && hands.hangs && request.method != "GET")
                answer->held = [&hands] { hands.hung.pass(); };
            return answer;
        });
        shell.app->newOwnTab();
        ui::ScreenController *screen = kind->open(shell);
        if (!screen || !untilIdle(hands)) {
            ADD_FAILURE() << "the screen did not open";
            shell.company.answer(nullptr);
            return ended;
        }
        const QMetaObject *own = screen->metaObject();
        shell.company.data.server.clear();
        opened = true;
        Presses presses([&] { return stepNow; });
        presses.eaten = eaten;
        bool giving = false; // a step is being given
        // How many steps were given wholly by now; one being given counts from its first press on (what
        // lands before it came before it).
        const auto given = [&] {
            return hands.before || (giving && presses.given() == 0) ? stepNow : stepNow + 1;
        };
        // A refusal may stand for a moment only: looked for on every turn of the quick run, and when it came
        // into view kept.
        std::vector<size_t> shown;
        // Of each refusal shown, the failures let go by then; once the answers are no longer held, any.
        std::vector<size_t> letGoBy;
        bool released = false;
        std::vector<Said> saidAgain;
        // Quick hands: when the failures asked so far were let go.
        std::vector<Failed> failed;
        bool inView = false;
        bool asking = false;
        // The question that came into view with input kept behind it, and when; another may take its place
        // between two looks (what waited behind it asking again).
        QPointer<QDialog> overKept;
        size_t overKeptAt = 0;
        // The tab the script runs on: while another is in view or the program is locked, what its screen says
        // is out of sight, not gone, and a refusal that stood before stands after, come into view no more. So
        // too while another screen of the tab stands over the one the refusal stood on (F5's list).
        const QPointer<ui::Tab> home = shell.app->tab;
        QPointer<ui::ScreenController> refusedOn;
        const auto away = [&] {
            return shell.app->isLocked || (home && shell.app->tab != home) ||
                   (refusedOn && topScreen(shell) != refusedOn.data());
        };
        const auto look = [&] {
            const bool hidden = away();
            const bool now = hidden ? inView : refusalInView(shell) != nullptr;
            if (!hidden)
                refusedOn = now ? topScreen(shell) : nullptr;
            if (now && !inView) {
                shown.push_back(given());
                letGoBy.push_back(released ? std::numeric_limits<size_t>::max() : failed.size());
            }
            if (now && !inView && giving && !hands.before && presses.given() > 0)
                ended.refusedWithin.emplace_back(stepNow, presses.given());
            inView = now;
            QDialog *sheet = shownSheet();
            const bool asks = sheet != nullptr;
            if (asks && !asking)
                ended.askedAt = given();
            asking = asks;
            if (sheet == overKept.data() && overKept)
                return;
            if (overKeptAt > 0 && !ended.answeredOverKept && given() > overKeptAt)
                ended.answeredOverKept = std::pair(overKeptAt, given() - 1);
            overKept = nullptr;
            overKeptAt = 0;
            // Not the form its command always opens, which takes what was kept (InputGate.h).
            if (ui::ScreenController *top = topScreen(shell);
                sheet && top && !sheet->property("alwaysOpenedByItsCommand").toBool() &&
                ui::InputGate::holdsInput(*top)) {
                overKept = sheet;
                overKeptAt = given();
            }
        };
        // The gate refused what it kept: where no refusal came into view with it, it was said again while
        // the same words stood, and landed here, between the presses of the step being given if so.
        if (dating)
            dating->refused = [&] {
                const size_t seen = shown.size();
                look();
                // Refused out of sight with no refusal standing, it is dated as it comes into view.
                if (shown.size() != seen || (away() && !inView))
                    return;
                saidAgain.push_back({given(), released ? std::numeric_limits<size_t>::max() : failed.size()});
                if (giving && !hands.before && presses.given() > 0)
                    ended.refusedWithin.emplace_back(stepNow, presses.given());
            };
        QTimer looking;
        QObject::connect(&looking, &QTimer::timeout, look);
        if (quick) {
            // Looked for between events too, and between two presses (a refusal said there may go at the
            // next): the gate's dropping of what it kept is read first, as it is before every event, since
            // a refusal whose words were seen before its drop was read would be taken for one said again
            // while they stood (this filter goes before the dating's).
            const auto lookAfterTheGate = [&] {
                if (dating)
                    dating->follow();
                look();
            };
            hands.looking = lookAfterTheGate;
            presses.before = lookAfterTheGate;
        }
        if (quick) {
            held.hold();
            looking.start(2);
        }
        size_t lettings = 0;
        hands.lettingGo = [&] {
            ++lettings;
            if (dating)
                for (const size_t from : dating->arrivedSince())
                    failed.push_back({from, given(), lettings});
        };
        for (size_t at = 0; at < script.steps.size(); ++at) {
            const Step &step = script.steps[at];
            stepNow = at;
            hands.waiting(true);
            if (quick)
                look();
            hands.waiting(false);
            const auto keeping = [&] {
                ui::ScreenController *top = topScreen(shell);
                return top && ui::InputGate::keeps(*top);
            };
            const bool keptBefore = quick && keeping();
            ended.kept.push_back(keptBefore);
            giving = true;
            give(hands, *kind, own, step);
            giving = false;
            if (quick && hands.finalUnmet)
                ended.finalsUnmet.push_back(at);
            if (!quick) {
                if (!untilIdle(hands))
                    ended.idle = false;
                if (shownSheet()) {
                    ended.underQuestions.push_back({requestsOf(shell), screenOf(shell, *kind, own)});
                    ended.questionSteps.push_back(at);
                }
                continue;
            }
            // The Return after F5 and the customer's Tab come after a read their own step started.
            const bool after = step.gesture == Gesture::customer || step.gesture == Gesture::list;
            if (movesOn(step) && (keptBefore || (after && keeping())))
                ended.keptMoveOns.push_back(at);
            QCoreApplication::processEvents(); // the turn a user's next key comes after
            untilAsked(shell, held);
            look();
            if (step.letGo)
                hands.letGo();
        }
        stepNow = script.steps.size();
        hands.waiting(true);
        hands.lettingGo();
        held.release();
        released = true;
        hands.hung.open();
        if (!untilIdle(hands))
            ended.idle = false;
        if (quick)
            look();
        looking.stop();
        if (dating)
            dating->refused = nullptr;
        // What kept input asked for only once the answers were released (a command kept behind them, a code
        // a click kept leaves) failed as they landed, at the end.
        hands.lettingGo();
        ended.refused = !shown.empty();
        ended.waived = waivedSteps(failed, shown, letGoBy, saidAgain, actsAtOnce(script), ended.unnamed);
        for (const Failed &read : failed)
            ended.failedFrom.push_back(read.from);
        if (dating)
            ended.metTheQuestion = dating->metTheQuestion;
        ended.requests = requestsOf(shell);
        ended.screen = screenOf(shell, *kind, own);
        if (ui::ScreenController *top = topScreen(shell); quick && top && shownSheet()) {
            ended.keptBehindAQuestion = ui::InputGate::holdsInput(*top);
            ended.questionStands = !shownSheet()->property("alwaysOpenedByItsCommand").toBool();
        }
        if (quick && shell.app->main)
            saveScreenshot(shell.app->main, u"quick-hands-"_s + script.kind);
        // A question left standing goes with the window; the shell's settings are its own. What waited
        // behind it is given once it is rejected and may ask again: each is rejected in turn, so that no
        // job is left awaiting an answer from a question gone with the window.
        for (int asked = 0; asked < 8; ++asked) {
            QDialog *sheet = shownSheet();
            if (!sheet)
                break;
            sheet->reject();
            settleEvents();
        }
        settleEvents();
        // The server's threads may still be answering what the rejected questions let go, through the
        // answer above, which reads this run's own (its dating, the hands): each has answered before they go.
        shell.company.answer(nullptr);
        spinUntil([&] { return shell.company.data.server.answering() == 0; }, 5000);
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

QStringList writesGiven(const Script &script, bool quick) {
    return writesOf(runOnce(script, quick).requests);
}

namespace {

// A language switch quick hands gave before a question asked only sometimes came into view acts at once, as
// the gate's rule says (the language is no input kept for the screen), where slow hands, who met the question
// up, had the switch wait behind it: the script with each such switch given before the step that brought slow
// hands' question (`slow` ran `script`), as quick hands' came before that question. None where no switch was
// so given.
std::optional<Script> switchedBeforeTheQuestion(const Script &script, const Ended &slow, size_t askedAt) {
    const auto up = [&](size_t step) {
        return std::ranges::find(slow.questionSteps, step) != slow.questionSteps.end();
    };
    Script moved = script;
    bool any = false;
    for (size_t at = 1; at < script.steps.size() && at < askedAt; ++at) {
        if (script.steps[at].gesture != Gesture::language || !up(at - 1))
            continue;
        size_t from = at - 1;
        while (from > 0 && up(from - 1))
            --from;
        const Step step = moved.steps[at];
        moved.steps.erase(moved.steps.begin() + qsizetype(at));
        moved.steps.insert(moved.steps.begin() + qsizetype(from), step);
        any = true;
    }
    return any ? std::optional(moved) : std::nullopt;
}

// A key kept for the screen that would have moved on was refused in its field once given (a code no account
// has, a number no cheque has), and with it what was kept after it: a refusal no failed read names, which
// slow hands met before they gave the steps after that key. Quick hands are held to the script given slowly
// without those steps, up to where the refusal came into view. Which of the kept keys it refused the screen
// does not say: each kept move-on given before it is tried, the latest first. True when one is alike.
bool heldToTheKeptRefused(const Script &script, const Ended &quick, const Shown &quickly) {
    const std::vector<bool> atOnce = actsAtOnce(script);
    std::vector<size_t> waived = quick.waived;
    const std::function<bool(size_t)> tried = [&](size_t refusal) {
        if (refusal == quick.unnamed.size()) {
            if (waived == quick.waived)
                return false;
            std::vector<size_t> steps = waived;
            std::ranges::sort(steps);
            const auto [first, last] = std::ranges::unique(steps);
            steps.erase(first, last);
            const Ended slowly = runOnce(without(script, steps), false);
            return slowly.idle && Shown{slowly.requests, slowly.screen} == quickly;
        }
        const size_t at = quick.unnamed[refusal];
        for (auto key = quick.keptMoveOns.rbegin(); key != quick.keptMoveOns.rend(); ++key) {
            if (*key >= at)
                continue;
            const size_t before = waived.size();
            for (size_t step = *key + 1; step < at && step < atOnce.size(); ++step)
                if (!atOnce[step])
                    waived.push_back(step);
            if (tried(refusal + 1))
                return true;
            waived.resize(before);
        }
        return false;
    };
    return !quick.unnamed.empty() && tried(0);
}

// F5's list is one step of two keys, F5 and at once an Escape or a Return on what it opens. Where the read F5
// itself asked failed (the step before the first its refusal may name is F5's list), quick hands' Escape or
// Return came after that read and was refused with what followed, where slow hands met the refusal before
// giving it: the script held to slow hands gives that step's F5 alone. None where no such step is.
std::optional<Script> withTheListsF5Alone(const Script &script, const Ended &quick) {
    Script alone = without(script, quick.waived);
    bool any = false;
    for (const size_t from : quick.failedFrom) {
        if (from == 0 || from > script.steps.size())
            continue;
        const size_t at = from - 1;
        if (script.steps[at].gesture != Gesture::list ||
            std::ranges::find(quick.waived, at) != quick.waived.end())
            continue;
        const auto before =
            size_t(std::ranges::count_if(quick.waived, [at](size_t step) { return step < at; }));
        alone.steps[at - before] = {Gesture::refresh, 0, 0, script.steps[at].letGo};
        any = true;
    }
    return any ? std::optional(alone) : std::nullopt;
}

// A refusal that came into view between two presses of a step (its customer's field clicked and its code not
// yet typed) refused what was kept up to then, the step's first presses among it; the rest of the step met
// the screen as the refusal left it, as slow hands' keys would have met it: the script held to slow hands
// gives that step with those first presses going nowhere, and waives the others the refusal named. None where
// no refusal came within a step it named.
std::optional<std::pair<Script, std::map<size_t, size_t>>> refusedWithinAStep(const Script &script,
                                                                              const Ended &quick) {
    std::vector<size_t> waived = quick.waived;
    std::map<size_t, size_t> within;
    for (const auto &[step, presses] : quick.refusedWithin)
        if (const auto at = std::ranges::find(waived, step); at != waived.end()) {
            waived.erase(at);
            within[step] = presses;
        }
    if (within.empty())
        return std::nullopt;
    std::map<size_t, size_t> eaten;
    for (const auto &[step, presses] : within)
        eaten[step - size_t(std::ranges::count_if(waived, [step](size_t other) { return other < step; }))] =
            presses;
    return std::pair(without(script, waived), eaten);
}

// F5's list is one step of two keys, F5 and at once an Escape or a Return. Where it is the last given before
// quick hands' question showed (`asked` steps given), its F5 may have asked it, and its second key, given
// before the question showed, waited behind it with what followed, where slow hands answered the question
// with it: the script with that step given as its F5 alone and its second key as a step of its own after it,
// and that step's place. None where no list came before the question.
std::optional<std::pair<Script, size_t>> withTheListsKeysApart(const Script &script, size_t asked) {
    size_t at = std::min(asked, script.steps.size());
    while (at > 0 && script.steps[at - 1].gesture != Gesture::list)
        --at;
    if (at == 0)
        return std::nullopt;
    Script apart = script;
    const Step list = script.steps[--at];
    apart.steps[at] = {Gesture::refresh};
    apart.steps.insert(apart.steps.begin() + qsizetype(at + 1),
                       Step{list.arg % 2 ? Gesture::enter : Gesture::escape, 0, 0, list.letGo});
    return std::pair(apart, at);
}

// The script in the order its steps were taken, and where each step of the script it was made from went.
struct Reordered {
    Script script;
    std::vector<size_t> at;
};

// What quick hands gave before a question asked only sometimes showed waits behind it, and goes once the
// question is answered; slow hands gave it to the question, or, once they had answered it, to the screen:
// the script with the steps quick hands gave after the step that asked slow hands' question and before quick
// hands' question showed (`asked` steps given), moved to after the step that answered it (`answered`). Of
// what quick hands kept (from step `keptFrom` on, behind the read the step before started), the first step
// that asked slow hands a question asked quick hands theirs, in its turn; where none did, the last that
// asked slow hands one before quick hands' showed. A switch among them may have acted at once, as it does
// beside a read that may hang (`switchesFirst`): it goes before the step that asked slow hands' question, as
// in `switchedBeforeTheQuestion`. A step among them that asked the final payment and met none, the question
// there in its place (`unmet`), gave its Ctrl+S alone: slow hands give that alone too, not the payment's
// answer quick hands never gave. None where slow hands met no question before then, or where no switch was
// among them when `switchesFirst`.
std::optional<Reordered> keptBehindTheQuestion(const Script &script, const Ended &slow, size_t asked,
                                               size_t answered, size_t keptFrom, bool switchesFirst,
                                               const std::vector<size_t> &unmet) {
    const auto up = [&](size_t step) {
        return std::ranges::find(slow.questionSteps, step) != slow.questionSteps.end();
    };
    if (asked < 2 || answered < asked || answered >= script.steps.size())
        return std::nullopt;
    // The step that asked slow hands' question last before quick hands' showed.
    size_t from = asked - 1;
    while (from > 0 && !up(from))
        --from;
    if (!up(from))
        return std::nullopt;
    while (from > 0 && up(from - 1))
        --from;
    for (size_t step = keptFrom > 0 ? keptFrom - 1 : 0; step < from; ++step)
        if (up(step) && (step == 0 || !up(step - 1))) {
            from = step;
            break;
        }
    // Steps `from` + 1 up to `asked` - 1 waited behind quick hands' question.
    if (from + 1 >= asked)
        return std::nullopt;
    const auto switches = [&](size_t step) {
        return switchesFirst && step > from && step < asked &&
               script.steps[step].gesture == Gesture::language;
    };
    std::vector<size_t> order;
    const auto take = [&](size_t first, size_t last, bool switched) {
        for (size_t step = first; step < last; ++step)
            if (switches(step) == switched)
                order.push_back(step);
    };
    take(0, from, false);
    take(from + 1, asked, true);
    if (switchesFirst && order.size() == from)
        return std::nullopt;
    take(from, from + 1, false);
    take(asked, answered + 1, false);
    take(from + 1, asked, false);
    take(answered + 1, script.steps.size(), false);
    Reordered moved{script, std::vector<size_t>(script.steps.size())};
    moved.script.steps.clear();
    for (const size_t step : order) {
        moved.at[step] = moved.script.steps.size();
        moved.script.steps.push_back(script.steps[step]);
        if (step > from && step < asked && std::ranges::find(unmet, step) != unmet.end())
            moved.script.steps.back().gesture = Gesture::saveKey;
    }
    return moved;
}

// Quick hands' question was answered, and what waited behind it went (`asked` steps given when it showed,
// `answered` the step that answered it): held to slow hands giving what waited after that step. Where a
// refusal came into view after (a code that waited behind it refused), the steps it named are left out as
// everywhere, but for those given to the question, which went to it, before what waited behind it, and which
// a refusal of that never names; a step it came within is given with its presses before it going nowhere.
// F5's list given last before the question showed is tried as two steps too.
// Where a question stands at the end with input kept behind it (what waited behind the first asked again, or
// the first, never answered: `answered` is then the last step), held to slow hands as they stood with that
// question up.
bool answeredAlike(const Script &script, const Ended &slow, const Ended &quick, const Shown &quickly,
                   std::pair<size_t, size_t> over) {
    // The first of the steps quick hands kept up to the question.
    size_t keptFrom = std::min(over.first, quick.kept.size());
    while (keptFrom > 0 && quick.kept[keptFrom - 1])
        --keptFrom;
    // `met`: of each step of `given`, the clicks that met quick hands' question, which slow hands, giving
    // that step after the answer, give to nowhere too.
    // Of each step a refusal came within, its presses given before it, in the script given's order.
    std::map<size_t, size_t> refusedWithin;
    const auto alikeOnce = [&](const Script &given, const Ended &givenSlowly, size_t asked, size_t answered,
                               size_t keptFrom, const std::vector<size_t> &waived,
                               const std::map<size_t, size_t> &met, const std::vector<size_t> &unmet,
                               bool switchesFirst) {
        const std::optional<Reordered> moved =
            keptBehindTheQuestion(given, givenSlowly, asked, answered, keptFrom, switchesFirst, unmet);
        if (!moved)
            return false;
        // A step the refusal came within is given with its first presses going nowhere, as everywhere
        // (`refusedWithinAStep`), where the step left out whole is not alike.
        const auto alikeGiven = [&](bool partly) {
            std::vector<size_t> named;
            std::map<size_t, size_t> within;
            for (const size_t step : waived)
                if (step < asked || step > answered) {
                    if (const auto at = refusedWithin.find(step); partly && at != refusedWithin.end())
                        within[moved->at[step]] = at->second;
                    else
                        named.push_back(moved->at[step]);
                }
            if (partly && within.empty())
                return false;
            std::ranges::sort(named);
            const auto held = [&](size_t at) {
                return at - size_t(std::ranges::count_if(named, [at](size_t other) { return other < at; }));
            };
            std::map<size_t, size_t> eaten;
            for (const auto &[step, presses] : within)
                eaten[held(step)] = presses;
            for (const auto &[step, clicks] : met)
                if (const size_t at = moved->at[step]; step < asked && at > moved->at[answered])
                    eaten[held(at)] += clicks;
            const Ended answeredSlowly = runOnce(without(moved->script, named), false, eaten);
            // What waited behind it may have asked again, and what was kept after that waits behind the next.
            return answeredSlowly.idle &&
                   (Shown{answeredSlowly.requests, answeredSlowly.screen} == quickly ||
                    (quick.keptBehindAQuestion && std::ranges::find(answeredSlowly.underQuestions, quickly) !=
                                                      answeredSlowly.underQuestions.end()));
        };
        return alikeGiven(false) || alikeGiven(true);
    };
    const auto alike = [&](const Script &given, const Ended &givenSlowly, size_t asked, size_t answered,
                           size_t keptFrom, const std::vector<size_t> &waived,
                           const std::map<size_t, size_t> &met, const std::vector<size_t> &unmet) {
        return alikeOnce(given, givenSlowly, asked, answered, keptFrom, waived, met, unmet, false) ||
               alikeOnce(given, givenSlowly, asked, answered, keptFrom, waived, met, unmet, true);
    };
    const auto [asked, answered] = over;
    refusedWithin = std::map<size_t, size_t>(quick.refusedWithin.cbegin(), quick.refusedWithin.cend());
    if (alike(script, slow, asked, answered, keptFrom, quick.waived, quick.metTheQuestion, quick.finalsUnmet))
        return true;
    const auto apart = withTheListsKeysApart(script, asked);
    if (!apart || std::ranges::find(quick.waived, apart->second) != quick.waived.end())
        return false;
    // Each step as it stands in the script with the list's keys apart.
    const auto at = [&](size_t step) { return step < apart->second ? step : step + 1; };
    const auto shifted = [&](const std::vector<size_t> &steps) {
        std::vector<size_t> moved;
        for (const size_t step : steps)
            moved.push_back(at(step));
        return moved;
    };
    const auto shiftedCounts = [&](const auto &counts) {
        std::map<size_t, size_t> moved;
        for (const auto &[step, count] : counts)
            moved[at(step)] = count;
        return moved;
    };
    refusedWithin = shiftedCounts(quick.refusedWithin);
    return alike(apart->first, runOnce(apart->first, false), asked + 1, answered + 1,
                 keptFrom <= apart->second ? keptFrom : keptFrom + 1, shifted(quick.waived),
                 shiftedCounts(quick.metTheQuestion), shifted(quick.finalsUnmet));
}

} // namespace

QString differences(const Script &script) {
    const Ended slow = runOnce(script, false);
    // ACCOUNTING_QUICK_SLOW_TWICE=1 gives the script slowly twice: what differs then is the harness's own.
    const Ended quick = runOnce(script, !qEnvironmentVariableIsSet("ACCOUNTING_QUICK_SLOW_TWICE"));
    // ACCOUNTING_QUICK_SHOW=1 prints what a script ends with, passing or not.
    if (qEnvironmentVariableIsSet("ACCOUNTING_QUICK_SHOW"))
        std::printf("%s\n%s\n", qPrintable(written(script)),
                    qPrintable((slow.requests + slow.screen).join(u'\n')));
    // Where the quick run's refusals named steps, slow hands give the script without them.
    const Script held = without(script, quick.waived);
    const Ended slowly = quick.waived.empty() ? slow : runOnce(held, false);
    const Shown quickly{quick.requests, quick.screen};
    if (slowly.idle && quick.idle) {
        if (Shown{slowly.requests, slowly.screen} == quickly)
            return {};
        if (heldToTheKeptRefused(script, quick, quickly))
            return {};
        if (quick.refused)
            if (const std::optional<Script> alone = withTheListsF5Alone(script, quick)) {
                const Ended given = runOnce(*alone, false);
                if (given.idle && Shown{given.requests, given.screen} == quickly)
                    return {};
            }
        if (const auto within = refusedWithinAStep(script, quick)) {
            const Ended partly = runOnce(within->first, false, within->second);
            if (partly.idle && Shown{partly.requests, partly.screen} == quickly)
                return {};
        }
        // What quick hands gave before a question asked only sometimes showed (a Return after Next, whose
        // question came once the code's item had landed) waits behind the question, as the gate's rule says,
        // where slow hands answer the question with it: quick hands then end as slow hands stood with that
        // question up.
        if (quick.keptBehindAQuestion &&
            std::ranges::find(slowly.underQuestions, quickly) != slowly.underQuestions.end())
            return {};
        // F5's list whose F5 asked it: its Escape or Return waits behind the question still standing.
        if (quick.keptBehindAQuestion && quick.waived.empty())
            if (const auto apart = withTheListsKeysApart(script, quick.askedAt)) {
                const Ended given = runOnce(apart->first, false);
                if (std::ranges::find(given.underQuestions, quickly) != given.underQuestions.end())
                    return {};
            }
        // Once answered, what waited behind it goes: slow hands give it after the answer.
        if (quick.answeredOverKept && answeredAlike(script, slow, quick, quickly, *quick.answeredOverKept))
            return {};
        // Never answered: what waited behind it waits still, after the steps given once it showed.
        if (quick.keptBehindAQuestion && !quick.answeredOverKept && !script.steps.empty() &&
            answeredAlike(script, slow, quick, quickly, {quick.askedAt, script.steps.size() - 1}))
            return {};
        // And a switch given before that question showed came before it, whether or not input waits behind
        // the question.
        if (quick.questionStands && quick.waived.empty())
            if (const std::optional<Script> ahead = switchedBeforeTheQuestion(script, slow, quick.askedAt)) {
                const Ended switched = runOnce(*ahead, false);
                if (switched.idle &&
                    std::ranges::find(switched.underQuestions, quickly) != switched.underQuestions.end())
                    return {};
            }
    }
    QString said = u"ACCOUNTING_QUICK_STEPS=\""_s + written(script) + u"\"\n"_s;
    if (!quick.waived.empty()) {
        QStringList steps;
        for (const size_t at : quick.waived)
            steps.append(QString::number(at + 1));
        said += u"refused in view, steps %1 waived: held to \"%2\"\n"_s.arg(steps.join(u','), written(held));
    } else if (quick.refused) {
        said += u"a refusal came into view, naming no step it could refuse\n"_s;
    }
    for (const auto &[step, presses] : quick.refusedWithin)
        said += u"a refusal came into view within step %1, after %2 of its presses\n"_s.arg(step + 1).arg(
            presses);
    if (!slowly.idle || !quick.idle)
        said +=
            u"never idle:%1%2\n"_s.arg(slowly.idle ? u""_s : u" slow"_s, quick.idle ? u""_s : u" quick"_s);
    if (slowly.requests != quick.requests)
        said += u"what reached the server (- slow hands alone, + quick hands alone):\n"_s +
                sideBySide(slowly.requests, quick.requests);
    if (slowly.screen != quick.screen)
        said += u"the screen at the end:\n"_s + sideBySide(slowly.screen, quick.screen);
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

} // namespace quick_hands
