// Request bodies arrive from clients: any bytes must be refused or read, and every operation
// must take any arguments without crashing, from a caller nobody logged in and from a logged-in
// player whose store answers every query.
#include <cstdint>
#include <string_view>

#include "server/facets/operations.h"
#include "server/http/json_body.h"

namespace {
namespace contract = dv::contract;
using dv::server::facets::QueryParams;

// A platform with an empty store and nobody logged in.
class EmptyPlatform : public dv::server::facets::BackendPlatform {
  public:
    contract::BackendResult<std::optional<contract::Json>> queryFirst(std::string_view,
                                                                      const QueryParams&) override {
        return std::optional<contract::Json>{};
    }
    contract::BackendResult<dv::Done> save(contract::PlayerProfile&) override { return dv::Done{}; }
    void logIn(const contract::PlayerProfile&) override {}
    contract::BackendResult<contract::PlayerProfile> loggedInPlayer() override {
        return contract::fail(contract::BackendError::Kind::NotLoggedIn, "nobody");
    }
    bool verifyProof(std::string_view) override { return true; }
    contract::DateTime now() override { return {}; }
};

// A logged-in player; every query finds a record of the kind its collection holds, so the
// operations run past their lookups into their rules.
class PlayerPlatform : public EmptyPlatform {
  public:
    contract::PlayerProfile player;
    contract::BackendResult<std::optional<contract::Json>> queryFirst(std::string_view query,
                                                                      const QueryParams&) override {
        if (query.find("Price") != std::string_view::npos) return std::optional<contract::Json>{100};
        if (query.find("Version") != std::string_view::npos) return std::optional<contract::Json>{"0.1.0"};
        return std::optional<contract::Json>{contract::toJson(player)};
    }
    contract::BackendResult<std::vector<contract::Json>> queryAll(std::string_view, const QueryParams&,
                                                                  size_t) override {
        return std::vector<contract::Json>{contract::toJson(player)};
    }
    void logIn(const contract::PlayerProfile& p) override { player = p; }
    contract::BackendResult<contract::PlayerProfile> loggedInPlayer() override { return player; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto body = dv::server::http::parseJsonObject(text);
    if (!body) return 0;
    contract::profileFromJson(*body);
    contract::playerSaveDataFromJson(*body);
    contract::gameInfoFromJson(*body);
    contract::buyResponseFromJson(*body);
    const contract::Json args = body->contains("args") ? (*body)["args"] : *body;
    EmptyPlatform nobody;
    PlayerPlatform player;
    for (const auto& op : dv::server::facets::allOperations()) {
        dv::server::facets::callOperation(nobody, op.set, op.operation, args);
        dv::server::facets::callOperation(player, op.set, op.operation, args);
    }
    return 0;
}
