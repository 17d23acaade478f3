/*
 * Lists the company's backups and lets an administrator make one, save a copy of it to a chosen
 * place, restore it, or change how often the server makes them. Each of these server calls is a
 * small job run through runBusy, and isBusy keeps the commands from overlapping. The plan read by
 * load also decides the place shown in each row and the hint under the list. The message line is
 * shared by hints, errors and results, so each operation clears it first and writes its result
 * last. After a wait, a method looks at its weak pointer before touching the screen again.
 */
#include "AccountingUI/company/BackupsController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FilePanel.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/Rebuild.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Waits without blocking: the event loop keeps running, and the timer lives in the coroutine's
// frame until it fires.
QCoro::Task<void> pause(int milliseconds) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(milliseconds);
    co_await timer;
}

// This and the next three are free coroutines taking their arguments by value, so each frame owns
// what it needs. A lambda that was itself a coroutine would reach its captures through the lambda
// object, which may be gone after the first wait. Jobs return nothing, so a result goes out
// through a shared pointer.
QCoro::Task<void> making(std::shared_ptr<kit::CompanyBooks> books, std::shared_ptr<S::BackupInfo> made) {
    *made = co_await books->makeBackup();
}

QCoro::Task<void> planning(std::shared_ptr<kit::CompanyBooks> books, qint64 days,
                           std::shared_ptr<std::optional<S::BackupPlan>> into) {
    *into = co_await books->setBackupPlan(days);
}

QCoro::Task<void> restoring(std::shared_ptr<kit::CompanyBooks> books, S::BackupInfo backup) {
    co_await books->restore(std::move(backup));
}

QCoro::Task<void> copying(std::shared_ptr<kit::CompanyBooks> books, S::BackupInfo backup, QString path) {
    co_await books->saveBackup(std::move(backup), std::move(path));
}

// The days as typed: an optional sign, then digits only; past the plan's bounds held at them.
std::optional<qint64> typedDays(const QString &text) {
    // None means the text is no number at all: blank, a lone sign, or any character other than a
    // digit after the sign.
    QStringView digits(text);
    bool negative = false;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Held at 1000 on each digit so that no length of text can overflow. "99999" runs 9, 99,
        // 999, 1000, 1000, and since 1000 is beyond the upper bound the clamp below still gives
        // 100.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), 1000);
    }
    // "250" gives 100 and "-7" gives -1; both are accepted as typed days and not reported as
    // errors.
    return std::clamp<qint64>(negative ? -value : value, -1, 100);
}

// A size in the language's own unit names, with one decimal past a thousand bytes.
QString shownSize(qint64 bytes) {
    auto &t = kit::Texts::shared();
    static const char16_t *const units[] = {u"backup.kilobytes", u"backup.megabytes", u"backup.gigabytes"};
    if (bytes < 1000)
        return t(u"backup.bytes", {{u"count"_s, QString::number(bytes)}});
    double value = double(bytes) / 1000;
    int unit = 0;
    // 1500000 bytes start as 1500 kilobytes and become 1.5 megabytes. The limit on unit keeps the
    // index inside the three names, so 5000000000000 bytes read as 5000.0 gigabytes.
    while (value >= 1000 && unit < 2) {
        value /= 1000;
        ++unit;
    }
    return t(units[unit], {{u"n"_s, QLocale::c().toString(value, 'f', 1)}});
}

QString plainName(const QString &name) {
    // A suggestion only, but never a path.
    QString plain = name;
    // Separators go before the leading dots: "../a" becomes ".._a" and then "_a".
    plain.replace(u'/', u'_').replace(u'\\', u'_');
    while (plain.startsWith(u'.'))
        plain.remove(0, 1);
    return plain;
}

} // namespace

