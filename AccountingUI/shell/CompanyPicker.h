// The company picker: every fiscal year of every company of the user's workspaces in one table, the year
// holding today preselected; opening a row hands its books to `open`.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Brand.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QProgressBar;
class QTableWidget;

namespace ui {

class CompanyPicker : public QWidget {
    Q_OBJECT

public:
    struct Choice {
        Components::Schemas::WorkspaceInfo workspace;
        Components::Schemas::CompanyInfo company;
        std::optional<Components::Schemas::FiscalYearInfo> year;
        // Rows are told apart by the pair of ids, never by the two texts joined.
        struct Id {
            QString company;
            std::optional<QString> year;
            bool operator==(const Id &) const = default;
        };
        Id id() const { return {company.id, year ? std::optional(year->id) : std::nullopt}; }
    };
    using Open = std::function<QCoro::Task<void>(std::shared_ptr<kit::CompanyBooks>)>;

    explicit CompanyPicker(std::shared_ptr<kit::Session> session, QWidget *parent = nullptr);

    const std::shared_ptr<kit::Session> session;
    Open open;
    // Opens a company just made by the new-company form, on its first-steps checklist.
    Open begin;
    std::function<void()> logout;
    kit::Texts &t;

    // Starts loading; the view does it once when first shown.
    void load();
    void openSelected();

    const QList<Choice> &choices() const { return rows; }
    std::optional<Choice::Id> selection() const;
    bool isBusy() const { return busy; }
    std::optional<QString> error() const;
    QTableWidget *table() const { return grid; }
    QPushButton *openButton() const { return openCommand; }
    // "company.new": shown while the user administers a workspace.
    QPushButton *newCompanyButton() const { return newCommand; }
    // Shows the new-company form for the workspace a company would be made in.
    void showNewCompany();
    QPushButton *logoutButton() const { return logoutCommand; }

    // The first row whose year holds today (ISO texts, both ends count), else the first row.
    static std::optional<qsizetype> preselected(const QList<Choice> &choices, const QString &today);
    // The largest whole-number code of the workspace's companies plus one, at least two digits.
    static QString nextCompanyCode(const QList<Choice> &choices, const QString &workspaceId);
    // Where a new company would be created: the selected row's workspace when the user administers it,
    // else the first administered one.
    static std::optional<Components::Schemas::WorkspaceInfo>
    newCompanyWorkspace(const QList<Choice> &choices, std::optional<qsizetype> selected,
                        const QList<Components::Schemas::WorkspaceInfo> &workspaces);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<void> loadJob();
    QCoro::Task<void> openJob(Choice choice);
    void append(const QList<Choice> &more);
    QString companyTitle(const Components::Schemas::CompanyInfo &company) const;
    void retranslate();
    void update();
    void setError(std::optional<ErrorWording> wording);

    QList<Choice> rows;
    std::optional<ErrorWording> shownError;
    bool busy = true;
    bool loading = false;
    QLabel *title;
    QTableWidget *grid;
    QLabel *empty;
    QLabel *errorLabel;
    QPushButton *logoutCommand;
    QProgressBar *spinner;
    QPushButton *openCommand;
    QPushButton *newCommand;
};

} // namespace ui
