// The frame of the small form sheets: title, the form's fields, the error line, Cancel (Escape) and the
// confirm button (Return), with the save run as a task while the sheet shows it is busy. The sheet never
// closes itself: its owner closes it, as a rule through dismissAllSheets.
#pragma once

#include <QDialog>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

class FormSheet : public QDialog {
    Q_OBJECT

public:
    // `button` is the text key of the confirm button; the sheet is made window-modal on the parent.
    FormSheet(QWidget *parent, QString title, QString button, int width,
              std::function<QCoro::Task<void>()> save, std::function<void()> cancel);

    // Where the form puts its labelled fields.
    QFormLayout *fields() const { return form; }
    bool isBusy() const { return busy; }
    // The error shown under the fields; empty when none.
    QString error() const;
    // Shows a text on the error line; an empty one hides it.
    void setError(const QString &text);

    QPushButton *confirmButton() const { return confirm; }
    QPushButton *cancelButton() const { return cancelling; }

    // The confirm button's action.
    QCoro::Task<void> runSave();

    void reject() override; // Escape: the cancel action

protected:
    // Opens with its first field focused, unless the form focused one of its own.
    void showEvent(QShowEvent *event) override;

private:
    void setBusy(bool value);

    std::function<QCoro::Task<void>()> save;
    std::function<void()> cancel;
    QFormLayout *form;
    QLabel *errorLine;
    QProgressBar *spinner;
    QPushButton *cancelling;
    QPushButton *confirm;
    bool busy = false;
};

// Whether the screen shows a sheet now.
bool presentsSheet(const QWidget *screen);
// Closes every sheet the screen shows; nothing when the screen is gone.
void dismissAllSheets(const QPointer<QWidget> &screen);

} // namespace ui
