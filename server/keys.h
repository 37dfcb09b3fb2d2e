#pragma once
// The server's signing keys: the sign-in provider's (proofs) and the backend's ticket key
// (tickets the relay and chat services check). Kept in the keys directory (by default
// DATA_DIR/keys) as hex files readable by the owner only; created on first start, under a lock
// (processes sharing the directory may start together). The public halves are also written
// beside them (*.pub) for services running in other processes.
#include <filesystem>
#include <string>

#include "base/expected.h"
#include "protocol/signed_token.h"

namespace dv::server {

struct Keys {
    protocol::KeyPair signin;
    protocol::KeyPair ticket;

    const protocol::PublicKey& ticketPublicKey() const { return ticket.publicKey; }
};

dv::Expected<Keys, std::string> loadOrCreateKeys(const std::filesystem::path& directory);
// The ticket key's public half from a keys directory, for a service started on its own.
dv::Expected<protocol::PublicKey, std::string> loadTicketPublicKey(const std::filesystem::path& directory);

}  // namespace dv::server
