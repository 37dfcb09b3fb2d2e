#pragma once
// Group commit for the SQLite engine. SQLite takes one writer at a time and each COMMIT pays a
// sync of the log, so writes from many threads share one transaction and one sync: each write
// runs alone on the writer connection inside a savepoint of the open transaction; the write that
// finds no other waiting to run commits the transaction for everyone in it. A write's leave()
// returns only once that COMMIT, and its sync, is done, so no caller answers before its write is
// durable; a failed COMMIT fails every write in the group. Changes a write undoes (its savepoint
// rolled back) never touch the others.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "server/store/sqlite_connection.h"

namespace dv::server::store {

class SqliteWriteGroup {
public:
    explicit SqliteWriteGroup(std::unique_ptr<SqliteConnection> writer) : writer_(std::move(writer)) {}

    // Waits for the writer connection, opens the group's transaction if none is open and a
    // savepoint for this write. On success the caller owns the writer until leave().
    StoreResult<dv::Done> enter();
    // Ends this write: its changes kept or undone. Answers when they are durable (or failed);
    // for an undone write, at once.
    StoreResult<dv::Done> leave(bool keep);

    SqliteConnection& connection() { return *writer_; }

private:
    StoreResult<dv::Done> endGroup();

    std::unique_ptr<SqliteConnection> writer_;
    std::mutex turn_;  // held by the write that runs, from enter() to leave()
    // Under turn_:
    bool open_ = false;   // a group transaction is open
    size_t kept_ = 0;     // writes kept in it
    std::uint64_t group_ = 0;  // number of the open (or last) group

    std::mutex state_;
    std::condition_variable ended_;
    // Under state_:
    size_t waiting_ = 0;          // writes waiting for their turn
    std::uint64_t endedUpTo_ = 0;  // every group up to this one has ended
    std::map<std::uint64_t, StoreError> failed_;  // recent groups whose COMMIT failed
};

}  // namespace dv::server::store
