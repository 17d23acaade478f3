// The journals family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/frame/FirstSteps.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/journals/JournalListController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// Sets the flag before handing the screen back, so it is already in place when the caller first
// shows it. openingEntry builds the same class without the flag and starts its entry itself.
ScreenController *journalEntry(const Books &books, ScreenKind) {
    auto *screen = new JournalEntryController(books);
    screen->loadsLastWhenShown = true;
    return screen;
}

} // namespace

// Merges this family's entries into tables that other families also fill; a key inserted twice
// keeps the value inserted last, so each kind belongs to one family.
void addJournalsMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Journals.
        {ScreenKind::journal, journalEntry},
        {ScreenKind::journals,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new JournalListController(books, kit::JournalSearch());
         }},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Journals.
        {u"journal"_s,
         openSaved<JournalEntryController, Components::Schemas::JournalView, &kit::CompanyBooks::journal>},
    });
}

// The opening entry starts new on the year's first day.
ScreenController *openingEntry(const std::shared_ptr<kit::CompanyBooks> &books) {
    auto *entry = new JournalEntryController(books);
    // `books` is dereferenced to find the day, so it must not be null. The caller receives an
    // entry that is already started.
    entry->start(std::nullopt, FirstStepsController::openingDayOf(*books),
                 Components::Schemas::EntryKind::opening);
    return entry;
}

} // namespace ui
