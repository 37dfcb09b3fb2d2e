// Request bodies arrive from clients: any bytes must be refused or read, and every operation
// must take any arguments without crashing.
#include <cstdint>
#include <string_view>

#include "server/facets/operations.h"
#include "server/http/json_body.h"

namespace {
// A platform with an empty store and nobody logged in.
class EmptyPlatform : public dv::game::BackendPlatform {
public:
    dv::game::BackendResult<std::optional<dv::game::Json>> queryFirst(std::string_view, const dv::game::QueryParams&) override {
        return std::optional<dv::game::Json>{};
    }
    dv::game::BackendResult<dv::Done> save(dv::game::PlayerProfile&) override { return dv::Done{}; }
    void logIn(const dv::game::PlayerProfile&) override {}
    dv::game::BackendResult<dv::game::PlayerProfile> loggedInPlayer() override {
        return dv::game::fail(dv::game::BackendError::Kind::NotLoggedIn, "nobody");
    }
    bool verifyProof(std::string_view) override { return true; }
    dv::game::DateTime now() override { return {}; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto body = dv::server::http::parseJsonObject(text);
    if (!body) return 0;
    dv::game::profileFromJson(*body);
    dv::game::playerSaveDataFromJson(*body);
    dv::game::gameInfoFromJson(*body);
    dv::game::buyResponseFromJson(*body);
    EmptyPlatform platform;
    const dv::game::Json args = body->contains("args") ? (*body)["args"] : *body;
    for (const auto& op : dv::game::allOperations()) dv::game::callOperation(platform, op.set, op.operation, args);
    return 0;
}
