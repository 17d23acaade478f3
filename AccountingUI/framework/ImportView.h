// The sheet every import from a spreadsheet or CSV file runs through: the file is sent first as a check
// that saves nothing, its findings shown, then for real when the user confirms. It tells its opener
// whether the rows were saved; the opener closes it.
#pragma once

#include "records/Tables.h"

#include <QDialog>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace ui {

class ImportView : public QDialog {
    Q_OBJECT

public:
    // Sends the file once; the flag asks for a check only.
    using Send = std::function<QCoro::Task<Components::Schemas::ImportResult>(bool checkOnly)>;

    ImportView(QWidget *parent, QString name, QString completedKey, Send send,
               std::function<void(bool)> done);

    const QString name;
    const QString completedKey;

    const std::optional<Components::Schemas::ImportResult> &result() const { return lastResult; }
    std::optional<QString> error() const { return lastError; }
    bool isBusy() const { return busy; }

    QPushButton *importButton() const { return importing; }
    QPushButton *cancelButton() const { return cancelling; }
    QTableWidget *rejectedRows() const { return rejected; }
    QLabel *summaryLine() const { return summary; }

    void reject() override; // Cancel and Escape: done(false)

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> pass(bool checkOnly);
    void refresh();

    Send send;
    std::function<void(bool)> answer;
    std::optional<Components::Schemas::ImportResult> lastResult;
    std::optional<QString> lastError;
    bool busy = true; // the check starts with the first frame
    bool checked = false;
    QLabel *summary;
    QLabel *completedLine;
    QTableWidget *rejected;
    QLabel *errorLine;
    QProgressBar *spinner;
    QPushButton *cancelling;
    QPushButton *importing;
};

} // namespace ui
