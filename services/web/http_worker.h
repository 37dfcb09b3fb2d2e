#pragma once
// The client's one way to speak HTTP: a worker thread that runs its owner's requests in order,
// one at a time, so the frame loop never waits on the network. Each owner (BackendClient, the
// sign-in, a world's WebRequests) holds its own worker; the queue is bounded, and destroying
// the worker interrupts the request in flight, refuses the waiting ones and joins the thread,
// so no job outlives its owner. Answers go back as engine Async values, which routines
// `co_await` on the game thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/async.h"

namespace dv::services {

// Where a request goes and how long each of its steps (connect, send, receive) may take.
struct HttpTarget {
    std::string host;
    int port = 80;
    double timeoutSeconds = 10.0;
    bool keepAlive = false;  // keep the connection for the next request to the same target
};

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string path = "/";
    std::string body;            // POST only
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpAnswer {
    int status = 0;     // 0 when no answer came
    std::string body;
    std::string error;  // why no answer came
};

// Why a job never ran: the queue was full, or the worker is closing.
enum class HttpRefusal { Busy, Stopped };
inline const char* describe(HttpRefusal why) {
    return why == HttpRefusal::Busy ? "too many requests are waiting" : "the client was closed";
}

class HttpWorker {
public:
    inline static constexpr size_t kDefaultMaxWaiting = 256;

    // What a job uses to send: one request, its answer when it is back. After the worker began
    // closing it answers at once with no answer ("stopped").
    class Exchange {
    public:
        virtual HttpAnswer send(const HttpTarget& target, const HttpRequest& request) = 0;

    protected:
        ~Exchange() = default;
    };

    explicit HttpWorker(size_t maxWaiting = kDefaultMaxWaiting);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Queues `job` for the worker thread. When it cannot run — the queue holds `maxWaiting`
    // jobs, or the worker is closing — `refused` is called instead: at once, or from the
    // destructor for a job still waiting then. Exactly one of the two is called.
    void enqueue(std::function<void(Exchange&)> job, std::function<void(HttpRefusal)> refused);

    // Waits until every queued job has run, at most `seconds`; false when some are still left.
    // An owner that is about to go calls it so what it sent last (a save) still arrives.
    bool drain(double seconds);

    // The same with an answer: resolved with the job's result, or with refused(why).
    template <typename Job, typename Refused>
    auto submit(Job job, Refused refused) -> engine::Async<decltype(job(std::declval<Exchange&>()))> {
        using T = decltype(job(std::declval<Exchange&>()));
        engine::Async<T> answer;
        enqueue([answer, job = std::move(job)](Exchange& x) mutable { answer.resolve(job(x)); },
                [answer, refused = std::move(refused)](HttpRefusal why) { answer.resolve(refused(why)); });
        return answer;
    }

private:
    struct Job {
        std::function<void(Exchange&)> run;
        std::function<void(HttpRefusal)> refused;
    };
    class Connections;
    void work();

    size_t maxWaiting_;
    std::mutex mutex_;
    std::condition_variable cond_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    bool finished_ = false;  // the worker thread has left its loop
    bool running_ = false;   // a job is under way
    std::unique_ptr<Connections> connections_;  // the worker thread's; interrupted under mutex_
    std::thread thread_;
};

}  // namespace dv::services
