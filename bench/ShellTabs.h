// The real shell of the benchmarks that open many tabs: the application shell with the books of a
// signed-in user (SignedIn.h), in the program's style and palette, and real screens of ten kinds (journal and
// voucher entries, an invoice, a stock voucher, a quotation, a cheque deposit, the chart of accounts, an item
// card, the offers and the trial balance), each in a tab of its own as the menu opens them.
#pragma once

#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "SignedIn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace bench {

inline const QList<ui::ScreenKind> &kinds() {
    using K = ui::ScreenKind;
    static const QList<K> all = {K::journal, K::receipts, K::sales, K::stockIn, K::quotations,
                                 K::deposit, K::accounts, K::item,  K::offers,  K::trialBalance};
    return all;
}

// The window's work is done: posted events, deferred deletes and the replies of the loopback server,
// which answers at once (nothing new for a tenth of a second).
inline void settle() {
    QElapsedTimer quiet;
    quiet.start();
    size_t seen = bench::signedIn->server.requestCount();
    while (quiet.elapsed() < 100) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (const size_t now = bench::signedIn->server.requestCount(); now != seen) {
            seen = now;
            quiet.restart();
        }
    }
}

// The shell with its own settings, the company open on an empty tab.
struct Shell {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    std::unique_ptr<ui::AppController> app = std::make_unique<ui::AppController>(&settings);

    Shell() {
        ui::applyAppearance(false); // the program's style and palette, as its start sets them
        app->endProgram = {};
        app->start();
        app->openCompany(bench::signedIn->books);
        app->main->resize(1240, 780);
        settle();
    }
    ~Shell() {
        app.reset();
        settle();
    }
    // Screens of the kinds in turn, each in a tab of its own, as the menu opens them: one a pass of the
    // event loop, as one click opens one.
    bool open(int count) {
        for (int i = 0; i < count; ++i) {
            const ui::ScreenKind kind = kinds()[i % kinds().size()];
            const auto maker = ui::screenMakers().find(kind);
            if (maker == ui::screenMakers().end())
                return false;
            app->push((*maker)(app->books, kind), kind);
            QApplication::processEvents();
        }
        settle();
        return app->tabs.size() >= count;
    }
    void closeAll() {
        while (app->tabs.size() > 1)
            app->removeTab(app->tabs.last());
        app->truncate(app->tabs.first(), 0);
        settle();
    }
};

} // namespace bench
