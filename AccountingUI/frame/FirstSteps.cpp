/*
 * Shows a checklist for setting up a company's books and ticks the steps that the books' own data
 * shows as done. The controller asks the books in probe, run through runBusy, and hands the set of
 * finished steps to FirstStepsView, which draws the marks and reports clicks through a callback to
 * open. From there a click adds the chart, exports the opening sheet or pushes the step's screen.
 * Step values also serve as positions in the lists of names, marks and buttons, so the enum,
 * allSteps and rawValue must keep one order.
 */
#include "AccountingUI/frame/FirstSteps.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/Keys.h"
#include "AccountingUI/framework/Layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;
using Step = FirstStepsController::Step;

namespace {

// Ends at once: what the refresh command runs when its controller is already gone.
QCoro::Task<void> idle() {
    co_return;
}

// The books stay alive while the chart is added, whatever happens to the screen.
QCoro::Task<void> addChart(std::shared_ptr<kit::CompanyBooks> books) {
    co_await books->addReadyChart();
}

// One dot in any code is the sign of a chart in place: "1.2" counts, "12" does not. Both the tick
// in probe and the choice in open rest on this test, so they agree.
bool hasDottedCode(const QList<S::AccountInfo> &accounts) {
    return std::any_of(accounts.begin(), accounts.end(),
                       [](const S::AccountInfo &account) { return account.code.contains(u'.'); });
}

// A green disc with a tick for a done step, a quiet ring for an open one.
class StepMark : public QWidget {
public:
    StepMark() { setFixedSize(18, 18); }
    // A plain field: whoever sets it must also call update() to have the mark redrawn.
    bool isDone = false;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset keeps the ring inside the widget: its 1.5 wide pen reaches 0.75 beyond the
        // line, from 0.75 to 17.25 of the 18.
        const QRectF disc = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (!isDone) {
            painter.setPen(QPen(palette().color(QPalette::PlaceholderText), 1.5));
            painter.drawEllipse(disc);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x16, 0xA3, 0x4A));
        painter.drawEllipse(disc);
        QPen tick(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        // Fixed coordinates within the 18 by 18 square, to be changed together with the size set
        // in the constructor.
        const QPointF points[] = {{5.0, 9.5}, {8.0, 12.5}, {13.0, 6.5}};
        painter.drawPolyline(points, 3);
    }
};

} // namespace

const QList<Step> &FirstStepsController::allSteps() {
    // The view appends marks and buttons in this order, while markOf and goButton look them up by
    // the enum's value. A step moved here alone would answer for another step's row.
    static const QList<Step> steps = {Step::card,           Step::chart,          Step::links,
                                      Step::stores,         Step::parties,        Step::items,
                                      Step::openingSheet,   Step::openingJournal, Step::openingStock,
                                      Step::openingCheques, Step::users};
    return steps;
}

// The name is part of the text keys ("firstSteps.card") and of the button's object name
// ("go.card"), so renaming one breaks both. A value past the list gives an empty string.
QString FirstStepsController::rawValue(Step step) {
    static const QStringList names = {u"card"_s,           u"chart"_s,          u"links"_s,
                                      u"stores"_s,         u"parties"_s,        u"items"_s,
                                      u"openingSheet"_s,   u"openingJournal"_s, u"openingStock"_s,
                                      u"openingCheques"_s, u"users"_s};
    return names.value(static_cast<int>(step));
}

FirstStepsController::FirstStepsController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)) {
    // The callback holds a guarded pointer, so a click that comes when the controller is gone does
    // nothing.
    QPointer<FirstStepsController> self(this);
    host = new FirstStepsView([self](Step step) {
        if (self)
            self->open(step);
    });
    host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layOutWithMessage(this, {host}, message);
}

QString FirstStepsController::screenTitle() const {
    return t(u"screen.firstSteps");
}

CommandList FirstStepsController::commands() {
    QPointer<FirstStepsController> self(this);
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reload() : idle(); };
    const Command close = closeCommand(this);
    return {refresh, close};
}

