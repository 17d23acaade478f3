// A step that found no record further that way (Next past the last one): said with a beep like a refusal,
// yet no failure of the screen's job. The record shown stays, and what the user gave while the step was
// on its way goes on to it, as it would have had the user waited (Screen.cpp's runBusy).
#pragma once

#include "AccountingKit/ServerError.h"

#include <exception>

namespace ui {

struct NothingFurther : kit::ServerError {
    using kit::ServerError::ServerError;
};

inline bool isNothingFurther(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const NothingFurther &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace ui
