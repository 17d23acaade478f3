// The fixed-asset card: one asset of the company with the depreciation the server reckons for it as of
// the working day, laid out by hand over the API's own card record (no draft type), with its record
// commands and the flow of assets through it (AssetCommands.cpp).
#pragma once

#include "AccountingUI/framework/Screen.h"
#include "assets/Records.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AccountField;
class DateField;

class AssetController : public ScreenController {
    Q_OBJECT

public:
    AssetController(std::shared_ptr<kit::CompanyBooks> books,
                    std::optional<Components::Schemas::AssetView> saved, QWidget *parent = nullptr);
    ~AssetController() override;

    // Code, name and purchase day empty, cost "0", nothing else.
    static const Components::Schemas::AssetCard &emptyCard();

    const std::shared_ptr<kit::CompanyBooks> books;
    Components::Schemas::AssetCard card;
    std::optional<Components::Schemas::AssetView> saved;
    bool isChanged = false;
    bool isEditing = false;
    bool isRebuilt = false;

    QLineEdit *const codeField;
    QLineEdit *const nameField;
    QLineEdit *const typeField;
    QLineEdit *const supplierField;
    DateField *const boughtField;
    QLineEdit *const locationField;
    QLineEdit *const employeeField;
    QLineEdit *const costField;
    QLineEdit *const lifeField;
    DateField *const soldField;
    AccountField *const assetAccount;
    AccountField *const expenseAccount;
    AccountField *const accumulatedAccount;
    QRadioButton *const sold;
    QRadioButton *const exists;
    QLineEdit *const yearly;
    QLineEdit *const value;
    QLineEdit *const monthly;
    QLineEdit *const accumulated;
    QLineEdit *const net;
    QLabel *const placeLabel; // the asset's number, or new

    void show(const Components::Schemas::AssetView &view);
    QString screenTitle() const override;
    bool hasUnsavedChanges() const override { return isEditing && isChanged; }
    QString unsavedQuestion() const override;
    std::optional<Place> place() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;
    void cancelOperation() override;

    // The tab order: the sale day last, only while "sold" is chosen.
    QList<QLineEdit *> editableControls() const;
    // Every typed control, the sale day too whether or not "sold" is chosen.
    QList<QLineEdit *> allControls() const;
    void refreshFields();
    void showField(QLineEdit *control);
    void showFigures();
    // Reads one control into the card; a ServerError leaves the card as it was.
    void commit(QLineEdit *control);
    // The field being typed in, when it is one of the card's.
    QLineEdit *editedField() const;
    void moveFocus(int step);
    void closeSuggestions();
    // Sets the radios from the choice; "held" exactly when not sold.
    void markSale(bool isSold);
    void saleChosen(bool isSold);
    // Text a focus change could not take: kept in its field with its error, and the save refused until it
    // is typed again or reverted with Escape.
    const QMap<QLineEdit *, std::exception_ptr> &refusedFields() const { return refused; }

    // The flow of records (AssetCommands.cpp).
    QCoro::Task<void> go(Components::Schemas::AssetStep step, bool quiet);
    QCoro::Task<void> newRecord();
    void edit();
    QCoro::Task<void> cancelEditing();
    QCoro::Task<void> saveCard();
    QCoro::Task<void> deleteCard();
    void openHistory();
    QCoro::Task<void> loadFirst();
    void openRegister();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void onBusyChange() override;

private:
    void buildView();
    void lockWhileBusy();
    void typed(QLineEdit *control);
    void endEditing(QLineEdit *control);
    bool commitShown(QLineEdit *control);
    void focusControl(QLineEdit *control);
    QCoro::Task<bool> mayDiscard();
    QCoro::Task<void> stepJob(Components::Schemas::AssetStep step, bool quiet);
    QCoro::Task<void> saveJob();
    QCoro::Task<void> deleteJob(QString id);
    // Shows the last asset; none at all leaves the card as it is.
    QCoro::Task<void> showLast();

    QList<std::pair<QLineEdit *, std::optional<QString> Components::Schemas::AssetCard::*>>
    optionalTexts() const;
    QList<std::pair<AccountField *, std::optional<QString> Components::Schemas::AssetCard::*>>
    accountFields() const;

    QMap<QLineEdit *, std::exception_ptr> refused;
    QPointer<QLineEdit> editing;
    bool built = false;
    bool refreshing = false;
};

} // namespace ui
