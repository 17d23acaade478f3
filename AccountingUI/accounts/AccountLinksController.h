// The company's default accounts: one account field per link, loaded when the screen opens, and only the
// changed links sent back when it is saved.
#pragma once

#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Screen.h"

#include <QMap>

#include <memory>
#include <optional>

class QGridLayout;
class QLayout;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountLinksController : public ScreenController {
    Q_OBJECT

public:
    using Links = QMap<Components::Schemas::DefaultAccountKey, QString>;
    using Changes = QMap<Components::Schemas::DefaultAccountKey, std::optional<QString>>;

    explicit AccountLinksController(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    // The links as last loaded or saved; none until the first load.
    std::optional<Links> kept;
    // One field per key, in the keys' order.
    QList<std::pair<Components::Schemas::DefaultAccountKey, AccountField *>> fields;

    QString screenTitle() const override;
    bool hasUnsavedChanges() const override { return !changes().isEmpty(); }
    CommandList commands() override;
    ScreenController *freshCopy() override;

    // The links whose field now holds another account than the one it was given; none removes the link.
    Changes changes() const;
    QCoro::Task<void> load();
    QCoro::Task<void> save();
    void search();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool commit(AccountField *field);
    void moveFocus(AccountField *from, int step);
    AccountField *editedField() const;
    void enableFields();
    void fitNames();
    // The busy wrapper's jobs: the links read and shown, the changes sent and kept.
    QCoro::Task<void> reading();
    QCoro::Task<void> saving(Changes changed);
    void show(const Links &links);
    std::optional<QString> idIn(const AccountField *field) const;

    // The account id each field was last given, so that a link to an account the books lack is not
    // dropped unless the user changes it.
    QMap<Components::Schemas::DefaultAccountKey, std::optional<QString>> given;
    bool started = false;
    QLayout *fitting = nullptr;
    QGridLayout *beside = nullptr; // the two halves side by side
};

} // namespace ui
