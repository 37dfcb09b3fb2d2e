#pragma once
// The operations clients call by set and name, with their arguments as a JSON object and their
// answers as JSON. Internal steps (CreateNewPlayer, PlayerHasLoggedIn, AddContentToPlayer) are
// not callable.
#include <string_view>
#include <vector>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

// Longest text argument accepted (bytes); longer ones are bad arguments.
inline constexpr size_t kMaxTextArgument = 256;

struct OperationInfo {
    std::string_view set;
    std::string_view operation;
    bool writes;         // may change stored data
    bool needsProof;     // carries the caller's sign-in proof
};

const OperationInfo* findOperation(std::string_view set, std::string_view operation);
const std::vector<OperationInfo>& allOperations();

// Reads the arguments, runs the operation and answers its result. BadArguments for missing or
// ill-typed arguments, UnknownOperation for a set and name that are not callable.
contract::BackendResult<contract::Json> callOperation(BackendPlatform& platform, std::string_view set,
                                                      std::string_view operation, const contract::Json& args);

}  // namespace dv::server::facets
