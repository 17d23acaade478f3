// What a change that reloads the books' lists gives back. Once the server has accepted the change it is
// made, whatever the reload does: a failed reload leaves the lists out of date but never turns the change
// into a failure, which the user would answer by trying again and making it twice.
#pragma once

#include <exception>

namespace kit {

template <class T> struct Changed {
    T value;
    std::exception_ptr refreshFailure; // null when the lists were reloaded
    bool listsCurrent() const { return !refreshFailure; }
};

template <> struct Changed<void> {
    std::exception_ptr refreshFailure;
    bool listsCurrent() const { return !refreshFailure; }
};

} // namespace kit