// The copy shares the books and the screen maker, but its marks start open until showing it runs a
// probe of its own.
ScreenController *FirstStepsController::freshCopy() {
    auto *copy = new FirstStepsController(books);
    copy->makeScreen = makeScreen;
    return copy;
}

std::optional<kit::Day> FirstStepsController::openingDay() const {
    return books ? openingDayOf(*books) : std::nullopt;
}

std::optional<kit::Day> FirstStepsController::openingDayOf(const kit::CompanyBooks &books) {
    if (!books.year())
        return std::nullopt;
    return kit::Day::fromIso(books.year()->startDate);
}

// The task from reload is dropped on purpose: a QCoro task starts when called and runs on without
// being awaited.
void FirstStepsController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    // Each time the tab puts the checklist back, not when the window is merely restored.
    if (!event->spontaneous())
        reload();
}

QCoro::Task<void> FirstStepsController::reload() {
    std::function<QCoro::Task<void>()> job = [this] { return probe(); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> FirstStepsController::probe() {
    // The screen may be closed during any co_await. Up to the next check of `self`, only `open`,
    // which keeps the books alive, and the locals may be used.
    QPointer<FirstStepsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QSet<Step> found;
    // A read that fails leaves its steps open; the others are still asked and marked, and the first
    // failure is shown once at the end.
    std::exception_ptr failure;
    // To be called only inside a catch block, where std::current_exception has something to
    // return.
    const auto failed = [&failure] {
        if (!failure)
            failure = std::current_exception();
    };

    try {
        const S::CompanyCard card = co_await open->card();
        // Either a tax number or an Arabic letterhead is enough.
        if (card.taxNumber || !card.letterheadAr.isEmpty())
            found.insert(Step::card);
    } catch (...) {
        failed();
    }
    try {
        // Refreshed first, because accounts() is then read without waiting. If the refresh fails,
        // both chart and parties stay open.
        co_await open->refresh();
        const QList<S::AccountInfo> accounts = open->accounts();
        if (hasDottedCode(accounts))
            found.insert(Step::chart);
        // A heading of customer or supplier type does not count; an account below it must exist.
        if (std::any_of(accounts.begin(), accounts.end(), [](const S::AccountInfo &account) {
                return !account.isGroup && (account._type == S::AccountType::customer ||
                                            account._type == S::AccountType::supplier);
            }))
            found.insert(Step::parties);
    } catch (...) {
        failed();
    }
    try {
        const QMap<S::DefaultAccountKey, QString> links = co_await open->accountLinks();
        // Both links are needed; one alone leaves the step open.
        if (links.contains(S::DefaultAccountKey::salesLocal) &&
            links.contains(S::DefaultAccountKey::branchCash))
            found.insert(Step::links);
    } catch (...) {
        // This step stays open quietly, as do the stores, items, counts and cheques.
    }
    try {
        const QList<S::StoreInfo> stores = co_await open->stores();
        if (!stores.isEmpty())
            found.insert(Step::stores);
    } catch (...) {
    }
    try {
        const S::ItemPage items = co_await open->items({}, 1, 1);
        if (items.totalCount > 0)
            found.insert(Step::items);
    } catch (...) {
    }
    // The reads above needed only the books, but hasOpeningJournal is a member and needs a living
    // controller.
    if (!self)
        co_return;
    try {
        // One opening journal ticks two steps: the sheet is only exported from here, and no read
        // of its own tells whether that was done.
        if (co_await self->hasOpeningJournal()) {
            found.insert(Step::openingSheet);
            found.insert(Step::openingJournal);
        }
    } catch (...) {
        failed();
    }
    try {
        const S::StockVoucherPage counts = co_await open->stockVouchers(S::StockVoucherKind::count, {}, 1);
        if (counts.totalCount > 0)
            found.insert(Step::openingStock);
    } catch (...) {
    }
    try {
        // One cheque of any kind is enough.
        const S::ChequePage cheques = co_await open->chequePage(kit::ChequeSearch(), 1, 1);
        if (!cheques.items.isEmpty())
            found.insert(Step::openingCheques);
    } catch (...) {
    }
    // Only an administrator of the workspace sees its users; a second user marks the step done.
    if (open->workspace().isAdmin) {
        try {
            const QList<S::UserInfo> users = co_await open->users();
            if (users.size() >= 2)
                found.insert(Step::users);
        } catch (...) {
            failed();
        }
    }
    if (!self)
        co_return;
    // The marks are set before the failure is rethrown, so one failed read does not hide what the
    // others found.
    finished = found;
    host->setDone(found);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> FirstStepsController::hasOpeningJournal() const {
    const std::optional<kit::Day> day = openingDay();
    // With no open year or no right to view journals the answer is a plain no, not an error, so
    // such a user sees the step open without a message.
    if (!day || !books->can(u"journals.view"_s))
        co_return false;
    // This copy is made before the wait and nothing of `this` is used after it, so the controller
    // may go while the journals are fetched.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    kit::JournalSearch search;
    search.date = *day;
    const S::JournalPage page = co_await open->journals(search, 1);
    // A voided opening entry does not count; one with any other status does.
    for (const S::JournalSummary &entry : page.items)
        if (entry.kind == S::EntryKind::opening && entry.status != S::JournalStatus::voided)
            co_return true;
    co_return false;
}

QCoro::Task<void> FirstStepsController::addReadyChart() {
    if (isBusy)
        co_return;
    QPointer<FirstStepsController> self(this);
    // The lambda only calls addChart, which takes the pointer by value into its own coroutine
    // frame. Were the lambda itself the coroutine, its capture would be lost with the closure
    // while the task still waited.
    std::function<QCoro::Task<void>()> job = [open = books] { return addChart(open); };
    const bool added = co_await runBusy(std::move(job));
    // The reload is what ticks the chart step; it is left out when the job did not succeed or the
    // screen has gone meanwhile.
    if (added && self)
        co_await self->reload();
}

void FirstStepsController::open(Step step) {
    switch (step) {
    case Step::chart:
        // The same button does two things: with a chart in place it opens the step's screen,
        // without one it adds the ready chart, for a user who may manage accounts.
        if (hasDottedCode(books->accounts()))
            pushScreenOf(step);
        else if (books->can(u"accounts.manage"_s))
            addReadyChart();
        return;
    case Step::openingSheet:
        exportFile(FileType::spreadsheet, true, std::nullopt,
                   [open = books] { return open->openingSheet(); });
        return;
    case Step::openingJournal:
        // The opening journal needs the first day of the year, so without one an error is shown
        // and no screen is pushed. The error is wrapped unthrown, as show takes an exception
        // pointer.
        if (!openingDay()) {
            show(std::make_exception_ptr(kit::ServerError(u"client.dateInvalid"_s)));
            return;
        }
        pushScreenOf(step);
        return;
    default:
        pushScreenOf(step);
    }
}

// One value shared by all controllers, returned by reference so that it can be set. It starts
// empty.
FirstStepsController::StepScreens &FirstStepsController::stepScreens() {
    static StepScreens installed;
    return installed;
}

void FirstStepsController::pushScreenOf(Step step) {
    // Checked before the screen is made, so that none is created with nowhere to push it.
    if (!app)
        return;
    // This controller's own maker wins over the shared one; with neither, or when the maker
    // returns null, the click does nothing.
    ScreenController *screen = makeScreen      ? makeScreen(step)
                               : stepScreens() ? stepScreens()(books, step)
                                               : nullptr;
    if (screen)
        app->push(screen);
}

FirstStepsView::FirstStepsView(std::function<void(Step)> openStep, QWidget *parent)
    : QWidget(parent), open(std::move(openStep)) {
    auto &t = kit::Texts::shared();
    auto *scroll = new QScrollArea;
    // The page follows the width of the viewport, so with no horizontal bar the long texts wrap
    // and are not cut off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(scroll);

    auto *page = new QWidget;
    auto *centred = new QHBoxLayout(page);
    centred->setContentsMargins(0, 0, 0, 0);
    // Centred by stretches, not by alignment: an aligned widget loses the height its wrapped texts need.
    auto *column = new QWidget;
    column->setMaximumWidth(760);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Stretches of 1, 100 and 1 give the column nearly all the width until it reaches its maximum,
    // and the sides share the rest: in 1000 points the column takes 760 and each side 120.
    centred->addStretch(1);
    centred->addWidget(column, 100);
    centred->addStretch(1);
    scroll->setWidget(page);

    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(0);
    auto *intro = new QLabel(t(u"firstSteps.intro"));
    intro->setWordWrap(true);
    intro->setForegroundRole(QPalette::PlaceholderText);
    intro->setContentsMargins(0, 0, 0, 14);
    rows->addWidget(intro);

    const QList<Step> &steps = FirstStepsController::allSteps();
    for (int i = 0; i < steps.size(); ++i) {
        const Step step = steps[i];
        const QString key = u"firstSteps."_s + FirstStepsController::rawValue(step);
        if (i > 0) {
            auto *rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            rule->setForegroundRole(QPalette::Mid);
            rows->addWidget(rule);
        }
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 9, 0, 9);
        line->setSpacing(12);
        auto *mark = new StepMark;
        // The mark is only painted, so its state reaches a screen reader through this name;
        // setDone keeps it up to date.
        mark->setAccessibleName(t(u"firstSteps.open"));
        line->addWidget(mark, 0, Qt::AlignTop);
        marks.append(mark);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Steps are numbered from 1 on screen: position 0 shows as "1".
        auto *title = new QLabel(QString::number(i + 1) + u"  "_s + t(key));
        title->setTextFormat(Qt::PlainText);
        QFont strong = title->font();
        strong.setWeight(QFont::DemiBold);
        title->setFont(strong);
        texts->addWidget(title);
        auto *explained = new QLabel(t(key + u".text"_s));
        explained->setTextFormat(Qt::PlainText);
        explained->setWordWrap(true);
        explained->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(explained);
        line->addLayout(texts, 1);

        auto *go = new QPushButton(t(u"firstSteps.go"));
        go->setObjectName(u"go."_s + FirstStepsController::rawValue(step));
        // Keeps the Return key in a dialog from pressing one of these buttons.
        go->setAutoDefault(false);
        connect(go, &QPushButton::clicked, this, [this, step] {
            if (open)
                open(step);
        });
        line->addWidget(go, 0, Qt::AlignTop);
        buttons.append(go);
        rows->addWidget(row);
    }
    // Takes the spare height, so the rows stay together at the top of a tall window.
    rows->addStretch(1);
    applyLayoutDirection(this);
}

void FirstStepsView::setDone(const QSet<Step> &done) {
    auto &t = kit::Texts::shared();
    const QList<Step> &steps = FirstStepsController::allSteps();
    for (int i = 0; i < steps.size(); ++i) {
        // The cast holds because the constructor puts nothing but StepMark widgets into `marks`.
        auto *mark = static_cast<StepMark *>(marks[i]);
        mark->isDone = done.contains(steps[i]);
        mark->setAccessibleName(t(mark->isDone ? u"firstSteps.done" : u"firstSteps.open"));
        mark->update();
    }
}

QString FirstStepsView::markOf(Step step) const {
    // A position outside the list gives null, which reads as "open"; goButton returns null in that
    // case.
    const auto *mark = static_cast<const StepMark *>(marks.value(static_cast<int>(step)));
    return mark && mark->isDone ? u"done"_s : u"open"_s;
}

QWidget *FirstStepsView::goButton(Step step) const {
    return buttons.value(static_cast<int>(step));
}

} // namespace ui
