/*
 * Batches writes from several threads into one SQLite transaction. Each write calls enter(),
 * changes data on the shared connection, then calls leave(), holding turn_ in between. The leaving
 * write either ends the group itself or releases the turn and sleeps until a later one has done
 * so.
 */
#include "server/store/sqlite_write_group.h"

namespace dv::server::store {

namespace {
constexpr size_t kFailuresKept = 64;
// A steady stream of writes would otherwise keep a group open, and its first writers waiting.
constexpr size_t kMaxWritesPerGroup = 64;
}  // namespace

StoreResult<dv::Done> SqliteWriteGroup::enter() {
    {
        // Counted before blocking on turn_, so the running write's leave() sees this one and
        // leaves the commit to it.
        std::lock_guard lock(state_);
        ++waiting_;
    }
    turn_.lock();
    {
        std::lock_guard lock(state_);
        --waiting_;
    }
    if (!open_) {
        // IMMEDIATE takes the write lock here, so contention shows before any change is made. On
        // failure open_ stays false and the next write tries again.
        if (int rc = writer_->exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
            StoreError e = errorOf(writer_->db(), rc, "begin");
            turn_.unlock();
            return dv::unexpected(e);
        }
        open_ = true;
        kept_ = 0;
        ++group_;
    }
    if (int rc = writer_->exec("SAVEPOINT write"); rc != SQLITE_OK) {
        StoreError e = errorOf(writer_->db(), rc, "begin");
        // Goes through leave() because earlier writes may be sleeping on this group; if nobody
        // else waits, this call must end it.
        leave(false);
        return dv::unexpected(e);
    }
    return dv::Done{};
}

StoreResult<dv::Done> SqliteWriteGroup::leave(bool keep) {
    std::optional<StoreError> own;
    if (keep) {
        if (int rc = writer_->exec("RELEASE write"); rc != SQLITE_OK) {
            own = errorOf(writer_->db(), rc, "commit");
            keep = false;
        }
    }
    if (!keep) {
        // ROLLBACK TO undoes the changes but keeps the savepoint on the stack; RELEASE then
        // removes it.
        writer_->exec("ROLLBACK TO write");
        writer_->exec("RELEASE write");
    } else {
        ++kept_;
    }
    // Copied while turn_ is held, since the next group may change group_ after the unlock.
    const std::uint64_t mine = group_;
    bool last;
    {
        std::lock_guard lock(state_);
        last = waiting_ == 0 || kept_ >= kMaxWritesPerGroup;
    }
    // The last write in commits for all (so a lone write commits at once); a write that comes
    // meanwhile waits for its turn and opens the next group.
    StoreResult<dv::Done> ended = last ? endGroup() : StoreResult<dv::Done>(dv::Done{});
    turn_.unlock();
    if (own) return dv::unexpected(*own);
    if (!keep || last) return ended;
    std::unique_lock lock(state_);
    ended_.wait(lock, [&] { return endedUpTo_ >= mine; });
    if (auto f = failed_.find(mine); f != failed_.end()) return dv::unexpected(f->second);
    return dv::Done{};
}

StoreResult<dv::Done> SqliteWriteGroup::endGroup() {
    std::optional<StoreError> failure;
    if (kept_ == 0) {
        writer_->exec("ROLLBACK");
    } else if (int rc = writer_->exec("COMMIT"); rc != SQLITE_OK) {
        failure = errorOf(writer_->db(), rc, "commit");
        // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
        writer_->exec("ROLLBACK");
    }
    open_ = false;
    {
        std::lock_guard lock(state_);
        endedUpTo_ = group_;
        if (failure) {
            failed_.emplace(group_, *failure);
            // The map is ordered by group number, so the first entry is the oldest failure.
            if (failed_.size() > kFailuresKept) failed_.erase(failed_.begin());
        }
    }
    ended_.notify_all();
    if (failure) return dv::unexpected(*failure);
    return dv::Done{};
}

}  // namespace dv::server::store
