/*
 * Starts several relay services that share one directory, picks the address a player is sent to,
 * and adds up their counters. Startup reserves a run of consecutive worker numbers, and an index
 * into the worker list plus the first number gives the directory's number for it. Room lookups and
 * connection counts go through those numbers, while the answers come from a parallel list of
 * client-facing addresses filled in the same order.
 */
#include "server/relay/relay_workers.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <thread>

#include "base/address.h"

namespace dv::server::relay {

namespace {
constexpr std::size_t kMostWorkers = 8;

// FNV-1a: the same worker for a name in every process and build, as a shared directory needs.
std::uint64_t nameHash(const std::string& name) {
    std::uint64_t h = 14695981039346656037ull;
    // Bytes are taken as unsigned char, since a signed one above 127 would sign-extend and change
    // the hash between platforms. The product wraps modulo 2^64.
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}
}  // namespace

std::size_t defaultRelayWorkers() {
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 16
    // becomes 8.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostWorkers);
}

dv::Expected<std::unique_ptr<RelayWorkers>, std::string> RelayWorkers::start(const RelayWorkersSettings& settings) {
    auto hp = parseHostPort(settings.service.address);
    if (!hp) return dv::unexpected("relay: address must be host:port, got '" + settings.service.address + "'");
    if (settings.workers < 1 || settings.workers > kMostWorkers)
        return dv::unexpected("relay: workers must be 1 to " + std::to_string(kMostWorkers));
    std::unique_ptr<RelayWorkers> relay(new RelayWorkers());
    relay->directory_ = settings.directory ? settings.directory : &relay->ownDirectory_;
    auto told = settings.publicAddress.empty() ? std::nullopt : parseHostPort(settings.publicAddress);
    // A malformed address and an empty one both leave told empty, so the string itself tells them
    // apart.
    if (!settings.publicAddress.empty() && !told)
        return dv::unexpected("relay: the public address must be host:port, got '" + settings.publicAddress + "'");
    // Reserved only after the settings pass, so a rejected start takes no numbers.
    relay->firstWorker_ = relay->directory_->reserveWorkers(settings.workers);
    for (std::size_t i = 0; i < settings.workers; ++i) {
        RelayServiceSettings s = settings.service;
        if (i > 0) s.address = hp->host + ":0";
        s.core.directory = relay->directory_;
        s.core.worker = relay->firstWorker_ + static_cast<WorkerId>(i);
        auto started = startService(s);
        if (!started) return dv::unexpected(started.error());
        std::string address = (*started)->address();
        // With public address pub:7000, worker 0 is told as pub:7000 and a second one bound to
        // port 50123 as pub:50123.
        if (told) address = i == 0 ? told->text() : told->host + ":" + std::to_string((*started)->port());
        relay->directory_->workerListening(s.core.worker, address);
        relay->told_.push_back(address);
        relay->workers_.push_back(std::move(*started));
    }
    return relay;
}

RelayWorkers::~RelayWorkers() {
    stop();
}

void RelayWorkers::stop() {
    for (auto& w : workers_) w->stop();
}

std::vector<std::string> RelayWorkers::addresses() const {
    std::vector<std::string> out;
    for (auto& w : workers_) out.push_back(w->address());
    return out;
}

std::string RelayWorkers::addressFor(const std::string& room) const {
    std::size_t chosen = 0;
    if (!room.empty()) {
        chosen = nameHash(room) % workers_.size();
        if (auto holder = directory_->roomWorker(room)) {
            // The lower bound is tested before subtracting. With first number 4 and three workers,
            // holder 5 gives index 1, while holder 9 is another process's; if its address is
            // empty, the hashed choice stands.
            if (*holder >= firstWorker_ && *holder - firstWorker_ < workers_.size())
                chosen = *holder - firstWorker_;
            else if (std::string elsewhere = directory_->workerAddress(*holder); !elsewhere.empty())
                return elsewhere;  // another process holds the room
        }
    } else {
        auto on = [&](std::size_t i) { return directory_->connectionsOn(firstWorker_ + static_cast<WorkerId>(i)); };
        while (chosen < workers_.size() && on(chosen) >= kFillConnections) ++chosen;
        if (chosen == workers_.size()) {
            chosen = 0;
            // Reached when all are full. Strict comparison keeps the lowest index on a tie: 1200,
            // 1000, 1000 picks index 1.
            for (std::size_t i = 1; i < workers_.size(); ++i)
                if (on(i) < on(chosen)) chosen = i;
        }
    }
    return told_[chosen];
}

RelayKind::Snapshot RelayWorkers::snapshot() const {
    RelayKind::Snapshot total;
    // Workers are read one after another, so the totals are not from a single instant.
    for (auto& w : workers_) {
        auto s = w->snapshot();
        total.stats.datagramsIn += s.stats.datagramsIn;
        total.stats.datagramsOut += s.stats.datagramsOut;
        total.stats.rpcsRelayed += s.stats.rpcsRelayed;
        total.stats.streamsRelayed += s.stats.streamsRelayed;
        total.stats.dropped += s.stats.dropped;
        total.stats.refused += s.stats.refused;
        total.stats.kicked += s.stats.kicked;
        total.peers += s.peers;
        total.rooms += s.rooms;
        total.cpuSeconds += s.cpuSeconds;
        total.datagramsSent += s.datagramsSent;
    }
    return total;
}

}  // namespace dv::server::relay
