// The screens quick hands' scripts run on (QuickHands.h), each with what the harness asks of it: how it
// opens, the fields and the table its gestures click, what its codes are, the answers of its server and the
// reads a script may make fail.
#pragma once

#include "ui/HeldShell.h"
#include "ui/QuickHands.h"

#include <QTableView>

#include <optional>
#include <vector>

namespace quick_hands {

// A read a script may make fail in both runs alike: the reads below the company whose path holds `path`
// and whose query holds `query` are answered with `status`.
struct Failing {
    const char *name; // as a script writes it: "code.500"
    const char *path;
    const char *query;
    int status; // 500, or a refusal: 403
};

struct Kind {
    const char *name;
    // The steps drawn, each as often as it stands in the list.
    std::vector<Gesture> drawn;
    // What `code` types, by its argument, and a code none has.
    QStringList codes;
    QString unknown;
    // Opens the screen on the tab in view, ready for the first step.
    ui::ScreenController *(*open)(held_shell::LockedShell &);
    // The fields clicked and read at the end, in a fixed order (a field the draft has not shown yet
    // among them), the table of cells, the field a customer's code is typed into and whether the
    // screen is open for typing.
    QList<QWidget *> (*fields)(ui::ScreenController &);
    QTableView *(*table)(ui::ScreenController &);
    QLineEdit *(*party)(ui::ScreenController &);
    bool (*editing)(ui::ScreenController &);
    std::vector<Failing> failing;
    // The company's chart has employees.
    bool staff = false;
    // The party's code the customer gesture types, and the accounts the chart has besides the company's.
    QString partyCode = QStringLiteral("3.1");
    std::string accounts;
};

const std::vector<Kind> &kinds();
const Kind *kindNamed(const QString &name);

// The company a kind's screen opens over.
ui_testing::ReportBooks::Setup companyOf(const Kind &kind);

// Whether the request is a read that fails: one the script names, or the look-up of a code no item has.
bool failsRead(const testing_support::RecordedRequest &request, const Kind &kind, const QStringList &failing);

// The counter's question whether held sales wait: its opening's, which a copy a switch makes asks again.
bool asksHeldSales(const testing_support::RecordedRequest &request);
// Whether the request is a read whose failure the client takes quietly, as nothing to show (no held sales
// waiting, no number proposed for a new entry): no refusal in view ever comes of it.
bool failsQuietly(const testing_support::RecordedRequest &request);

// The server's answers, which depend on the request alone, so that the same requests get the same answers;
// a read the script names as failing gets its failure.
std::optional<testing_support::ScriptedReply> answerOf(const testing_support::RecordedRequest &request,
                                                       const Kind &kind, const QStringList &failing);

} // namespace quick_hands
