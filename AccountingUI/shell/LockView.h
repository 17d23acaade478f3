// What the main window shows while the program is locked: the user's name, the password and log out.
#pragma once

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Brand.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class LockView : public QWidget {
    Q_OBJECT

public:
    using Check = std::function<QCoro::Task<void>(QString)>;
    LockView(QString name, Check check, std::function<void()> logout, QWidget *parent = nullptr);

    kit::Texts &t;
    void unlock();

    QLineEdit *passwordField() const { return password; }
    QPushButton *unlockButton() const { return unlockCommand; }
    QPushButton *logoutButton() const { return logoutCommand; }
    std::optional<QString> error() const;
    // Says why the view's command did nothing (a log-out while another leave check waits).
    void showError(const std::exception_ptr &failure);
    bool isBusy() const { return busy; }
    // Its texts and direction in the language: the interface's, or the one a switch waits to show.
    void speak(kit::Language language);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> unlockTask(QString typed);
    void update();
    // Texts, direction and the last error in the language spoken, after a live switch too.
    void retranslate();

    Check check;
    std::function<void()> logout;
    QLineEdit *password;
    QLabel *errorLabel;
    QPushButton *logoutCommand;
    QPushButton *unlockCommand;
    std::optional<ErrorWording> shownError;
    kit::Language spoken;
    QList<QWidget *> parts; // its own, not the window's content it keeps while locked
    bool busy = false;
};

} // namespace ui