// The place column fits the longest of its texts in the interface language.
double BackupsController::placeWidth() {
    // Called while the base class's constructor arguments are being made, before this object's
    // members exist. Hence the shared texts and the application's font.
    auto &t = kit::Texts::shared();
    const QFontMetrics metrics(QApplication::font());
    int widest = metrics.horizontalAdvance(t(u"backup.place"));
    for (const char16_t *key : {u"backup.away", u"backup.waiting", u"backup.onServer"})
        widest = std::max(widest, metrics.horizontalAdvance(t(key)));
    // 24 pixels are added to the widest text, and the column is never under 220: a text of 190
    // gives 220, one of 230 gives 254.
    return std::max(220, widest + 24);
}

BackupsController::BackupsController(std::shared_ptr<kit::CompanyBooks> openBooks, bool external,
                                     QWidget *parent)
    : ListController(std::move(openBooks),
                     {{u"backup.at"_s, {}, Grid::Kind::code, 190},
                      {u"backup.file"_s, {}, Grid::Kind::code, 420},
                      {u"backup.size"_s, {}, Grid::Kind::text, 120},
                      {u"backup.place"_s, {}, Grid::Kind::text, placeWidth()}},
                     parent),
      isExternal(external), daysField(new QLineEdit) {
    askPlace = [this](QString suggested) {
        return askSaveFile(this, [] { return kit::text(u"backup.fileFilter"); }, u"dump"_s, std::move(suggested));
    };
    daysField->setAlignment(Qt::AlignCenter);
    daysField->setFixedWidth(44);
    ownUnplaced(this, {daysField}); // laid out once the list shows
    keepLeftToRight(daysField);
    // editingFinished comes on Enter and again when the field loses focus, changed or not.
    // savePlan sorts out the calls that have nothing to save.
    connect(daysField, &QLineEdit::editingFinished, this, [this] { savePlan(); });
}

QString BackupsController::screenTitle() const {
    return t(u"backup.title");
}

