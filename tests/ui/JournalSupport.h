// The journal screens over a small company on the loopback server: the saved entries as the server writes
// them, and a window that shows a screen under a host that keeps what it is asked to open.
#pragma once

#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "core/Coding.h"

#include <QApplication>
#include <QTest>

#include <string>

namespace ui_testing {

inline const std::string journalLine(int no, const char *account, const char *code, const char *ar,
                                     const char *en, const char *debit, const char *credit,
                                     const char *currency = "JOD") {
    return "{\"lineNo\":" + std::to_string(no) + ",\"accountId\":\"" + account + "\",\"accountCode\":\"" + code +
           "\",\"accountNameAr\":\"" + ar + "\",\"accountNameEn\":\"" + en +
           "\",\"branchId\":\"b1\",\"currency\":\"" + currency + "\",\"exchangeRate\":\"1\",\"debit\":\"" + debit +
           "\",\"credit\":\"" + credit + "\",\"baseDebit\":\"" + debit + "\",\"baseCredit\":\"" + credit + "\"}";
}

// A saved entry of 250 paid from the cash to the suppliers.
inline std::string journalJson(const char *id, int version, const char *status, const char *kind = "standard",
                               const char *currency = "JOD") {
    return std::string("{\"id\":\"") + id + "\",\"version\":" + std::to_string(version) + ",\"status\":\"" + status +
           "\",\"kind\":\"" + kind +
           "\",\"date\":\"2025-03-05\",\"number\":7,\"numberText\":\"7\",\"branchId\":\"b1\","
           "\"description\":\"Supplier payment\",\"total\":\"250\",\"author\":\"Sam Haddad\","
           "\"createdAt\":\"2025-03-05T10:00:00.000Z\",\"lines\":[" +
           journalLine(1, "a21", "2.1", "الموردون", "Suppliers", "250", "0", currency) + "," +
           journalLine(2, "a11", "1.1", "الصندوق", "Cash", "0", "250") + "]}";
}

inline Components::Schemas::JournalView journalView(const std::string &json) {
    return api::decodeJson<Components::Schemas::JournalView>(QByteArray::fromStdString(json));
}

inline ReportBooks::Setup journalCompany(QList<QString> permissions, bool requireApproval = false) {
    ReportBooks::Setup setup;
    setup.permissions = std::move(permissions);
    setup.requireApproval = requireApproval;
    return setup;
}

inline const QList<QString> &allJournalRights() {
    static const QList<QString> rights = {QStringLiteral("journals.edit"),  QStringLiteral("journals.approve"), QStringLiteral("journals.post"),
                                          QStringLiteral("journals.void"),  QStringLiteral("reports.view"),     QStringLiteral("audit.view")};
    return rights;
}

inline QString errorText(const char *code, QMap<QString, QString> args = {}) {
    return kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(QString::fromLatin1(code), args)));
}

inline kit::JournalDraft::Line draftLine(const QList<Components::Schemas::AccountInfo> &accounts, const char *id,
                                         const char *debit, const char *credit) {
    kit::JournalDraft::Line line;
    for (const Components::Schemas::AccountInfo &account : accounts)
        if (account.id == QLatin1String(id))
            line.account = account;
    line.debit = kit::Amount::api(QString::fromLatin1(debit));
    line.credit = kit::Amount::api(QString::fromLatin1(credit));
    return line;
}

inline std::optional<ui::CellPosition> focusedCell(ui::LinesController &screen) {
    return screen.cellPosition(QApplication::focusWidget());
}

inline bool reaches(ui::LinesController &screen, ui::LineColumn column, int row) {
    testing_support::spinUntil([&] { return focusedCell(screen) == ui::CellPosition{column, row}; }, 3000);
    return focusedCell(screen) == ui::CellPosition{column, row};
}

inline bool focusOn(QWidget *widget) {
    testing_support::spinUntil([&] { return QApplication::focusWidget() == widget; }, 3000);
    return QApplication::focusWidget() == widget;
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *target = QApplication::focusWidget();
    ASSERT_TRUE(target);
    QTest::keyClick(target, key, modifiers);
}

inline void runNamed(ui::ScreenController &screen, const QString &id) {
    const std::optional<ui::Command> found = command(screen, id);
    ASSERT_TRUE(found) << id.toStdString();
    ASSERT_TRUE(found->isEnabled()) << id.toStdString();
    found->run();
}

} // namespace ui_testing
