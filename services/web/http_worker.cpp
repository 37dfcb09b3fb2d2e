#include "services/web/http_worker.h"

#include <httplib.h>

#include <chrono>
#include <optional>

namespace dv::services {

// The worker thread's connection, kept while requests go to the same target. Every change of
// the client and every interruption happens under the worker's mutex, so the destructor's
// interrupt() never meets a client that is being replaced.
class HttpWorker::Connections final : public HttpWorker::Exchange {
public:
    Connections(std::mutex& mutex, const bool& stopping) : mutex_(mutex), stopping_(stopping) {}

    HttpAnswer send(const HttpTarget& target, const HttpRequest& request) override {
        httplib::Client* client = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return {0, "", "stopped"};
            client = &clientFor(target);
            inFlight_ = client;
        }
        httplib::Headers headers(request.headers.begin(), request.headers.end());
        auto res = request.method == "POST" ? client->Post(request.path, headers, request.body, request.contentType)
                                            : client->Get(request.path, headers);
        {
            std::lock_guard lock(mutex_);
            inFlight_ = nullptr;
        }
        if (!res) return {0, "", httplib::to_string(res.error())};
        return {res->status, std::move(res->body), ""};
    }

    // Under the worker's mutex: makes the request in flight, if any, fail at once.
    void interrupt() {
        if (inFlight_) inFlight_->stop();
    }

private:
    // Under the worker's mutex.
    httplib::Client& clientFor(const HttpTarget& t) {
        bool same = client_ && t.host == target_.host && t.port == target_.port &&
                    t.timeoutSeconds == target_.timeoutSeconds && t.keepAlive == target_.keepAlive;
        if (same) return *client_;
        target_ = t;
        client_.emplace(t.host, t.port);
        auto seconds = static_cast<time_t>(t.timeoutSeconds);
        auto micros = static_cast<time_t>((t.timeoutSeconds - static_cast<double>(seconds)) * 1e6);
        client_->set_connection_timeout(seconds, micros);
        client_->set_read_timeout(seconds, micros);
        client_->set_write_timeout(seconds, micros);
        client_->set_keep_alive(t.keepAlive);
        client_->set_tcp_nodelay(true);  // header and body go out at once, not 40 ms apart
        return *client_;
    }

    std::mutex& mutex_;
    const bool& stopping_;
    HttpTarget target_;
    std::optional<httplib::Client> client_;
    httplib::Client* inFlight_ = nullptr;
};

HttpWorker::HttpWorker(size_t maxWaiting)
    : maxWaiting_(maxWaiting), connections_(std::make_unique<Connections>(mutex_, stopping_)) {
    thread_ = std::thread([this] { work(); });
}

HttpWorker::~HttpWorker() {
    std::deque<Job> left;
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        left.swap(jobs_);
        cond_.notify_all();
        // A request may begin just after an interruption (the library connects before it counts
        // the request as in flight): interrupt again until the thread has left its loop.
        while (!finished_) {
            connections_->interrupt();
            cond_.wait_for(lock, std::chrono::milliseconds(20));
        }
    }
    thread_.join();
    for (auto& job : left) job.refused(HttpRefusal::Stopped);
}

void HttpWorker::enqueue(std::function<void(Exchange&)> job, std::function<void(HttpRefusal)> refused) {
    std::optional<HttpRefusal> refusal;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) refusal = HttpRefusal::Stopped;
        else if (jobs_.size() >= maxWaiting_) refusal = HttpRefusal::Busy;
        else jobs_.push_back(Job{std::move(job), std::move(refused)});
    }
    if (refusal) refused(*refusal);
    else cond_.notify_one();
}

void HttpWorker::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            cond_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                finished_ = true;
                cond_.notify_all();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = true;
        }
        job.run(*connections_);
        {
            std::lock_guard lock(mutex_);
            running_ = false;
        }
        cond_.notify_all();
    }
}

bool HttpWorker::drain(double seconds) {
    std::unique_lock lock(mutex_);
    return cond_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [&] { return finished_ || (jobs_.empty() && !running_); });
}

}  // namespace dv::services