CommandList BackupsController::commands() {
    QPointer<BackupsController> self(this);
    // The commands can outlive the screen, so their closures hold it weakly: a closed screen makes
    // them disabled, and running one then yields an empty task.
    const auto admin = [self] { return self && !self->isBusy && self->books->workspace().isAdmin; };
    const auto chosen = [self, admin] { return admin() && self->selectedBackup().has_value(); };
    Command make{.id = u"backup"_s,
                 .icon = u"externaldrive.badge.plus"_s,
                 .key = u"n"_s,
                 .flags = commandModifier,
                 .more = newCommandKeys()};
    make.isEnabled = admin;
    make.run = [self]() -> QCoro::Task<void> { return self ? self->makeBackup() : noWork(); };
    Command copy{
        .id = u"saveCopy"_s, .icon = u"square.and.arrow.down"_s, .key = u"s"_s, .flags = commandModifier};
    copy.isEnabled = chosen;
    copy.run = [self]() -> QCoro::Task<void> { return self ? self->saveCopy() : noWork(); };
    Command back{.id = u"restore"_s, .icon = u"clock.arrow.circlepath"_s};
    back.isEnabled = chosen;
    back.run = [self]() -> QCoro::Task<void> { return self ? self->restore() : noWork(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reload() : noWork(); };
    const Command close = closeCommand(this);
    return {make, copy, back, refresh, std::nullopt, close};
}

ScreenController *BackupsController::freshCopy() {
    auto *copy = new BackupsController(books, isExternal);
    // The backup just made or saved stays selected (the shell hands the copy the grid's spot), and its
    // line says so in the new language.
    copy->carriedDone = doneFile;
    return copy;
}

QString BackupsController::shownMoment(const QDateTime &at) {
    // Latin digits in either language, the day before the time even inside an Arabic sentence.
    return leftToRight(QLocale::c().toString(at.toLocalTime(), u"dd/MM/yyyy HH:mm:ss"_s));
}

QCoro::Task<QList<S::BackupInfo>> BackupsController::load() {
    QPointer<BackupsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The plan is read before the list because gridRow needs it to name the place of a backup that
    // is not away.
    const S::BackupPlan read = co_await open->backupPlan();
    // The screen may have closed during the wait. The list is still fetched through the local
    // share of the books, and only the screen's own fields are skipped.
    if (self) {
        plan = read;
        daysField->setText(QString::number(read.days));
    }
    QList<S::BackupInfo> listed = co_await open->backups();
    co_return listed;
}

Grid::Row BackupsController::gridRow(const S::BackupInfo &backup) const {
    // Being away is the first test. A backup still on the server is "waiting" only if the plan has
    // a storage to send it to; with no plan read yet it shows as on the server.
    const QString place = backup.isAway              ? t(u"backup.away")
                          : plan && plan->hasStorage ? t(u"backup.waiting")
                                                     : t(u"backup.onServer");
    return {{shownMoment(backup.at), backup.name, shownSize(backup.bytes), place}, false, 0, std::nullopt};
}

QCoro::Task<void> BackupsController::reload() {
    QPointer<BackupsController> self(this);
    // Taken out at once, so the carried result is announced by the first reload only, and a later
    // refresh goes back to the hint.
    const std::optional<QString> carried = std::exchange(carriedDone, std::nullopt);
    // The line must be empty before the load, because afterwards any text in it is taken for the
    // load's error and is left standing.
    note(QString(), true);
    co_await ListController::reload();
    if (!self)
        co_return;
    if (carried && message->text().isEmpty())
        noteDone(*carried);
    else
        showHint();
}

void BackupsController::showEvent(QShowEvent *event) {
    // Show events come each time the screen is shown; the plan row and the open handler are set up
    // only on the first.
    if (!isViewBuilt()) {
        buildView();
        // The plan row stands above the grid, in the list's own stack.
        auto *planRow = new QWidget;
        auto *row = new QHBoxLayout(planRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto *every = new QLabel(t(u"backup.every"));
        auto *days = new QLabel(t(u"backup.days"));
        for (QLabel *label : {every, days})
            label->setForegroundRole(QPalette::PlaceholderText);
        row->addWidget(every);
        row->addWidget(daysField);
        row->addWidget(days);
        row->addStretch(1);
        applyLayoutDirection(planRow);
        QWidget *stack = layout() && layout()->count() > 0 ? layout()->itemAt(0)->widget() : nullptr;
        if (auto *column = stack ? qobject_cast<QBoxLayout *>(stack->layout()) : nullptr)
            column->insertWidget(0, planRow);
        QPointer<BackupsController> self(this);
        // Opening a row saves a copy of it, under the same busy rule as the command.
        grid.onOpen = [self](int) {
            if (self && !self->isBusy)
                self->saveCopy();
        };
    }
    ListController::showEvent(event);
}

void BackupsController::note(const QString &text, bool red) {
    // doneFile is set only while the line announces that file, so any other text clears it.
    // freshCopy then carries over a result that is still on show.
    doneFile.reset();
    message->setText(text);
    setTone(message, red ? Tone::warning : Tone::faint);
}

void BackupsController::noteDone(const QString &file) {
    // A path is its own left-to-right run inside a right-to-left sentence: its leading "/" stays before it.
    note(t(u"backup.done", {{u"file"_s, leftToRight(file)}}));
    // Must come after note, which has just cleared it.
    doneFile = file;
}

void BackupsController::showHint() {
    if (!message->text().isEmpty())
        return; // the error of the load stays
    // A late backup outranks the ordinary hints. Without a plan the general hint shows.
    if (plan && plan->isLate)
        note(t(u"backup.late"), true);
    else if (plan && plan->hasStorage)
        note(t(u"backup.hintAway"));
    else
        note(t(u"backup.hint"));
}

std::optional<S::BackupInfo> BackupsController::selectedBackup() const {
    const int row = grid.selectedRow();
    // Rows and items are two separate lists, so the selection must lie within both.
    if (row < 0 || row >= grid.rows.size() || row >= items.size())
        return std::nullopt;
    return items[row];
}

QCoro::Task<bool> BackupsController::busyCall(std::function<QCoro::Task<void>()> job) {
    note(QString(), true);
    return runBusy(std::move(job));
}

QCoro::Task<void> BackupsController::makeBackup() {
    QPointer<BackupsController> self(this);
    // A backup asked for while the list loads is made after it.
    while (self && isBusy)
        co_await pause(50);
    if (!self)
        co_return;
    auto made = std::make_shared<S::BackupInfo>();
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The job holds the books and the result, not the screen, so it can finish after the screen
    // has closed.
    std::function<QCoro::Task<void>()> job = [open, made] { return making(open, made); };
    if (!co_await busyCall(std::move(job)) || !self)
        co_return;
    // The list is read again first, because the new backup has no row until then.
    co_await reload();
    if (!self)
        co_return;
    // Row 0 is the fallback if the new name is not in the list.
    int row = 0;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].name == made->name) {
            row = int(i);
            break;
        }
    if (!grid.rows.isEmpty()) {
        grid.wanted = row;
        grid.reveal(row);
    }
    // Comes after the reload, whose closing hint would otherwise replace it.
    noteDone(made->name);
    // saveCopy works on the selected row, so the selection has to be moved to the new backup
    // first.
    if (isExternal)
        co_await saveCopy();
}

