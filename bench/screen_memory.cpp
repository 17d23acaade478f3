// What a long reply and a long screen leave behind: the process's resident memory before, while shown, and
// after it was let go and the event loop went idle (longer than the program waits before it gives memory
// back), for a 22 MB chart of accounts decoded and dropped, and for a 100,000-line account statement and a
// 100,000-row sales lines report, each loaded from the loopback server (the reply sent, read and decoded as
// in the program), shown in a window, painted, then closed. Goal: after within 64 MB of before. Left out:
// nothing is timed; the figures move by a few MB with what Qt and the allocator did before. Run it with
// `./build/bench/bench_screen_memory`.
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"
#include "LongRecords.h"
#include "SignedIn.h"
#include "accounts/Records.h"
#include "core/Coding.h"
#include "core/CodingMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace bench;
namespace S = Components::Schemas;

namespace {

double residentMB() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024)
                             : 0;
}

// The event loop runs with nothing to do for longer than the program waits before giving memory back.
void goIdle() {
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < api::idleGiveBackMs + 1000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

void waitUntil(const std::function<bool()> &done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

QByteArray chartBody(int count) {
    QList<S::AccountInfo> accounts;
    accounts.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::AccountInfo account;
        account.id = u"acc-%1"_s.arg(i);
        account.parentId = u"acc-%1"_s.arg(i / 10);
        account.code = QString::number(100000 + i);
        account.nameAr = phrase(i, 1, 5);
        account.nameEn = u"Account %1"_s.arg(i);
        account.currency = i % 9 ? u"JOD"_s : u"USD"_s;
        accounts.append(std::move(account));
    }
    return api::encodeJson(accounts);
}

void report(const char *what, double before, double shown, double after) {
    std::printf(
        "%-34s before %7.1f MB  shown %7.1f MB  after %7.1f MB  after - before %6.1f MB (goal <= 64)\n", what,
        before, shown, after, after - before);
}

template <class Screen>
void openAndClose(const char *what, Screen *screen, const std::function<bool()> &loaded) {
    const double before = residentMB();
    screen->resize(1240, 640);
    screen->QWidget::show();
    screen->refreshAndFocus();
    waitUntil([&] { return loaded() && !screen->isBusy; });
    screen->repaint();
    const double shown = residentMB();
    if (screen->grid().rows.size() < 100000)
        std::printf("%s: the rows did not arrive\n", what);
    delete screen;
    goIdle();
    report(what, before, shown, residentMB());
}

} // namespace

int main(int argc, char **argv) {
    api::keepReplyMemory(); // as the program starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SignedIn setup(u"reports.view"_s, testing_support::ScriptedReply::error(404, "notFound"));
    signedIn = &setup;
    const std::string statement = api::encodeJson(statementOf(100000)).toStdString();
    const std::string lines = api::encodeJson(linesOf(100000)).toStdString();
    setup.server.setHandler([&](const testing_support::RecordedRequest &request) {
        using testing_support::ScriptedReply;
        if (request.path.find("/reports/account-statement") != std::string::npos)
            return ScriptedReply::json(200, statement);
        if (request.path.find("/invoice-reports/lines") != std::string::npos)
            return ScriptedReply::json(200, lines);
        return ScriptedReply::error(404, "notFound");
    });
    goIdle();

    {
        const QByteArray body = chartBody(100000);
        const double before = residentMB();
        auto accounts = api::decodeJson<QList<S::AccountInfo>>(body);
        const double shown = residentMB();
        std::printf("chart of accounts: %lld bytes\n", static_cast<long long>(body.size()));
        accounts = {};
        goIdle();
        report("chart of 100,000 accounts decoded", before, shown, residentMB());
    }

    S::AccountInfo account;
    account.id = u"a1"_s;
    account.code = u"1201"_s;
    account.nameAr = u"الصندوق"_s;
    auto *statementScreen = new ui::StatementController(setup.books, account, setup.books->reportFilter());
    openAndClose("statement of 100,000 lines", statementScreen,
                 [statementScreen] { return statementScreen->statement.has_value(); });

    auto *linesScreen = new ui::InvoiceReportController(
        setup.books, S::InvoiceReport::lines, kit::InvoiceReportOptions(), setup.books->reportFilter());
    openAndClose("sales lines report of 100,000 rows", linesScreen,
                 [linesScreen] { return linesScreen->table.has_value(); });
    signedIn = nullptr;
    return 0;
}
