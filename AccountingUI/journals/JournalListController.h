// The journal list: the company's entries a page of 100 at a time under a search, the next page loaded when
// the last row comes into view, and the search sheet that sets what the list shows.
#pragma once

#include "AccountingKit/ledger/JournalSearch.h"
#include "AccountingUI/cards/ListController.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/PagedList.h"
#include "journals/Records.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class DateField;

// The search sheet: number, month and year, day, author, amount and description. `done` gets the finished
// search, or none on Cancel; the list closes the sheet.
class JournalSearchView : public FormSheet {
    Q_OBJECT

public:
    using Authors = std::function<QCoro::Task<QList<Components::Schemas::Author>>()>;

    JournalSearchView(QWidget *parent, kit::JournalSearch search, Authors authors,
                      std::function<void(std::optional<kit::JournalSearch>)> done);

    QLineEdit *const number;
    QComboBox *const month;
    QLineEdit *const year;
    DateField *const date;
    QComboBox *const author;
    QLineEdit *const total;
    QLineEdit *const text;

    // The fields read and checked; the first failure is thrown and the sheet stays open.
    kit::JournalSearch finished() const;
    // A whole number of at most 7 characters with an optional sign; none when blank, nothing when invalid.
    static std::optional<std::optional<qint64>> whole(const QString &typed);
    QCoro::Task<void> fetchAuthors();

private:
    kit::JournalSearch search;
    Authors authors;
    QList<Components::Schemas::Author> people;
};

class JournalListController : public ListController<Components::Schemas::JournalSummary>,
                              public PagedRows<Components::Schemas::JournalSummary> {
    Q_OBJECT

public:
    JournalListController(std::shared_ptr<kit::CompanyBooks> books, kit::JournalSearch search,
                          QWidget *parent = nullptr);

    kit::JournalSearch search;
    QLabel *const searchText;
    QLabel *const count;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;
    CommandList commands() override;
    bool mayEdit() const override { return true; }
    Grid::Row gridRow(const Components::Schemas::JournalSummary &entry) const override;
    void open(const std::optional<Components::Schemas::JournalSummary> &entry) override;

    // Page 1 of the search; a failure keeps what was shown.
    QCoro::Task<void> apply(kit::JournalSearch wanted);
    void reachedEnd();
    QCoro::Task<void> loadNextPage();
    void showResults();
    QStringList searchParts() const;
    void openSelected();
    void editSearch();
    void searchDone(std::optional<kit::JournalSearch> wanted);

protected:
    QCoro::Task<void> loadRows() override;
    QList<QWidget *> aboveGrid() override;
    QList<QWidget *> besideMessage() override;

private:
    QCoro::Task<void> firstPage(kit::JournalSearch wanted);
    QCoro::Task<void> nextPage(qint64 number);
    QCoro::Task<void> applyAndFocus(kit::JournalSearch wanted);
};

} // namespace ui
