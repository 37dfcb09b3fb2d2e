/*
 * Loads the two key pairs from a directory, creating those that are not there yet, and reads the
 * ticket key's public half on its own. Creation runs under an exclusive file lock, so the check
 * for an existing file and the write that follows act as one step between processes. The secret
 * file is the source of truth: the public key is derived from it at each load.
 */
#include "server/keys.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/atomic_file.h"
#include "engine/log.h"

namespace dv::server {

namespace fs = std::filesystem;

namespace {
constexpr fs::perms kSecretFile = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kPublicFile = kSecretFile | fs::perms::group_read | fs::perms::others_read;

// Trailing line ends and spaces are dropped, so the newline that writeKeyFile adds does not reach
// the hex decoder. nullopt means the file could not be opened; an empty file gives "".
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// A key file: one line of hex, replaced as a whole.
dv::Expected<dv::Done, std::string> writeKeyFile(const fs::path& file, const std::string& hex,
                                                 fs::perms permissions) {
    return dv::writeFileAtomically(file, hex + "\n", {.permissions = permissions});
}

dv::Expected<protocol::KeyPair, std::string> loadOrCreate(const fs::path& dir, const std::string& name) {
    fs::path secretFile = dir / (name + ".key");
    fs::path publicFile = dir / (name + ".pub");
    if (fs::exists(secretFile)) {
        struct stat st {};
        // 077 covers the group and other bits: mode 0644 leaves 044 and is tightened, 0600 leaves
        // 0 and is left as it is.
        if (::stat(secretFile.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
            dv::log::warning("keys", "{} was readable by others; making it owner-only", secretFile.string());
            ::chmod(secretFile.c_str(), 0600);
        }
        auto text = readFile(secretFile);
        auto secret = text ? protocol::secretKeyFromHex(*text) : std::nullopt;
        // A secret file that exists but does not decode is an error, not a reason to generate a
        // new key: replacing it would invalidate what the old key signed.
        if (!secret) return dv::unexpected("cannot read the key file " + secretFile.string());
        protocol::KeyPair pair{protocol::publicKeyOf(*secret), *secret};
        if (!fs::exists(publicFile)) writeKeyFile(publicFile, protocol::toHex(pair.publicKey), kPublicFile);
        return pair;
    }
    protocol::KeyPair pair = protocol::generateKeyPair();
    // The secret goes first. If the process dies before the public file is written, the next start
    // finds the secret and writes the public half from it.
    if (auto written = writeKeyFile(secretFile, protocol::toHex(pair.secretKey), kSecretFile); !written)
        return dv::unexpected("cannot write a key file: " + written.error());
    if (auto written = writeKeyFile(publicFile, protocol::toHex(pair.publicKey), kPublicFile); !written)
        return dv::unexpected("cannot write a key file: " + written.error());
    dv::log::info("keys", "created the {} key in {}", name, dir.string());
    return pair;
}
}  // namespace

dv::Expected<Keys, std::string> loadOrCreateKeys(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return dv::unexpected("cannot create the keys directory " + dir.string() + ": " + ec.message());
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    // Processes that share a keys directory may start together: one creates the keys while the
    // others wait, then read them (the lock goes with the descriptor, also when a process dies).
    int lock = ::open((dir / "keys.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0) ::close(lock);
        return dv::unexpected("cannot lock the keys directory " + dir.string());
    }
    // Closing the descriptor releases the lock on every return below, including the failures.
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lock};
    auto signin = loadOrCreate(dir, "signin");
    if (!signin) return dv::unexpected(signin.error());
    auto ticket = loadOrCreate(dir, "ticket");
    if (!ticket) return dv::unexpected(ticket.error());
    return Keys{*signin, *ticket};
}

// Takes no lock and creates nothing, so it fails until the key files have been created in this
// directory.
dv::Expected<protocol::PublicKey, std::string> loadTicketPublicKey(const fs::path& dir) {
    auto text = readFile(dir / "ticket.pub");
    auto key = text ? protocol::publicKeyFromHex(*text) : std::nullopt;
    if (!key) return dv::unexpected("cannot read " + (dir / "ticket.pub").string());
    return *key;
}

}  // namespace dv::server
