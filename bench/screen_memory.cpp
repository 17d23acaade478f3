// What a long reply and a long screen leave behind: the resident memory of a fresh process before, while
// shown, and after it was let go and the event loop went idle (longer than the program waits before it
// gives memory back), for a 100,000-account chart (31 MB of JSON) decoded and dropped, and for a
// 100,000-line account statement and a 100,000-row sales lines report, each decoded from its reply's bytes
// by the program's reader, shown in a window, painted, then closed. Goal: after within 64 MB of before.
//
// Each case is measured in a process of its own (this program started again with `--measure`) that has
// opened no large screen before, as a user's program has not: the benchmark makes the reply's bytes once
// and writes them to a temporary file, and that process reads them from the file only after its figure
// before. Left out: the network (the loopback server takes longer than a request may to send such bodies
// under load). The time reported is the measured process's read, decode and show. Run it with
// `./build/bench/bench_screen_memory`.
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"
#include "Child.h"
#include "LongRecords.h"
#include "Memory.h"
#include "SignedIn.h"
#include "accounts/Records.h"
#include "core/Coding.h"
#include "core/CodingMemory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace bench;
namespace S = Components::Schemas;

namespace {

constexpr int rowCount = 100000;
constexpr double goalMB = 64;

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

QByteArray bodyOf(const std::string &what) {
    if (what == "chart")
        return chartBody(rowCount);
    if (what == "statement")
        return api::encodeJson(statementOf(rowCount));
    return api::encodeJson(linesOf(rowCount));
}

// What the measured process found: its figures in MB, the rows it showed and the seconds its read, decode
// and show took.
struct Figures {
    double before = 0, shown = 0, after = 0;
    long long rows = 0;
    double seconds = 0;
};

// The measured process's side: the books of a signed-in user, then the case on the bytes in `path`.
Figures measure(const std::string &what, const QString &path) {
    SignedIn setup(u"reports.view"_s, testing_support::ScriptedReply::error(404, "notFound"));
    Figures figures;
    QElapsedTimer clock;
    const auto readBody = [&] {
        clock.start();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const kit::ReportFilter filter = setup.books->reportFilter();
    // Shown in a window, painted, then closed.
    const auto openAndClose = [&](auto *screen, const auto &show) {
        screen->resize(1240, 640);
        screen->QWidget::show();
        figures.before = residentMB();
        {
            const QByteArray body = readBody();
            show(body);
            screen->repaint();
            figures.seconds = double(clock.nsecsElapsed()) / 1e9;
            figures.shown = residentMB();
            figures.rows = screen->grid().rows.size();
        }
        delete screen;
    };
    if (what == "chart") {
        figures.before = residentMB();
        {
            const QByteArray body = readBody();
            auto accounts = api::decodeJson<QList<S::AccountInfo>>(body);
            figures.seconds = double(clock.nsecsElapsed()) / 1e9;
            figures.shown = residentMB();
            figures.rows = accounts.size();
        }
    } else if (what == "statement") {
        S::AccountInfo account;
        account.id = u"a1"_s;
        account.code = u"1201"_s;
        account.nameAr = u"الصندوق"_s;
        auto *screen = new ui::StatementController(setup.books, account, filter);
        openAndClose(screen, [&](const QByteArray &body) {
            screen->showStatement(api::decodeJson<S::AccountStatement>(body), filter);
        });
    } else {
        auto *screen = new ui::InvoiceReportController(setup.books, S::InvoiceReport::lines,
                                                       kit::InvoiceReportOptions(), filter);
        openAndClose(screen,
                     [&](const QByteArray &body) { screen->showReply(api::decodeJson<S::TableView>(body)); });
    }
    goIdle();
    figures.after = residentMB();
    return figures;
}

// The reply's bytes of each case, made and written once.
QString bodyFile(const std::string &what) {
    static std::map<std::string, std::unique_ptr<QTemporaryFile>> files;
    std::unique_ptr<QTemporaryFile> &file = files[what];
    if (!file) {
        file = std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/bench_screen_memory-XXXXXX.json"_s);
        if (!file->open() || file->write(bodyOf(what)) < 0 || !file->flush())
            return {};
    }
    return file->fileName();
}

void screenMemory(benchmark::State &state, const char *what) {
    const QString path = bodyFile(what);
    if (path.isEmpty()) {
        state.SkipWithError("the reply's bytes could not be written");
        return;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    Figures figures;
    for (auto _ : state) {
        Child child(self, {"--measure", what, path.toStdString()});
        std::istringstream line(child.readAll());
        const bool read =
            bool(line >> figures.before >> figures.shown >> figures.after >> figures.rows >> figures.seconds);
        if (!child.wait() || !read) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        if (figures.rows < rowCount) {
            state.SkipWithError("the rows did not arrive");
            return;
        }
        state.SetIterationTime(figures.seconds);
    }
    const double left = figures.after - figures.before;
    state.counters["before_MB"] = figures.before;
    state.counters["shown_MB"] = figures.shown;
    state.counters["after_MB"] = figures.after;
    state.counters["after-before_MB"] = left;
    state.SetLabel(left <= goalMB ? "goal <= 64 MB: met" : "goal <= 64 MB: NOT met");
}

BENCHMARK_CAPTURE(screenMemory, chart, "chart")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(screenMemory, statement, "statement")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(screenMemory, salesLines, "salesLines")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    api::keepReplyMemory(); // as the program starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) {
        QApplication app(argc, argv);
        const Figures figures = measure(argv[2], QString::fromLocal8Bit(argv[3]));
        std::printf("%.2f %.2f %.2f %lld %.6f\n", figures.before, figures.shown, figures.after, figures.rows,
                    figures.seconds);
        return 0;
    }
    QCoreApplication app(argc, argv);
    return bench::run(argc, argv, {});
}
