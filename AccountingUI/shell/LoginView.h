// The sign-in view: server, user name and password, the language switch and the sign-in button. A
// successful sign-in hands the session to `done`; only then are the server and user name remembered.
#pragma once

#include "AccountingKit/Session.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Brand.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;

namespace ui {

class Wordmark;

class LoginView : public QWidget {
    Q_OBJECT

public:
    // `note` is a text key shown while no error is.
    explicit LoginView(std::optional<QString> note, QWidget *parent = nullptr);

    std::function<void(std::shared_ptr<kit::Session>)> done;
    kit::Texts &t;

    // The address used while none is remembered.
    static QString defaultServer();
    // Whether the typed address can be tried at all: it parses, http or https, with a host.
    static std::optional<QUrl> serverUrl(const QString &typed);

    void signIn();
    void switchLanguage();

    bool isBusy() const { return busy; }
    std::optional<QString> error() const;
    QLineEdit *serverField() const { return server; }
    QLineEdit *usernameField() const { return username; }
    QLineEdit *passwordField() const { return password; }
    QPushButton *signInButton() const { return button; }
    QPushButton *languageButton() const { return language; }
    QLabel *noteLine() const { return noteLabel; }
    QLabel *errorView() const { return errorLabel; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> signInJob(QUrl url, QString user, QString secret);
    void retranslate();
    void update();
    void setError(std::optional<ErrorWording> wording);

    const std::optional<QString> note;
    std::optional<ErrorWording> shownError;
    bool busy = false;
    Wordmark *wordmark;
    QLabel *serverLabel;
    QLabel *usernameLabel;
    QLabel *passwordLabel;
    QLineEdit *server;
    QLineEdit *username;
    QLineEdit *password;
    QLabel *noteLabel;
    QLabel *errorLabel;
    QPushButton *language;
    QProgressBar *spinner;
    QPushButton *button;
    bool focused = false;
};

} // namespace ui
