#pragma once
// The real relay core on a simulated network, for tests that run several clients in one
// process: it listens at `address` on the SimNetwork, holds its own ticket key and signs
// tickets for the test's users.
#include <ctime>
#include <string>

#include "protocol/signed_token.h"
#include "protocol/sim_network.h"
#include "server/relay/relay_core.h"

namespace dv::server::relay {

class InProcessRelay {
  public:
    explicit InProcessRelay(protocol::SimNetwork& net, std::string address = "relay",
                            RelaySettings settings = {})
        : key_(protocol::generateKeyPair()),
          address_(std::move(address)),
          core_(withKey(std::move(settings), key_.publicKey), net.listen(address_)) {
        net.attach(address_, core_);
    }

    const std::string& address() const { return address_; }
    RelayCore& core() { return core_; }
    const protocol::KeyPair& key() const { return key_; }
    // A ticket the "backend" signed for this user, valid for an hour.
    std::string ticketFor(const std::string& userId, const std::string& nickname) const {
        return protocol::signTicket({userId, nickname, static_cast<std::int64_t>(std::time(nullptr)) + 3600},
                                    key_.secretKey);
    }

  private:
    static RelaySettings withKey(RelaySettings s, const protocol::PublicKey& key) {
        s.ticketKey = key;
        return s;
    }
    protocol::KeyPair key_;
    std::string address_;
    RelayCore core_;
};

}  // namespace dv::server::relay
