// The company's registration with the tax authority's electronic-invoicing service: which tax it declares,
// the seller's name and numbers, the client identity and secret the service issued, the first day sent and
// whether invoices go out when saved. The edits live in a model that a rebuilt copy of the screen shares.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/Screen.h"
#include "invoices/Records.h"
#include "records/Identity.h"

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kit {
class CompanyBooks;
}

namespace ui {

class DateField;

struct TaxRegistrationModel {
    Components::Schemas::Taxpayer taxpayer = Components::Schemas::Taxpayer::salesTax;
    QString sellerName;
    QString taxNumber;
    QString incomeSource;
    QString clientId;
    // As typed, write-only: emptied whenever the model is filled from the server, sent only when typed.
    QString secret;
    std::optional<kit::Day> start = kit::Day::today();
    bool sendsOnSave = false;
    bool hasSecret = false;
    bool isLoaded = false;
    bool mayEdit = false;
    // The input as last read or saved: what the unsaved-changes test compares with.
    std::optional<Components::Schemas::TaxRegistrationInput> saved;

    // What the model stands for: numbers in Latin digits and trimmed, the identity trimmed, the seller as
    // typed, the secret only when one was typed.
    Components::Schemas::TaxRegistrationInput input(const kit::Day &start) const;
    std::optional<Components::Schemas::TaxRegistrationInput> currentInput() const;
    // Fills the model from the server's registration. Without one every field starts as a new registration
    // with the company's name as seller, so that no typed value stands as if it were saved.
    void load(const std::optional<Components::Schemas::TaxRegistrationView> &registration,
              const Components::Schemas::CompanyInfo &company);
};

class TaxRegistrationView;

class TaxRegistrationController : public ScreenController {
    Q_OBJECT

public:
    TaxRegistrationController(std::shared_ptr<kit::CompanyBooks> books,
                              std::shared_ptr<TaxRegistrationModel> model = nullptr,
                              QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    const std::shared_ptr<TaxRegistrationModel> model;

    QString screenTitle() const override;
    bool hasUnsavedChanges() const override;
    QString unsavedQuestion() const override;
    ScreenController *freshCopy() override;
    CommandList commands() override;

    bool canSave() const { return !isBusy && hasUnsavedChanges(); }
    TaxRegistrationView *form() const { return view; }

    QCoro::Task<void> reload();
    QCoro::Task<void> save();
    QCoro::Task<void> discard();

protected:
    void showEvent(QShowEvent *event) override;
    void onBusyChange() override;

private:
    QCoro::Task<void> reading();
    QCoro::Task<void> saving();
    void edited();

    TaxRegistrationView *view;
    bool readStarted = false;
};

// The registration's form over the model; every edit goes into the model at once.
class TaxRegistrationView : public QWidget {
    Q_OBJECT

public:
    TaxRegistrationView(std::shared_ptr<TaxRegistrationModel> model, std::function<void()> edited,
                        QWidget *parent = nullptr);

    // Shows what the model holds: nothing before it is loaded, every field disabled without the right.
    void refresh();
    // While the screen's job runs (a save whose answer replaces the model) the form takes no input: its
    // text fields turn read-only, a choice snaps back to the model's.
    void setLocked(bool locked);

    QRadioButton *salesTax;
    QRadioButton *incomeTax;
    QLineEdit *sellerName;
    QLineEdit *taxNumber;
    QLineEdit *incomeSource;
    QLineEdit *clientId;
    QLineEdit *secret; // masked
    DateField *start;
    QCheckBox *sendsOnSave;
    QLabel *hint;

private:
    void connectField(QLineEdit *field, QString TaxRegistrationModel::*member);

    std::shared_ptr<TaxRegistrationModel> model;
    std::function<void()> edited;
    QWidget *formArea;
    bool filling = false;
    bool isLocked = false;
};

} // namespace ui
