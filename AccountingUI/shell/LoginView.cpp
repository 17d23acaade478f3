/*
 * Collects server address, user name and password, signs in, and hands the resulting session to
 * the `done` callback. `signIn` checks the input and sets `busy`, then `signInJob` waits for the
 * server and either remembers the address and name or shows the failure. Errors and the note are
 * kept as wordings or keys rather than finished texts, so `retranslate`, run on each language
 * change, can show them in the new language. `update` derives visibility and the button's state
 * and has to follow any change of `busy`, the note or the error.
 */
#include "AccountingUI/shell/LoginView.h"

#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

LoginView::LoginView(std::optional<QString> note, QWidget *parent)
    : QWidget(parent), t(kit::Texts::shared()), note(std::move(note)) {
    setFixedWidth(400);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(28, 28, 28, 28);
    stack->setSpacing(16);

    wordmark = new Wordmark(QString(), this);
    stack->addWidget(wordmark, 0, Qt::AlignHCenter);

    auto *form = new QFormLayout();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    serverLabel = new QLabel(this);
    usernameLabel = new QLabel(this);
    passwordLabel = new QLabel(this);
    // Address and user name come from the last successful sign-in, if there was one; the password
    // is never stored.
    server = new QLineEdit(QSettings().value(u"server"_s, defaultServer()).toString(), this);
    // An explicit direction stops the field from inheriting the view's, so an address keeps its
    // left-to-right order in a right-to-left interface.
    server->setLayoutDirection(Qt::LeftToRight);
    username = new QLineEdit(QSettings().value(u"username"_s).toString(), this);
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(serverLabel, server);
    form->addRow(usernameLabel, username);
    form->addRow(passwordLabel, password);
    stack->addLayout(form);

    noteLabel = new QLabel(this);
    noteLabel->setWordWrap(true);
    noteLabel->setForegroundRole(QPalette::PlaceholderText);
    stack->addWidget(noteLabel);
    errorLabel = errorLine(this);
    stack->addWidget(errorLabel);

    auto *row = new QHBoxLayout();
    language = new QPushButton(this);
    language->setFlat(true);
    language->setCursor(Qt::PointingHandCursor);
    // A click switches the language and leaves the focus in the field being typed into.
    language->setFocusPolicy(Qt::TabFocus);
    row->addWidget(language);
    row->addStretch(1);
    spinner = smallSpinner(this);
    row->addWidget(spinner);
    button = prominentButton(this);
    row->addWidget(button);
    stack->addLayout(row);

    // The view watches the key presses of all three fields itself, to give Return a different
    // meaning in each; see `eventFilter`.
    server->installEventFilter(this);
    username->installEventFilter(this);
    password->installEventFilter(this);
    connect(username, &QLineEdit::textChanged, this, &LoginView::update);
    connect(password, &QLineEdit::textChanged, this, &LoginView::update);
    connect(button, &QPushButton::clicked, this, &LoginView::signIn);
    connect(language, &QPushButton::clicked, this, &LoginView::switchLanguage);
    connect(&t, &kit::Texts::languageChanged, this, &LoginView::retranslate);
    // Comes last, because it fills in the texts left empty above and ends in `update`, which
    // touches nearly every widget.
    retranslate();
}

QString LoginView::defaultServer() {
    return u"http://127.0.0.1:8080"_s;
}

