// The company card: names, tax number and phone, the logo, the two letterheads, the printed notes and
// options, the default tax percent and the stock costing method. The edits live in a model that a rebuilt
// copy of the screen shares, so that a language switch keeps them.
#pragma once

#include "AccountingUI/framework/Screen.h"
#include "company/Records.h"
#include "stockreports/Records.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kit {
class CompanyBooks;
}

namespace ui {

// What the card screen edits, against what was last read from or written to the server.
struct CompanyCardModel {
    std::optional<Components::Schemas::CompanyCard> card;
    std::optional<QByteArray> logo;
    QStringList ar; // always five lines once loaded
    QStringList en;
    QString tax; // as typed
    Components::Schemas::CostMethod costMethod = Components::Schemas::CostMethod::average;
    Components::Schemas::CostMethod savedMethod = Components::Schemas::CostMethod::average;
    bool mayEdit = false;
    std::optional<Components::Schemas::CompanyCard> savedCard;
    std::optional<QByteArray> savedLogo;

    // Exactly five lines: the given ones, then empty ones.
    static QStringList letterheadLines(const QList<QString> &lines);
    // Up to the last line holding more than blanks and tabs; the lines as typed.
    static QList<QString> trimmedLetterhead(const QStringList &lines);
    // The card to save; none before a load and while the tax is no amount.
    std::optional<Components::Schemas::CompanyCard> editedCard() const;
    bool isChanged() const;
    // Shows the card and logo as the saved state.
    void take(const Components::Schemas::CompanyCard &card, const std::optional<QByteArray> &logo);
};

class CompanyCardView;

class CompanyController : public ScreenController {
    Q_OBJECT

public:
    CompanyController(std::shared_ptr<kit::CompanyBooks> books, std::shared_ptr<CompanyCardModel> model = nullptr,
                      QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    const std::shared_ptr<CompanyCardModel> model;
    // Where the open panel of the logo answers; tests replace it.
    std::function<QCoro::Task<std::optional<QString>>()> askLogoPath;

    CommandList commands() override;
    QString screenTitle() const override;
    bool hasUnsavedChanges() const override;
    QString unsavedQuestion() const override;
    ScreenController *freshCopy() override;

    CompanyCardView *view() const { return cardView; }

    QCoro::Task<void> load();
    QCoro::Task<void> save();
    QCoro::Task<void> revert();
    QCoro::Task<void> chooseLogo();
    void removeLogo();

protected:
    void onBusyChange() override;

private:
    void changed();

    CompanyCardView *cardView;
};

// The card's fields over the model; every edit goes into the model at once.
class CompanyCardView : public QWidget {
    Q_OBJECT

public:
    CompanyCardView(std::shared_ptr<CompanyCardModel> model, std::function<void()> chooseLogo,
                    std::function<void()> edited, QWidget *parent = nullptr);

    // Shows what the model holds: nothing before a card is loaded.
    void refresh();
    // While the screen's job runs (a save whose answer replaces the model) the fields take no input: text
    // fields turn read-only, a choice snaps back to the model's.
    void setLocked(bool locked);
    // After the screen's own mirroring: the Arabic letterhead right to left, the English left to right.
    void keepLetterheadDirections();

    QLineEdit *nameAr, *nameEn, *taxNumber, *phone, *tax;
    QPushButton *logoBox;
    QList<QLineEdit *> arLines, enLines;
    QPlainTextEdit *invoiceNotes, *statementNotes;
    QCheckBox *cashByDefault, *printsAddress, *printsTime, *printsBalance, *requireApproval;
    QComboBox *costMethod;

private:
    void edit(const std::function<void(Components::Schemas::CompanyCard &)> &change);

    std::shared_ptr<CompanyCardModel> model;
    std::function<void()> edited;
    QWidget *column;
    QWidget *arabicHead = nullptr;
    QWidget *englishHead = nullptr;
    bool filling = false;
    bool isLocked = false;
};

} // namespace ui
