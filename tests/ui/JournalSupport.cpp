/*
 * Builds the data the journal screen tests start from and drives those screens through the
 * application's focus. Saved entries are written as JSON text and can be decoded into the API's
 * view type, while unsaved lines are built directly as draft lines. The focus helpers wait for the
 * focus to arrive and report whether it did; key presses then go to whichever widget holds it, so
 * a test should settle the focus first.
 */
#include "ui/JournalSupport.h"

namespace ui_testing {

// The arguments are pasted in unescaped, so a quote or backslash in one would break the JSON. With
// the rate fixed at 1, the base amounts repeat the given ones: debit "250" also gives baseDebit
// "250".
const std::string journalLine(int no, const char *account, const char *code, const char *ar, const char *en,
                              const char *debit, const char *credit, const char *currency) {
    return "{\"lineNo\":" + std::to_string(no) + ",\"accountId\":\"" + account + "\",\"accountCode\":\"" +
           code + "\",\"accountNameAr\":\"" + ar + "\",\"accountNameEn\":\"" + en +
           "\",\"branchId\":\"b1\",\"currency\":\"" + currency + "\",\"exchangeRate\":\"1\",\"debit\":\"" +
           debit + "\",\"credit\":\"" + credit + "\",\"baseDebit\":\"" + debit + "\",\"baseCredit\":\"" +
           credit + "\"}";
}

// The two lines balance at the stated total: 250 debited to a21, 250 credited to a11. The currency
// given goes to the first line; the second takes journalLine's default.
std::string journalJson(const char *id, int version, const char *status, const char *kind,
                        const char *currency) {
    return std::string("{\"id\":\"") + id + "\",\"version\":" + std::to_string(version) + ",\"status\":\"" +
           status + "\",\"kind\":\"" + kind +
           "\",\"date\":\"2025-03-05\",\"number\":7,\"numberText\":\"7\",\"branchId\":\"b1\","
           "\"description\":\"Supplier payment\",\"total\":\"250\",\"author\":\"Sam Haddad\","
           "\"createdAt\":\"2025-03-05T10:00:00.000Z\",\"lines\":[" +
           journalLine(1, "a21", "2.1", "الموردون", "Suppliers", "250", "0", currency) + "," +
           journalLine(2, "a11", "1.1", "الصندوق", "Cash", "0", "250") + "]}";
}

Components::Schemas::JournalView journalView(const std::string &json) {
    return api::decodeJson<Components::Schemas::JournalView>(QByteArray::fromStdString(json));
}

ReportBooks::Setup journalCompany(QList<QString> permissions, bool requireApproval) {
    ReportBooks::Setup setup;
    setup.permissions = std::move(permissions);
    setup.requireApproval = requireApproval;
    return setup;
}

const QList<QString> &allJournalRights() {
    static const QList<QString> rights = {QStringLiteral("journals.edit"), QStringLiteral("journals.approve"),
                                          QStringLiteral("journals.post"), QStringLiteral("journals.void"),
                                          QStringLiteral("reports.view"),  QStringLiteral("audit.view")};
    return rights;
}

QString errorText(const char *code, QMap<QString, QString> args) {
    // Wrapped as an exception so that the text comes from the same lookup that words a thrown
    // server error.
    return kit::Texts::shared().error(
        std::make_exception_ptr(kit::ServerError(QString::fromLatin1(code), args)));
}

kit::JournalDraft::Line draftLine(const QList<Components::Schemas::AccountInfo> &accounts, const char *id,
                                  const char *debit, const char *credit) {
    kit::JournalDraft::Line line;
    // An id that matches no account leaves the line's account as a new line has it, with no
    // failure here.
    for (const Components::Schemas::AccountInfo &account : accounts)
        if (account.id == QLatin1String(id))
            line.account = account;
    line.debit = kit::Amount::api(QString::fromLatin1(debit));
    line.credit = kit::Amount::api(QString::fromLatin1(credit));
    return line;
}

std::optional<ui::CellPosition> focusedCell(ui::LinesController &screen) {
    return screen.cellPosition(QApplication::focusWidget());
}

bool reaches(ui::LinesController &screen, ui::LineColumn column, int row) {
    testing_support::spinUntil([&] { return focusedCell(screen) == ui::CellPosition{column, row}; }, 3000);
    // Read afresh after the wait, so a timeout returns false for the caller to assert on.
    return focusedCell(screen) == ui::CellPosition{column, row};
}

bool focusOn(QWidget *widget) {
    testing_support::spinUntil([&] { return QApplication::focusWidget() == widget; }, 3000);
    return QApplication::focusWidget() == widget;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget *target = QApplication::focusWidget();
    // A failed assertion returns from this helper alone; the calling test runs on unless it checks
    // for fatal failures.
    ASSERT_TRUE(target);
    QTest::keyClick(target, key, modifiers);
}

void runNamed(ui::ScreenController &screen, const QString &id) {
    const std::optional<ui::Command> found = command(screen, id);
    ASSERT_TRUE(found) << id.toStdString();
    // A disabled command fails the test here instead of being run in a way no user could.
    ASSERT_TRUE(found->isEnabled()) << id.toStdString();
    found->run();
}

} // namespace ui_testing
