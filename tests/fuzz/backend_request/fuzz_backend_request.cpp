// Request bodies arrive from clients: any bytes must be refused or read, and every operation
// must take any arguments without crashing.
#include <cstdint>
#include <string_view>

#include "server/facets/operations.h"
#include "server/http/json_body.h"

namespace {
// A platform with an empty store and nobody logged in.
class EmptyPlatform : public dv::server::facets::BackendPlatform {
public:
    dv::contract::BackendResult<std::optional<dv::contract::Json>> queryFirst(
        std::string_view, const dv::server::facets::QueryParams&) override {
        return std::optional<dv::contract::Json>{};
    }
    dv::contract::BackendResult<dv::Done> save(dv::contract::PlayerProfile&) override { return dv::Done{}; }
    void logIn(const dv::contract::PlayerProfile&) override {}
    dv::contract::BackendResult<dv::contract::PlayerProfile> loggedInPlayer() override {
        return dv::contract::fail(dv::contract::BackendError::Kind::NotLoggedIn, "nobody");
    }
    bool verifyProof(std::string_view) override { return true; }
    dv::contract::DateTime now() override { return {}; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto body = dv::server::http::parseJsonObject(text);
    if (!body) return 0;
    dv::contract::profileFromJson(*body);
    dv::contract::playerSaveDataFromJson(*body);
    dv::contract::gameInfoFromJson(*body);
    dv::contract::buyResponseFromJson(*body);
    EmptyPlatform platform;
    const dv::contract::Json args = body->contains("args") ? (*body)["args"] : *body;
    for (const auto& op : dv::server::facets::allOperations())
        dv::server::facets::callOperation(platform, op.set, op.operation, args);
    return 0;
}
