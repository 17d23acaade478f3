// The audit log: who did what to which record, newest first, a page of entries at a time, with the changes
// of the selected entry beneath; or, for a workspace administrator, the workspace's access log.
#pragma once

#include "AccountingKit/LogFilter.h"
#include "AccountingUI/admin/Loads.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"
#include "records/Shared.h"

#include <QList>
#include <QSet>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {
class CompanyBooks;
}

namespace ui {

class DateField;

class LogController : public ScreenController {
    Q_OBJECT

public:
    LogController(std::shared_ptr<kit::CompanyBooks> books, kit::LogFilter filter, QString about,
                  QWidget *parent = nullptr);
    // The page the company's log is documented to send at most.
    static constexpr qsizetype documentedPage = 100;

    const std::shared_ptr<kit::CompanyBooks> books;
    // The filter of the entries shown: older pages and the files follow it.
    kit::LogFilter filter;
    const QString about;
    QList<Components::Schemas::AuditInfo> entries;
    QList<std::pair<QString, QString>> users;
    // What the log has learnt of the server's paging; a fresh copy starts from it. The server sends no
    // page size: its pages are known to hold `serverPage` entries once a page was followed by older
    // entries, and `ended` is the log last read to its end, known by its newest entry and its size.
    struct Paging {
        qsizetype serverPage = 0; // none known
        struct End {
            kit::LogFilter filter;
            qint64 newest = 0;
            qsizetype count = 0;
        };
        std::optional<End> ended;
    };
    Paging paging;
    // Older entries may exist: the last page was not shorter than the server's pages are known to be, and
    // brought entries not listed yet.
    bool mayHaveMore = false;
    // Older entries are known to follow: the last page was as full as the server's page (the documented
    // one where none was learnt). Until then the count line claims no older ones.
    bool moreKnown = false;
    qsizetype lastServed = 0; // entries of the server's last page before any repeat was dropped
    QSet<qint64> listed;      // the ids of `entries`: an entry is listed once

    DateField *const fromField;
    DateField *const toField;
    QLineEdit *const textField;
    QPushButton *const companyScope;
    QPushButton *const accessScope;
    QComboBox *const person;
    QComboBox *const verb;
    QLabel *const count;
    Grid grid;
    Grid changes;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    // Reads the bar and shows the first page; a later reload replaces one still waiting for its answer.
    QCoro::Task<bool> reload();
    QCoro::Task<void> loadOlder();
    std::optional<Components::Schemas::AuditInfo> selectedEntry() const;
    void openEntry();

    QString actionText(const Components::Schemas::AuditInfo &entry) const;
    Grid::Row changeRow(const Components::Schemas::LogChange &change) const;
    static QString moment(const QDateTime &at);

    // The log of the filter on the screen's tab, on the shell's open books; nothing where they do not
    // let the user read the log.
    static void openFrom(ScreenController *from, kit::LogFilter filter, QString about);

    // A first page replaces the rows; an older one is put under those shown, which stay as drawn. An entry
    // already listed is not listed again.
    void showPage(const QList<Components::Schemas::AuditInfo> &page, bool appended);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showChanges();
    void fillVerbs();
    void scopeChanged(bool access);
    QCoro::Task<void> firstLoad();
    QCoro::Task<void> reloadAndFocus();
    Grid::Row entryRow(const Components::Schemas::AuditInfo &entry) const;
    // What a page tells of older entries: `served` entries the server sent, `fresh` of them new.
    void learnFrom(qsizetype served, qsizetype fresh, bool older);
    void showCount();
    // The end of the list came into view.
    void endReached();

    Loads loads{this, &grid};
};

} // namespace ui