std::optional<QUrl> LoginView::serverUrl(const QString &typed) {
    const QUrl url(typed, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void LoginView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first show places the focus: in the user name if that is empty, else in the
    // password. Later shows leave it where it is.
    if (focused)
        return;
    focused = true;
    (username->text().isEmpty() ? username : password)->setFocus(Qt::OtherFocusReason);
}

bool LoginView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return on the main keyboard and Enter on the keypad are distinct keys in Qt, so both are
        // tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == username)
                password->setFocus(Qt::TabFocusReason);
            else if (watched == password)
                signIn();
            // Returning true ends the event here, so the fields never see Return and do not emit
            // `returnPressed`.
            return true; // the server field takes Return as nothing
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LoginView::signIn() {
    // The same conditions as `update` uses for the button, repeated because Return in the password
    // field comes here without it.
    if (busy || username->text().isEmpty() || password->text().isEmpty())
        return;
    const std::optional<QUrl> url = serverUrl(server->text());
    if (!url) {
        // An address that cannot be parsed gets the same wording key as an unreachable server
        // would suggest, and nothing is sent.
        setError(ErrorWording::ofKey(u"error.client.offline"_s));
        return;
    }
    // Say so before sending: the password would travel in the clear.
    if (!kit::Session::acceptsServer(*url)) {
        setError(ErrorWording::ofKey(u"error.client.insecureServer"_s));
        return;
    }
    // Set before `setError`, whose `update` then shows the spinner and disables the button
    // together with clearing the old error.
    busy = true;
    setError(std::nullopt);
    signInJob(*url, username->text(), password->text());
}

// The parameters are taken by value, since a coroutine keeps references as references and
// `signIn`'s locals are gone once it returns.
QCoro::Task<void> LoginView::signInJob(QUrl url, QString user, QString secret) {
    QPointer<LoginView> self(this);
    // Read before the wait, because the fields stay editable during it; what is remembered is the
    // address actually used, as typed.
    const QString typedServer = server->text();
    try {
        std::shared_ptr<kit::Session> session = co_await kit::Session::login(url, user, secret);
        if (!self)
            co_return;
        // Reached only after a successful login, so a mistyped address or name does not replace
        // the remembered one.
        QSettings settings;
        settings.setValue(u"server"_s, typedServer);
        settings.setValue(u"username"_s, user);
        // The callback is copied and the state settled beforehand, as the view may no longer exist
        // once the call returns. Nothing after it may use a member.
        const auto callback = done;
        busy = false;
        update();
        if (callback)
            callback(std::move(session)); // may close and delete this view
    } catch (const std::exception &) {
        if (!self)
            co_return;
        // Emptying the field also keeps the button disabled until a password is typed again, even
        // though `busy` ends here.
        password->clear();
        busy = false;
        setError(ErrorWording::ofFailure(std::current_exception()));
    }
}

void LoginView::switchLanguage() {
    // A toggle: Arabic goes to English, and any other language to Arabic. The texts here change in
    // `retranslate`, on the `languageChanged` signal.
    useLanguage(t.language() == kit::Language::ar ? kit::Language::en : kit::Language::ar);
}

std::optional<QString> LoginView::error() const {
    // The text is made anew on each call, so the same error reads in the current language after a
    // switch.
    return shownError ? std::optional(shownError->text()) : std::nullopt;
}

void LoginView::setError(std::optional<ErrorWording> wording) {
    shownError = std::move(wording);
    update();
    // Skipped when the view is itself the top-level window; otherwise the window around it is
    // resized, as a shown or hidden error line changes the height needed.
    if (window() != this)
        window()->adjustSize(); // the window follows the view's height
}

void LoginView::retranslate() {
    setLayoutDirection(t.language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    wordmark->setLabel(t(u"app.name"));
    serverLabel->setText(t(u"login.server"));
    usernameLabel->setText(t(u"login.username"));
    passwordLabel->setText(t(u"login.password"));
    language->setText(t(u"action.language"));
    button->setText(t(u"login.button"));
    // The address, the user name and a server's error code are Latin texts, on the reading side too.
    for (QWidget *view : std::initializer_list<QWidget *>{server, username, password, noteLabel, errorLabel})
        alignToReadingSide(view);
    // Needed here because the note and the error get their translated texts in `update`, not
    // above.
    update();
}

void LoginView::update() {
    // The note gives way to an error and returns once that is cleared, so the two never show
    // together.
    noteLabel->setVisible(note && !shownError);
    if (note)
        noteLabel->setText(t(*note));
    errorLabel->setVisible(shownError.has_value());
    errorLabel->setText(error().value_or(QString()));
    spinner->setVisible(busy);
    button->setEnabled(!busy && !username->text().isEmpty() && !password->text().isEmpty());
}

} // namespace ui
