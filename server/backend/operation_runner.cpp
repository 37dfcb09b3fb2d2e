#include "server/backend/operation_runner.h"

#include <chrono>
#include <random>
#include <thread>

#include "server/facets/operations.h"

namespace dv::server::backend {

namespace {
// Waits a random time below a ceiling that doubles per attempt: 200 microseconds for attempt 0,
// 400 for attempt 1, up to 12800 from attempt 6 on. The randomness makes it less likely that
// callers which collided once collide again in step.
void backoff(int attempt) {
    thread_local std::minstd_rand rng(std::random_device{}());
    int ceilingMicros = std::min(200 << std::min(attempt, 6), 20000);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % static_cast<unsigned>(ceilingMicros)));
}
}  // namespace

CallOutcome OperationRunner::call(const CallRequest& request) {
    CallOutcome out;
    const facets::OperationInfo* info = facets::findOperation(request.set, request.operation);
    if (!info) {
        out.result = contract::fail(contract::BackendError::Kind::UnknownOperation,
                                    "no operation " + request.set + "/" + request.operation);
        return out;
    }
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        out.attempts = attempt + 1;
        auto tx = store_.begin(info->writes ? store::TxMode::Write : store::TxMode::Read);
        if (!tx) {
            if (tx.error().kind == store::StoreError::Kind::Conflict) {
                backoff(attempt);
                continue;
            }
            out.result = dv::unexpected(toBackendError(tx.error()));
            return out;
        }
        HostPlatform platform(**tx, request.playerKey, request.proofCheck, clock_(), rules_.get());
        auto result = facets::callOperation(platform, request.set, request.operation, request.args);
        if (!result) {
            if (result.error().kind == contract::BackendError::Kind::Conflict) {
                tx->reset();  // roll back before waiting
                backoff(attempt);
                continue;
            }
            out.result = std::move(result);
            return out;  // the transaction rolls back: a failed call changes nothing
        }
        // A login is kept in the same transaction, so it stands or falls with the call.
        store::StoreResult<dv::Done> finished = dv::Done{};
        if (platform.loggedInKey() && request.keepLogin) finished = request.keepLogin(**tx, *platform.loggedInKey());
        if (finished) finished = (*tx)->commit();
        if (!finished) {
            if (finished.error().kind == store::StoreError::Kind::Conflict) {
                tx->reset();
                backoff(attempt);
                continue;
            }
            out.result = dv::unexpected(toBackendError(finished.error()));
            return out;
        }
        out.result = std::move(result);
        out.loggedInKey = platform.loggedInKey();
        return out;
    }
    out.result =
        contract::fail(contract::BackendError::Kind::Conflict, "the profile kept changing; try again");
    return out;
}

}  // namespace dv::server::backend
