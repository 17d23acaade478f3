// The sheet in which users delete their own account: the server's plan first (who takes over each
// workspace the user administers, which ones are archived), then the password, then the deletion.
#pragma once

#include "AccountingKit/Session.h"
#include "AccountingKit/Texts.h"

#include <QDialog>
#include <QHash>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace ui {

class DeleteAccountSheet : public QDialog {
    Q_OBJECT

public:
    using Plan = QList<Components::Schemas::DeletionWorkspace>;

    // Window-modal on the parent; loads the plan once shown.
    DeleteAccountSheet(QWidget *parent, std::shared_ptr<kit::Session> session, std::function<void()> cancel,
                       std::function<void()> completed);

    kit::Texts &t;

    QCoro::Task<void> load();
    QCoro::Task<void> deleteAccount();

    // The confirmation rule: a plan, a password, the consent when something is archived, a successor for
    // every workspace that has candidates.
    static bool canDelete(const std::optional<Plan> &plan, const QHash<QString, QString> &choices,
                          bool archive, const QString &password);
    // What the deletion sends: the hand-overs and the workspaces to archive, in plan order.
    static QList<Components::Schemas::AdminTransfer> transfers(const Plan &plan,
                                                               const QHash<QString, QString> &choices);
    static QList<QString> archived(const Plan &plan);

    bool isBusy() const { return busy; }
    std::optional<QString> error() const { return shownError; }
    const std::optional<Plan> &plan() const { return loaded; }
    QLineEdit *passwordField() const { return password; }
    QPushButton *confirmButton() const { return confirm; }
    QPushButton *cancelButton() const { return cancelling; }
    QPushButton *refreshButton() const { return refreshing; }
    QCheckBox *consentBox() const { return consent; }
    // The successor choice of a workspace; none when it has no candidates or the plan is not there.
    QComboBox *successorPicker(const QString &workspaceId) const { return pickers.value(workspaceId); }

    void reject() override; // Escape and the close button: cancel, unless busy

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPlan();
    void update();

    std::shared_ptr<kit::Session> session;
    std::function<void()> cancel;
    std::function<void()> completed;
    std::optional<Plan> loaded;
    QHash<QString, QString> choices;
    bool busy = false;
    bool started = false;
    std::optional<QString> shownError;

    QWidget *planArea;
    QVBoxLayout *planStack;
    QHash<QString, QComboBox *> pickers;
    QCheckBox *consent = nullptr;
    QLabel *errorLabel;
    QLineEdit *password;
    QPushButton *cancelling;
    QProgressBar *spinner;
    QPushButton *refreshing;
    QPushButton *confirm;
};

} // namespace ui