QCoro::Task<void> BackupsController::saveCopy() {
    // Taken before the place is asked for, so a selection that changes while the dialog is open
    // does not change which backup is saved.
    const std::optional<S::BackupInfo> backup = selectedBackup();
    if (!backup || !askPlace)
        co_return;
    QPointer<BackupsController> self(this);
    // No path means the user gave up, and the screen is left as it was.
    const std::optional<QString> path = co_await askPlace(plainName(backup->name));
    if (!self || !path)
        co_return;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const S::BackupInfo chosen = *backup;
    const QString target = *path;
    std::function<QCoro::Task<void>()> job = [open, chosen, target] { return copying(open, chosen, target); };
    if (co_await busyCall(std::move(job)) && self)
        noteDone(*path);
}

QCoro::Task<void> BackupsController::restore() {
    const std::optional<S::BackupInfo> backup = selectedBackup();
    if (!backup)
        co_return;
    QPointer<BackupsController> self(this);
    const QString question = t(u"backup.restoreQuestion", {{u"at"_s, shownMoment(backup->at)}});
    const bool confirmed = co_await confirmDestructive(this, question, t(u"action.restore"));
    // Busy is tested again here: other work may have begun while the question was open.
    if (!self || !confirmed || isBusy)
        co_return;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const S::BackupInfo chosen = *backup;
    std::function<QCoro::Task<void>()> job = [open, chosen] { return restoring(open, chosen); };
    note(QString(), true);
    // runBusy clears the line first only on its way out: the waiting text shows meanwhile.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isBusy)
            self->note(self->t(u"backup.restoring"));
    });
    const bool restored = co_await runBusy(std::move(job));
    if (!self || !restored || !app)
        co_return;
    // The workspace changed under every open screen: the shell opens the company again.
    app->reopenAfterRestore();
}

QCoro::Task<void> BackupsController::savePlan() {
    // Nothing is sent while another call runs, before the plan has been read, or when the text
    // equals the plan's days. The last case covers the repeated editingFinished signals.
    const QString typed = blanksTrimmed(daysField->text());
    if (isBusy || !plan || typed == QString::number(plan->days))
        co_return;
    const std::optional<qint64> days = typedDays(typed);
    if (!days) {
        // A slip of the keyboard must not change the server's plan.
        show(std::make_exception_ptr(kit::ServerError(u"client.daysInvalid"_s)));
        QApplication::beep();
        // Focus goes back with the text selected, so typing anew replaces the refused value.
        daysField->setFocus(Qt::OtherFocusReason);
        daysField->selectAll();
        co_return;
    }
    QPointer<BackupsController> self(this);
    auto answered = std::make_shared<std::optional<S::BackupPlan>>();
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const qint64 value = *days;
    std::function<QCoro::Task<void>()> job = [open, value, answered] {
        return planning(open, value, answered);
    };
    if (!co_await busyCall(std::move(job)) || !self)
        co_return;
    // answered is filled only when the job succeeded, which busyCall's result has just confirmed.
    plan = *answered;
    note(t(u"backup.saved"));
}

} // namespace ui
