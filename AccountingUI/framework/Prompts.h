// The modal prompts: an alert with its buttons and the questions built on it, opened window-modal and
// awaited, never exec(). A job's prompt waits while the program is locked (`ScreenController::untilAskable`).
#pragma once

#include "AccountingKit/Formats.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ui {

// A window-modal alert: a message, an informative text, an optional accessory and buttons in order; the
// first button is the default. Its result is the index of the chosen button, -1 when closed otherwise.
class Alert : public QDialog {
    Q_OBJECT

public:
    explicit Alert(QWidget *parent, const QString &message, const QString &informative = {});

    QPushButton *addButton(const QString &title, bool destructive = false);
    void setAccessory(QWidget *accessory);
    // Runs before a button closes the alert; false beeps and keeps it open.
    std::function<bool(int button)> check;
    // The view that has the focus when the alert opens.
    QPointer<QWidget> initialFocus;
    // Opens the alert and answers the chosen button's index.
    QCoro::Task<int> ask();

    QLabel *messageLabel() const { return messageText; }
    const QList<QPushButton *> &buttons() const { return added; }

private:
    void chosen(int index);

    QLabel *messageText;
    QLabel *informativeText;
    QVBoxLayout *accessoryPlace;
    QWidget *buttonRow;
    QList<QPushButton *> added;
};

// True exactly when the user chose the destructive button (the second; Cancel is first and default).
QCoro::Task<bool> confirmDestructive(QWidget *parent, QString message, QString destructiveTitle);

struct ChequeChoices {
    bool onItsDate = false;
    bool firstPayeeOnly = false;
    bool withNotes = false;
    bool operator==(const ChequeChoices &) const = default;
};
QCoro::Task<std::optional<ChequeChoices>> askChequePaperOptions(QWidget *parent);

struct VoidReason {
    QString reason; // as typed, blanks inside and around kept
    std::optional<kit::Day> reversalDay;
    bool operator==(const VoidReason &) const = default;
};
// The prefix is "journal", "invoice", "voucher", "stock" or "order"; a reversal day asks for one. A posted
// document voided without one is told so (prefix + ".voidPostedNowHint"). A blank reason or a day that is
// none is refused in the alert.
QCoro::Task<std::optional<VoidReason>> askVoidReason(QWidget *parent, QString prefix, QString number,
                                                     std::optional<kit::Day> reversalDay,
                                                     bool posted = false);

} // namespace ui
