/*
 * Asks the backend for a relay ticket, in several calls if need be, and leaves the ticket, its
 * relay and the player's identity in the Network settings, where the connection reads them.
 * Without a backend client it touches nothing.
 */
#include "game/account/relay_ticket.h"

#include "game/account/account_services.h"
#include "game/account/login_again.h"
#include "game/containers/player_container.h"
#include "services/net/network.h"

namespace dv::game {

engine::Routine FetchRelayTicket(engine::World& world, std::string tag) {
    auto& n = world.system<services::net::Network>();
    auto client = world.system<AccountServices>().client;
    if (client) {
        // Emptied before the first call, so that giving up below cannot leave a ticket from an
        // earlier connection in the settings.
        n.settings().ticket.clear();
        n.settings().ticketRelay.clear();
        for (int attempt = 1;; ++attempt) {
            auto pending = client->ticket();  // named: see engine/routine.h on awaited temporaries
            auto answer = co_await pending;
            if (answer.ok && answer.result.is_object()) {
                n.settings().ticket = answer.result["ticket"].get<std::string>();
                n.settings().ticketRelay = answer.result["relay"].get<std::string>();  // the worker it names
                break;
            }
            world.log().error(tag, "no relay ticket (attempt {} of {}): {}", attempt, kTicketAttempts,
                              describeFailure(answer));
            // Giving up here also skips the user id and nickname below, which keep their earlier
            // values. With 3 calls there are at most two waits.
            if (attempt == kTicketAttempts || LoginAgainIfForgotten(world, answer)) co_return;
            const double retryAt = world.clock().wallTime() + kTicketRetrySeconds;
            co_await engine::until([&world, retryAt] { return world.clock().wallTime() >= retryAt; });
        }
        // Looked up after the awaits, so no pointer is held while frames pass.
        auto* player = PlayerContainer::Shared(world);
        std::string nickname = player ? player->playerProfile.nickname : "";
        auto& s = n.settings();
        s.userId = nickname;  // the relay knows a player by the nickname its ticket names
        s.nickname = nickname;
    }
}

}  // namespace dv::game
