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
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

LockView::LockView(QString name, Check check, std::function<void()> logout, QWidget *parent)
    : QWidget(parent), t(kit::Texts::shared()), check(std::move(check)), logout(std::move(logout)) {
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
    password->setFixedWidth(260);
    password->setTextMargins(6, 0, 6, 0); // the hint and the dots clear of the field's edge
    stack->addWidget(password, 0, Qt::AlignHCenter);
    // The whole width, its text centred: a wrapping label placed by the layout at its preferred width
    // gets the height of its text at the layout's width, and a second line was cut in half.
    errorLabel = errorLine(this);
    stack->addWidget(errorLabel);
    auto *row = new QHBoxLayout();
    logoutCommand = new QPushButton(this);
    unlockCommand = prominentButton(this);
    row->addStretch(1);
    row->addWidget(logoutCommand);
    row->addWidget(unlockCommand);
    row->addStretch(1);
    stack->addLayout(row);
    // Under the buttons while the server checks the password, as the sign-in shows it: a hung server
    // leaves no doubt that the press was taken. Its room is kept, so that nothing moves as it comes.
    auto *checking = smallSpinner(this);
    checking->setObjectName(u"checking"_s);
    QSizePolicy kept = checking->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    checking->setSizePolicy(kept);
    stack->addWidget(checking, 0, Qt::AlignHCenter);
    outer->addLayout(stack);
    outer->addStretch(1);

    connect(password, &QLineEdit::returnPressed, this, &LockView::unlock);
    connect(password, &QLineEdit::textChanged, this, &LockView::update);
    connect(unlockCommand, &QPushButton::clicked, this, &LockView::unlock);
    connect(logoutCommand, &QPushButton::clicked, this, [this] {
        if (this->logout)
            this->logout();
    });
    parts = {symbol, nameLabel, password, errorLabel, logoutCommand, unlockCommand, checking};
    connect(&t, &kit::Texts::languageChanged, this, [this] { speak(t.language()); });
    speak(t.language());
}

void LockView::speak(kit::Language language) {
    spoken = language;
    retranslate();
}

void LockView::retranslate() {
    password->setPlaceholderText(t.text(u"login.password", spoken));
    logoutCommand->setText(t.text(u"action.logout", spoken));
    unlockCommand->setText(t.text(u"action.unlockProgram", spoken));
    const Qt::LayoutDirection direction = spoken.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    for (QWidget *part : std::as_const(parts))
        part->setLayoutDirection(direction);
    // The name and the password on the reading side, as applyLayoutDirection puts them.
    const Qt::Alignment side = Qt::AlignAbsolute | (spoken.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    password->setAlignment(Qt::AlignVCenter | side);
    errorLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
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
        shownError = ErrorWording::ofFailure(std::current_exception());
        password->clear();
        update();
    }
}

void LockView::showError(const std::exception_ptr &failure) {
    shownError = ErrorWording::ofFailure(failure);
    update();
}

std::optional<QString> LockView::error() const {
    return shownError ? std::optional(shownError->text(spoken)) : std::nullopt;
}

void LockView::update() {
    errorLabel->setVisible(shownError.has_value());
    errorLabel->setText(error().value_or(QString()));
    unlockCommand->setEnabled(!busy && !password->text().isEmpty());
    if (auto *checking = findChild<QProgressBar *>(u"checking"_s, Qt::FindDirectChildrenOnly))
        checking->setVisible(busy);
}

} // namespace ui
