#include "server/keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace dv::server {

namespace fs = std::filesystem;

namespace {
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// Writes through a temporary file created with the wanted mode, then renames it in place.
bool writeFile(const fs::path& file, const std::string& text, mode_t mode) {
    fs::path tmp = file;
    tmp += ".tmp";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    std::string line = text + "\n";
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(tmp.c_str(), file.c_str()) == 0;
}

dv::Expected<protocol::KeyPair, std::string> loadOrCreate(const fs::path& dir, const std::string& name) {
    fs::path secretFile = dir / (name + ".key");
    fs::path publicFile = dir / (name + ".pub");
    if (fs::exists(secretFile)) {
        struct stat st {};
        if (::stat(secretFile.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
            dv::log::warning("keys", "{} was readable by others; making it owner-only", secretFile.string());
            ::chmod(secretFile.c_str(), 0600);
        }
        auto text = readFile(secretFile);
        auto secret = text ? protocol::secretKeyFromHex(*text) : std::nullopt;
        if (!secret) return dv::unexpected("cannot read the key file " + secretFile.string());
        protocol::KeyPair pair{protocol::publicKeyOf(*secret), *secret};
        if (!fs::exists(publicFile)) writeFile(publicFile, protocol::toHex(pair.publicKey), 0644);
        return pair;
    }
    protocol::KeyPair pair = protocol::generateKeyPair();
    if (!writeFile(secretFile, protocol::toHex(pair.secretKey), 0600))
        return dv::unexpected("cannot write the key file " + secretFile.string());
    if (!writeFile(publicFile, protocol::toHex(pair.publicKey), 0644))
        return dv::unexpected("cannot write the key file " + publicFile.string());
    dv::log::info("keys", "created the {} key in {}", name, dir.string());
    return pair;
}
}  // namespace

dv::Expected<Keys, std::string> loadOrCreateKeys(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return dv::unexpected("cannot create the keys directory " + dir.string() + ": " + ec.message());
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    auto signin = loadOrCreate(dir, "signin");
    if (!signin) return dv::unexpected(signin.error());
    auto ticket = loadOrCreate(dir, "ticket");
    if (!ticket) return dv::unexpected(ticket.error());
    return Keys{*signin, *ticket};
}

dv::Expected<protocol::PublicKey, std::string> loadTicketPublicKey(const fs::path& dir) {
    auto text = readFile(dir / "ticket.pub");
    auto key = text ? protocol::publicKeyFromHex(*text) : std::nullopt;
    if (!key) return dv::unexpected("cannot read " + (dir / "ticket.pub").string());
    return *key;
}

}  // namespace dv::server
