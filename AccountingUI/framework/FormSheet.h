// The frame of the small form sheets: title, the form's fields, the error line, Cancel (Escape) and the
// confirm button (Return), with the save run as a task while the sheet shows it is busy. The sheet never
// closes itself: its owner closes it, as a rule through dismissAllSheets. It is no taller than its
// window: past that its fields scroll, the title, the error line and the buttons staying in view.
#pragma once

#include <QDialog>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>

class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

class SheetBody;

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

    // Reads one field for the save, `read` called with it (a member function or a callable): when it
    // throws, the error line shows the error and the field takes the focus.
    template <class Field, class Read> auto readField(Field *field, Read &&read) const {
        try {
            return std::invoke(std::forward<Read>(read), field);
        } catch (...) {
            refused = field;
            throw;
        }
    }
    // Refuses the save for the field's sake: the error goes to the error line, the focus to the field, and
    // the error goes once the field is typed over.
    template <class Error> [[noreturn]] void refuse(QWidget *field, Error error) const {
        refused = field;
        throw std::move(error);
    }

    // Window-modal on its parent; a sheet a job opens while the program is locked waits for the unlock.
    void open() override;
    void reject() override; // Escape: the cancel action

    // Sizes the sheet to its content again, within its window (after rows are shown or hidden).
    void refit();

protected:
    // Opens with its first field focused, unless the form focused one of its own.
    void showEvent(QShowEvent *event) override;

private:
    void setBusy(bool value);
    void fitError();
    void focusRefused();
    // The error line's reason about the field the save refused goes once that field's text changes.
    void withdrawOnceTyped();

    std::function<QCoro::Task<void>()> save;
    std::function<void()> cancel;
    QFormLayout *form;
    SheetBody *body;
    QLabel *errorLine;
    QProgressBar *spinner;
    QPushButton *cancelling;
    QPushButton *confirm;
    mutable QPointer<QWidget> refused; // the field the last save refused
    QMetaObject::Connection refusalStands;
    bool busy = false;
};

// Whether the screen shows a sheet now.
bool presentsSheet(const QWidget *screen);
// Closes every sheet the screen shows; nothing when the screen is gone.
void dismissAllSheets(const QPointer<QWidget> &screen);

} // namespace ui
