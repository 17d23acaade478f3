/*
 * Alert gathers buttons and an optional accessory, opens window-modal in ask() and suspends the
 * calling coroutine until the dialog finishes. A chosen button travels as its index plus one
 * through QDialog's result and comes back from ask() as the index. The question functions each
 * build an Alert, leave its deletion to AlertGone and interpret the index by the order in which
 * they added the buttons. Buttons, accessory, check and initial focus are set before ask() is
 * awaited.
 */
#include "AccountingUI/framework/Prompts.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

QLabel *secondaryLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A question of a screen put aside (one of a tab not in view, asked by the lock view's log-out) stands over
// the window in view, not over the size that screen last had: the window may have been made smaller since.
void placeOverWindowInView(QDialog *dialog) {
    QWidget *parent = dialog->parentWidget();
    if (!parent || parent->window()->isVisible())
        return;
    QWidget *shown = QApplication::activeWindow();
    // The active window does not serve when there is none, when it is this dialog, hidden, or
    // itself a dialog or popup; the first visible ordinary top-level window is taken then.
    if (!shown || shown == dialog || !shown->isVisible() || shown->windowType() != Qt::Window) {
        shown = nullptr;
        for (QWidget *each : QApplication::topLevelWidgets())
            if (each != dialog && each->isVisible() && each->windowType() == Qt::Window) {
                shown = each;
                break;
            }
    }
    if (!shown)
        return;
    // The dialog is not shown yet, so its size has to be settled before half of it is subtracted.
    // A 400 by 200 dialog over a frame centred at (800, 500) goes to (600, 400).
    dialog->adjustSize();
    const QRect area = shown->frameGeometry();
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

} // namespace

Alert::Alert(QWidget *parent, const QString &message, const QString &informative) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(kit::Texts::shared()(u"app.name"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(20, 20, 20, 16);
    messageText = new QLabel(message);
    messageText->setTextFormat(Qt::PlainText);
    messageText->setWordWrap(true);
    QFont bold = messageText->font();
    bold.setWeight(QFont::DemiBold);
    messageText->setFont(bold);
    layout->addWidget(messageText);
    informativeText = new QLabel(informative);
    informativeText->setTextFormat(Qt::PlainText);
    informativeText->setWordWrap(true);
    // An empty informative text is hidden, so that it takes no room between the message and the
    // accessory.
    informativeText->setVisible(!informative.isEmpty());
    layout->addWidget(informativeText);
    accessoryPlace = new QVBoxLayout();
    accessoryPlace->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(accessoryPlace);
    buttonRow = new QWidget;
    auto *row = new QHBoxLayout(buttonRow);
    row->setContentsMargins(0, 6, 0, 0);
    // The stretch stays item 0 of the row and addButton() inserts at 1, ahead of the earlier
    // buttons: adding A and then B gives stretch, B, A.
    row->addStretch(1);
    layout->addWidget(buttonRow);
    setMinimumWidth(360);
}

QPushButton *Alert::addButton(const QString &title, bool destructive) {
    auto *button = new QPushButton(title);
    // Taken before the button is appended, so the first gets 0. The click handler captures it and
    // ask() answers it, so changing the order of a caller's addButton() calls changes what its
    // answer means.
    const int index = int(added.size());
    if (destructive)
        setTone(button, Tone::warning);
    // Buttons run from the trailing edge: the first, the default, sits at the far end.
    static_cast<QHBoxLayout *>(buttonRow->layout())->insertWidget(1, button);
    if (index == 0) {
        button->setDefault(true);
        button->setAutoDefault(true);
    } else {
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
        // take over as the default; turned off, Enter in a text field stays with the first button.
        button->setAutoDefault(false);
    }
    connect(button, &QPushButton::clicked, this, [this, index] { chosen(index); });
    added.append(button);
    return button;
}

void Alert::setAccessory(QWidget *accessory) {
    accessoryPlace->addWidget(accessory);
}

void Alert::chosen(int index) {
    // Only button clicks pass through the check; Escape and closing the window go past it.
    if (check && !check(index)) {
        QApplication::beep();
        return;
    }
    // QDialog's result 0 is the rejection; button i finishes with i + 1.
    done(index + 1);
}

QCoro::Task<int> Alert::ask() {
    // The alert can be deleted during either wait below, so this pointer is tested after each one
    // before a member is touched.
    QPointer<Alert> self(this);
    const ScreenController::Errand asking(screenOf(parentWidget()));
    // A job's question waits while the program is locked: none is answered behind the lock view.
    const bool askable = co_await ScreenController::untilAskable(screenOf(parentWidget()));
    if (!self || !askable)
        co_return -1;
    // Escape and closing the window reject: no button was chosen.
    setResult(-1);
    applyLayoutDirection(this);
    placeOverWindowInView(this);
    open();
    activateWindow();
    // Set after open(), since showing a dialog may itself give the focus to another widget.
    if (initialFocus)
        initialFocus->setFocus();
    // open() returns at once; the coroutine sleeps here until the dialog is done.
    const int answer = co_await qCoro(this, &QDialog::finished);
    if (!self)
        co_return -1;
    // Undoes the shift made in chosen(): 0, the rejection, becomes -1, 1 becomes button 0 and 2
    // becomes button 1.
    co_return answer - 1;
}

namespace {

// The alert is the parent's child while it is up and goes once answered.
struct AlertGone {
    // Weak, because the parent may delete the alert first. The destructor runs on every way out of
    // the coroutine and uses deleteLater(), as the coroutine may be resumed from inside the
    // alert's own finished signal.
    QPointer<Alert> alert;
    ~AlertGone() {
        if (alert)
            alert->deleteLater();
    }
};

} // namespace

QCoro::Task<bool> confirmDestructive(QWidget *parent, QString message, QString destructiveTitle) {
    auto *alert = new Alert(parent, message);
    AlertGone gone{alert};
    alert->addButton(kit::text(u"action.cancel"));
    alert->addButton(destructiveTitle, true);
    // Cancel answers 0 and Escape -1, so both come out as false.
    const int answer = co_await alert->ask();
    co_return answer == 1;
}

QCoro::Task<std::optional<ChequeChoices>> askChequePaperOptions(QWidget *parent) {
    auto *alert = new Alert(parent, kit::text(u"action.printCheques"), kit::text(u"cheque.paper.hint"));
    AlertGone gone{alert};
    auto *boxes = new QWidget;
    auto *column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    auto *notes = new QCheckBox(kit::text(u"cheque.paper.askNotes"));
    auto *date = new QCheckBox(kit::text(u"cheque.paper.askDate"));
    auto *payee = new QCheckBox(kit::text(u"cheque.paper.askPayee"));
    for (QCheckBox *box : {notes, date, payee})
        column->addWidget(box);
    boxes->setMinimumSize(260, 70);
    alert->setAccessory(boxes);
    alert->addButton(kit::text(u"action.preview"));
    alert->addButton(kit::text(u"action.cancel"));
    const int answer = co_await alert->ask();
    // The boxes are children of the alert, so they may be read only while it still exists.
    if (answer != 0 || !gone.alert)
        co_return std::nullopt;
    // Filled in the order of the struct's members (date, payee, notes), which differs from the
    // order the boxes are shown in.
    co_return ChequeChoices{date->isChecked(), payee->isChecked(), notes->isChecked()};
}

QCoro::Task<std::optional<VoidReason>> askVoidReason(QWidget *parent, QString prefix, QString number,
                                                     std::optional<kit::Day> reversalDay, bool posted) {
    kit::Texts &t = kit::Texts::shared();
    // The number is isolated so that "J-42" keeps its order inside Arabic text.
    const QString isolated = QChar(0x2068) + number + QChar(0x2069);
    const QString message = t(prefix + u".voidQuestion"_s, {{u"number"_s, isolated}});
    // The reversal day is looked at first: when one is given, `posted` makes no difference. The
    // prefix "invoice" with no day and `posted` true gives the key "invoice.voidPostedNowHint".
    const QString hint = t(prefix + (reversalDay ? u".voidPostedHint"_s
                                     : posted    ? u".voidPostedNowHint"_s
                                                 : u".voidDraftHint"_s));
    auto *alert = new Alert(parent, message, hint);
    AlertGone gone{alert};

    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    auto *reason = new QLineEdit;
    reason->setMinimumWidth(260);
    first->addWidget(secondaryLabel(t(u"journal.voidReason")));
    first->addWidget(reason, 1);
    column->addLayout(first);
    // Made even when no day is asked for, because the check below captures the pointer; `asksDay`
    // decides whether it is read.
    auto *dayField = new DateField(reversalDay);
    if (reversalDay) {
        auto *second = new QHBoxLayout;
        second->setSpacing(8);
        second->addWidget(secondaryLabel(t(u"journal.reversalDate")));
        second->addWidget(dayField);
        second->addStretch(1);
        column->addLayout(second);
    } else {
        // In no layout, the field would have no owner; as a hidden child of `rows` it is deleted
        // with the alert.
        dayField->setParent(rows);
        dayField->hide();
    }
    auto *refusal = new QLabel;
    refusal->setTextFormat(Qt::PlainText);
    refusal->setWordWrap(true);
    setTone(refusal, Tone::warning);
    refusal->hide();
    column->addWidget(refusal);
    rows->setMinimumWidth(380);
    alert->setAccessory(rows);
    alert->addButton(t(u"action.voidDocument"), true);
    alert->addButton(t(u"action.cancel"));
    const bool asksDay = reversalDay.has_value();
    // A blank reason, or a reversal day that is no day, keeps the alert open and says why.
    alert->check = [reason, dayField, asksDay, refusal](int button) {
        // Only the void button, index 0, is checked, so Cancel closes the alert with the reason
        // still blank.
        if (button != 0)
            return true;
        QString why;
        // One refusal shows at a time, the reason's before the day's.
        if (blanksTrimmed(reason->text()).isEmpty())
            why = kit::Texts::shared().error(kit::ServerError(u"client.reasonRequired"_s));
        else if (asksDay && !dayField->day())
            why = kit::Texts::shared().error(kit::ServerError(u"client.dateInvalid"_s));
        // Also runs when nothing is wrong, which clears and hides an earlier refusal.
        refusal->setText(why);
        refusal->setVisible(!why.isEmpty());
        return why.isEmpty();
    };
    alert->initialFocus = reason;
    const int answer = co_await alert->ask();
    if (answer != 0 || !gone.alert)
        co_return std::nullopt;
    // Answer 0 has passed the check, so the reason is not blank here and, when a day was asked
    // for, the field held a valid one.
    VoidReason out{reason->text(), asksDay ? dayField->day() : std::nullopt};
    co_return out;
}

} // namespace ui
