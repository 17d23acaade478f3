// The text fields that show suggestions under themselves while the user types (the account field, the
// pick field). A screen, and the lines base for the fields around its table, drives them all alike: every
// change of the text asks for suggestions, the arrow keys and Escape go to the field first, a click on a
// suggestion runs onPick, which the owner sets to its own commit.
#pragma once

#include <functional>

namespace ui {

class ChoicePopup;

class SuggestingField {
public:
    virtual ~SuggestingField() = default;

    // Run after a click on a suggestion; the owner commits the field and moves on, as with Return.
    std::function<void()> onPick;

    virtual ChoicePopup *choicePopup() const = 0;
    // Shows the suggestions for the text as it is now; no request, no wait.
    virtual void suggest() = 0;
    // Down, Up and Escape while the suggestions show; true when the key was taken.
    virtual bool doCommand(int key) = 0;
    // Resolves the typed text into the field's record; a kit::ServerError refuses it and leaves the text.
    virtual void commit() = 0;
};

} // namespace ui
