// How a list row or a saved document of the trade and stock areas reads: voided, converted into another
// document, or standing as it was saved.
#pragma once

namespace api {

enum class DocumentState { standing, converted, voided };

// Voiding outranks a conversion: a converted document that was voided afterwards reads as voided.
constexpr DocumentState documentState(bool voided, bool converted) {
    if (voided)
        return DocumentState::voided;
    return converted ? DocumentState::converted : DocumentState::standing;
}

} // namespace api
