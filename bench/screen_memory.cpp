// What a long reply and a long screen leave behind: the process's resident memory before, while shown, and
// after it was let go and the event loop went idle (longer than the program waits before it gives memory
// back), for a 100,000-account chart (31 MB of JSON) decoded and dropped, and for a 100,000-line account
// statement and a 100,000-row sales lines report, each decoded from its reply's bytes by the program's
// reader, shown in a window, painted, then closed. Goal: after within 64 MB of before. Left out: the network
// (the loopback server takes longer than a request may to send such bodies under load) and any timing; the
// figures move by a few MB with what Qt and the allocator did before. Run it with
// `./build/bench/bench_screen_memory`.
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"
#include "LongRecords.h"
#include "Memory.h"
#include "SignedIn.h"
#include "accounts/Records.h"
#include "core/Coding.h"
#include "core/CodingMemory.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace bench;
namespace S = Components::Schemas;

namespace {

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

// Opens the screen on a reply's bytes: decoded as the books decode it, shown, painted, then closed.
template <class Screen, class Show> void openAndClose(const char *what, Screen *screen, const Show &show) {
    const double before = residentMB();
    screen->resize(1240, 640);
    screen->QWidget::show();
    show();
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
    const QByteArray statement = api::encodeJson(statementOf(100000));
    const QByteArray lines = api::encodeJson(linesOf(100000));
    const QByteArray body = chartBody(100000);
    // What making the bodies left free goes back first, so that the first figure is the program's own.
    api::giveBackWhenIdle();
    goIdle();

    {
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
    const kit::ReportFilter filter = setup.books->reportFilter();
    auto *statementScreen = new ui::StatementController(setup.books, account, filter);
    openAndClose("statement of 100,000 lines", statementScreen, [&] {
        statementScreen->showStatement(api::decodeJson<S::AccountStatement>(statement), filter);
    });
    auto *linesScreen = new ui::InvoiceReportController(setup.books, S::InvoiceReport::lines,
                                                        kit::InvoiceReportOptions(), filter);
    openAndClose("sales lines report of 100,000 rows", linesScreen,
                 [&] { linesScreen->showReply(api::decodeJson<S::TableView>(lines)); });
    signedIn = nullptr;
    return 0;
}
