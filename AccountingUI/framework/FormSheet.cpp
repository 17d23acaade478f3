#include "AccountingUI/framework/FormSheet.h"

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/SheetBody.h"
#include "AccountingUI/framework/SheetFoot.h"
#include "AccountingUI/framework/keys/BusyPresses.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

FormSheet::FormSheet(QWidget *parent, QString title, QString button, int width,
                     std::function<QCoro::Task<void>()> saveAction, std::function<void()> cancelAction)
    : QDialog(parent), save(std::move(saveAction)), cancel(std::move(cancelAction)) {
    kit::Texts &t = kit::Texts::shared();
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    setFixedWidth(width);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(14);
    auto *heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    stack->addWidget(heading);
    auto *content = new QWidget;
    form = new QFormLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    body = new SheetBody(this, content);
    stack->addWidget(body, 1);
    errorLine = new QLabel;
    errorLine->setTextFormat(Qt::PlainText);
    errorLine->setWordWrap(true);
    setTone(errorLine, Tone::warning);
    errorLine->hide();
    stack->addWidget(errorLine);
    confirm = new QPushButton(t.find(button).value_or(button));
    connect(confirm, &QPushButton::clicked, this, [this] { runSave(); });
    const SheetFoot foot = sheetFoot(this, confirm);
    cancelling = foot.cancel;
    spinner = foot.spinner;
    spinner->hide();
    stack->addLayout(foot.row);
    applyLayoutDirection(this);
}

QString FormSheet::error() const {
    return errorLine->text();
}

void FormSheet::setError(const QString &text) {
    errorLine->setTextFormat(Qt::PlainText);
    errorLine->setText(text);
    errorLine->setVisible(!text.isEmpty());
    fitError();
}

void FormSheet::fitError() {
    // The sheet grows with its message, however many lines it wraps to, so its buttons stay whole; past
    // its window's height the fields give it room.
    if (isVisible())
        refit();
}

void FormSheet::refit() {
    if (isVisible()) // a sheet not yet shown is fitted as it shows
        body->fit();
}

void FormSheet::setBusy(bool value) {
    busy = value;
    spinner->setVisible(value);
    // What is sent is what shows: typing and choices wait for the answer.
    refuseInputWhileBusy(this, value);
    // The confirm button reached by Tab and pressed by a key: disabled with the focus, it would hand the
    // focus on to the first field, its text selected for the next key. The sheet holds it meanwhile.
    // The focus the sheet held goes back to the button at the end (a refused field took it before).
    if (value && confirm->hasFocus())
        setFocus(Qt::OtherFocusReason);
    confirm->setEnabled(!value);
    if (!value && focusWidget() == this)
        confirm->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> FormSheet::runSave() {
    if (busy || !save)
        co_return;
    QPointer<FormSheet> self(this);
    setBusy(true);
    errorLine->clear();
    errorLine->hide();
    refused = nullptr;
    QObject::disconnect(refusalStands);
    std::exception_ptr failure;
    try {
        co_await save();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        showErrorText(errorLine, failure);
        errorLine->show();
        fitError();
        focusRefused();
        withdrawOnceTyped();
    }
    setBusy(false);
}

void FormSheet::withdrawOnceTyped() {
    // As a reason beside a field goes once the field is typed over: the fault it names is being mended.
    auto *field = qobject_cast<QLineEdit *>(refused.data());
    if (!field)
        return;
    refusalStands = connect(field, &QLineEdit::textChanged, this, [this] {
        QObject::disconnect(refusalStands);
        setError({});
    });
}

void FormSheet::focusRefused() {
    if (!refused || !refused->isVisible() || !refused->isEnabled())
        return;
    refused->setFocus(Qt::OtherFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(refused.data()))
        line->selectAll();
}

void FormSheet::showEvent(QShowEvent *event) {
    // A value the form was given (a name to change) shows its start when cut; its rows hold their own.
    QList<QWidget *> views;
    for (int row = 0; row < form->rowCount(); ++row)
        for (const auto role : {QFormLayout::FieldRole, QFormLayout::SpanningRole})
            if (QLayoutItem *item = form->itemAt(row, role); item && item->widget())
                views.append(item->widget());
    holdTextViews(views);
    QDialog::showEvent(event);
    if (QWidget *focused = focusWidget(); focused && focused != this && !qobject_cast<QPushButton *>(focused))
        return;
    // The first field in the focus chain: a typed key goes where the user looks first.
    for (QWidget *next = nextInFocusChain(); next && next != this; next = next->nextInFocusChain()) {
        if (!isAncestorOf(next) || !next->isVisibleTo(this) || !next->isEnabled() ||
            !(next->focusPolicy() & Qt::TabFocus) || qobject_cast<QPushButton *>(next))
            continue;
        next->setFocus(Qt::TabFocusReason);
        if (auto *line = qobject_cast<QLineEdit *>(next))
            line->selectAll();
        return;
    }
}

void FormSheet::open() {
    openWhenAskable(this);
}

void FormSheet::reject() {
    if (cancel)
        cancel();
    else
        QDialog::reject();
}

bool presentsSheet(const QWidget *screen) {
    if (!screen)
        return false;
    for (const QDialog *dialog : screen->findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
        if (dialog->isVisible())
            return true;
    return false;
}

void dismissAllSheets(const QPointer<QWidget> &screen) {
    if (!screen)
        return;
    for (QDialog *dialog : screen->findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
}

} // namespace ui
