/*
 * Routes a call given by set and operation name to the facet method behind it. callOperation
 * checks the name against the table of allOperations and the shape of the arguments, then dispatch
 * reads each argument, runs the facet and turns its result into JSON. Errors of the facets pass
 * through unchanged. The table and dispatch must be kept in step: a name found only in the table
 * ends as UnknownOperation, and a branch without a table entry is not reached.
 */
#include "server/facets/operations.h"

#include "server/facets/buy_facet.h"
#include "server/facets/friend_facet.h"
#include "server/facets/login_facet.h"
#include "server/facets/reward_add_facet.h"
#include "server/facets/save_player_facet.h"
#include "server/facets/username_facet.h"
#include "server/facets/who_logged_in_facet.h"

namespace dv::server::facets {

using contract::BackendError;
using contract::BackendResult;
using contract::fail;
using contract::Json;
using contract::playerSaveDataFromJson;
using contract::readInt32;
using contract::readObject;
using contract::readText;
using contract::toJson;

namespace {
using Kind = BackendError::Kind;

BackendResult<std::string> textArg(const Json& args, const char* name) {
    auto v = readText(args, name);
    if (!v) return fail(Kind::BadArguments, std::string("argument ") + name + " must be text");
    // size() counts bytes, so 256 bytes pass and 257 do not, and text with multi-byte characters
    // reaches the limit with fewer characters.
    if (v->size() > kMaxTextArgument) return fail(Kind::BadArguments, std::string("argument ") + name + " is too long");
    return std::move(*v);
}

BackendResult<std::int32_t> intArg(const Json& args, const char* name) {
    auto v = readInt32(args, name);
    if (!v) return fail(Kind::BadArguments, std::string("argument ") + name + " must be a 32-bit integer");
    return *v;
}

// Works for any result type that has a toJson overload; a new response type needs one before
// dispatch can answer with it.
template <typename T>
BackendResult<Json> answer(BackendResult<T> r) {
    if (!r) return unexpected(r.error());
    return toJson(*r);
}

// An empty list becomes an empty JSON array, not null.
BackendResult<Json> answerList(BackendResult<std::vector<std::string>> r) {
    if (!r) return unexpected(r.error());
    return Json(*r);
}

// Null stands for "no text", so a caller can tell it from an empty string and from an error.
BackendResult<Json> answerText(BackendResult<std::optional<std::string>> r) {
    if (!r) return unexpected(r.error());
    return r->has_value() ? Json(**r) : Json(nullptr);
}

// Declares `var` as the result and leaves dispatch with its error if reading failed, so later code
// may dereference it unchecked. It expands to two statements and therefore belongs inside a braced
// block, never as the sole body of an if. Arguments are read in the order written, and the first
// bad one decides the error.
#define DV_ARG(var, expr)                               \
    auto var = (expr);                                  \
    if (!var) return unexpected(var.error())

// Builds a facet for each call. Arguments are read before the facet method runs, so a bad argument
// leaves stored data untouched.
BackendResult<Json> dispatch(BackendPlatform& pf, std::string_view set, std::string_view op, const Json& a) {
    if (set == "LoginFacet") {
        LoginFacet facet(pf);
        if (op == "Register") {
            DV_ARG(id, textArg(a, "id"));
            DV_ARG(nickname, textArg(a, "nickname"));
            DV_ARG(gameVer, textArg(a, "gameVer"));
            return answer(facet.Register(*id, *nickname, *gameVer));
        }
        if (op == "Login") {
            DV_ARG(id, textArg(a, "id"));
            return answer(facet.Login(*id));
        }
        if (op == "isUsernameGotTaken") {
            DV_ARG(username, textArg(a, "username"));
            return answerText(facet.isUsernameGotTaken(*username));
        }
    } else if (set == "UsernameFacet") {
        UsernameFacet facet(pf);
        if (op == "ChangeUsername") {
            DV_ARG(name, textArg(a, "newUsername"));
            return answer(facet.ChangeUsername(*name));
        }
        if (op == "IsUsernameTaken") {
            DV_ARG(username, textArg(a, "username"));
            auto taken = facet.IsUsernameTaken(*username);
            if (!taken) return unexpected(taken.error());
            return Json(*taken);
        }
    } else if (set == "WhoLoggedInFacet") {
        if (op == "WhoIsLoggedIn") return answer(WhoLoggedInFacet(pf).WhoIsLoggedIn());
    } else if (set == "SavePlayerFacet") {
        if (op == "SavePlayer") {
            const Json* data = readObject(a, "playerSaveData");
            // A missing record and one that cannot be converted both end up as nullopt and share
            // one error.
            auto saveData = data ? playerSaveDataFromJson(*data) : std::nullopt;
            if (!saveData) return fail(Kind::BadArguments, "argument playerSaveData must be a PlayerSaveData record");
            return answer(SavePlayerFacet(pf).SavePlayer(*saveData));
        }
    } else if (set == "BuyFacet") {
        if (op == "BuyPremium") {
            DV_ARG(buyType, textArg(a, "buyType"));
            DV_ARG(itemType, textArg(a, "itemType"));
            DV_ARG(itemName, textArg(a, "itemName"));
            return answer(BuyFacet(pf).BuyPremium(*buyType, *itemType, *itemName));
        }
    } else if (set == "FriendFacet") {
        FriendFacet facet(pf);
        if (op == "AddFriend") {
            DV_ARG(nickname, textArg(a, "nickname"));
            return answerList(facet.AddFriend(*nickname));
        }
        if (op == "GetFriends") return answerList(facet.GetFriends());
    } else if (set == "RewardAddFacet") {
        if (op == "AddReward") {
            DV_ARG(rewardType, textArg(a, "rewardType"));
            DV_ARG(rewardCount, intArg(a, "rewardCount"));
            return answer(RewardAddFacet(pf).AddReward(*rewardType, *rewardCount));
        }
    }
    // Reached when the set has no branch or none of its branches matches the operation; the inner
    // ifs simply fall through to here.
    return fail(Kind::UnknownOperation, "no such operation");
}
#undef DV_ARG
}  // namespace

// The two flags are writes and needsProof, in that order. Login counts as writing because it
// stores the login time. The table is built on the first call and lives until the program ends,
// which keeps the pointers from findOperation valid. A new operation needs a row here and a branch
// in dispatch.
const std::vector<OperationInfo>& allOperations() {
    static const std::vector<OperationInfo> ops = {
        {"LoginFacet", "Register", true, true},
        {"LoginFacet", "Login", true, true},
        {"LoginFacet", "isUsernameGotTaken", false, false},
        {"UsernameFacet", "ChangeUsername", true, false},
        {"UsernameFacet", "IsUsernameTaken", false, false},
        {"WhoLoggedInFacet", "WhoIsLoggedIn", false, false},
        {"SavePlayerFacet", "SavePlayer", true, false},
        {"BuyFacet", "BuyPremium", true, false},
        {"RewardAddFacet", "AddReward", true, false},
        {"FriendFacet", "AddFriend", true, false},
        {"FriendFacet", "GetFriends", false, false},
    };
    return ops;
}

// Compares both names exactly, including case. The pointer refers into the static table, so the
// caller must not free it; null means the pair is not callable.
const OperationInfo* findOperation(std::string_view set, std::string_view operation) {
    for (const auto& op : allOperations())
        if (op.set == set && op.operation == operation) return &op;
    return nullptr;
}

BackendResult<Json> callOperation(BackendPlatform& platform, std::string_view set, std::string_view operation,
                                  const Json& args) {
    // The name is checked before the arguments, so an unknown operation is reported as such
    // whatever was passed with it.
    if (!findOperation(set, operation)) return fail(Kind::UnknownOperation, "no such operation");
    // The argument readers look members up by name, which needs an object; an operation without
    // arguments still takes an empty one.
    if (!args.is_object()) return fail(Kind::BadArguments, "args must be an object");
    return dispatch(platform, set, operation, args);
}

}  // namespace dv::server::facets
