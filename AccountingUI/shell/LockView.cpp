#include "AccountingUI/shell/LockView.h"

#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/Layout.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

LockView::LockView(QString name, Check check, std::function<void()> logout, QWidget *parent)
    : QWidget(parent), t(kit::Texts::shared()), check(std::move(check)), logout(std::move(logout)) {
    setLayoutDirection(t.language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto *stack = new QVBoxLayout();
    stack->setSpacing(16);
    auto *symbol = new QLabel(this);
    followAppearance(symbol,
                     [symbol] { symbol->setPixmap(QIcon::fromTheme(u"object-locked"_s).pixmap(44, 44)); });
    stack->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *nameLabel = new QLabel(name, this);
    QFont font = nameLabel->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setWeight(QFont::DemiBold);
    nameLabel->setFont(font);
    stack->addWidget(nameLabel, 0, Qt::AlignHCenter);
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(t(u"login.password"));
    password->setFixedWidth(260);
    stack->addWidget(password, 0, Qt::AlignHCenter);
    errorLabel = errorLine(this);
    stack->addWidget(errorLabel, 0, Qt::AlignHCenter);
    auto *row = new QHBoxLayout();
    logoutCommand = new QPushButton(t(u"action.logout"), this);
    unlockCommand = prominentButton(this);
    unlockCommand->setText(t(u"action.unlockProgram"));
    row->addStretch(1);
    row->addWidget(logoutCommand);
    row->addWidget(unlockCommand);
    row->addStretch(1);
    stack->addLayout(row);
    outer->addLayout(stack);
    outer->addStretch(1);

    connect(password, &QLineEdit::returnPressed, this, &LockView::unlock);
    connect(password, &QLineEdit::textChanged, this, &LockView::update);
    connect(unlockCommand, &QPushButton::clicked, this, &LockView::unlock);
    connect(logoutCommand, &QPushButton::clicked, this, [this] {
        if (this->logout)
            this->logout();
    });
    applyLayoutDirection(this);
    update();
}

void LockView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    password->setFocus(Qt::OtherFocusReason);
}

void LockView::unlock() {
    if (busy || password->text().isEmpty())
        return;
    busy = true;
    update();
    unlockTask(password->text());
}

QCoro::Task<void> LockView::unlockTask(QString typed) {
    QPointer<LockView> self(this);
    const Check checking = check;
    try {
        co_await checking(typed);
        if (!self)
            co_return;
        busy = false;
        update();
    } catch (const std::exception &) {
        if (!self)
            co_return;
        busy = false;
        shownError = t.error(std::current_exception());
        password->clear();
        update();
    }
}

void LockView::update() {
    errorLabel->setVisible(shownError.has_value());
    errorLabel->setText(shownError.value_or(QString()));
    unlockCommand->setEnabled(!busy && !password->text().isEmpty());
}

} // namespace ui
