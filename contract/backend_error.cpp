/*
 * Maps each error kind to a fixed lower-case name; the strings are literals, so callers never free
 * them.
 */
#include "contract/backend_error.h"

namespace dv::contract {

const char* kindName(BackendError::Kind kind) {
    switch (kind) {
        case BackendError::Kind::BadArguments: return "bad-arguments";
        case BackendError::Kind::NotLoggedIn: return "not-logged-in";
        case BackendError::Kind::ProofRefused: return "proof-refused";
        case BackendError::Kind::Refused: return "refused";
        case BackendError::Kind::NicknameTaken: return "nickname-taken";
        case BackendError::Kind::Conflict: return "conflict";
        case BackendError::Kind::Storage: return "storage";
        case BackendError::Kind::UnknownOperation: return "unknown-operation";
    }
    // Reached only by a value outside the enum, as the switch has no default case.
    return "failed";
}

}  // namespace dv::contract
