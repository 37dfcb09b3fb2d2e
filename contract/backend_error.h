#pragma once
// Why a backend operation failed. The host maps each kind to an HTTP status; Conflict makes it
// run the operation again from the start.
#include <string>

#include "base/expected.h"

namespace dv::contract {

struct BackendError {
    enum class Kind {
        BadArguments,   // missing or ill-typed argument
        NotLoggedIn,    // the operation needs a logged-in player and the caller has none
        ProofRefused,   // Register/Login with an id the caller has not proven
        Refused,        // the operation's own rule refuses the call (an owned item, a negative reward)
        NicknameTaken,  // another profile holds the nickname asked for
        Conflict,       // someone else changed the profile first; the host retries
        Storage,        // the store failed or a stored document is missing or unreadable
        UnknownOperation,
    };
    Kind kind;
    std::string message;
};

template <typename T>
using BackendResult = Expected<T, BackendError>;

inline Unexpected<BackendError> fail(BackendError::Kind kind, std::string message) {
    return unexpected(BackendError{kind, std::move(message)});
}

const char* kindName(BackendError::Kind kind);

}  // namespace dv::contract
