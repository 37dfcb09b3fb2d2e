/*
 * Requests the date and time from the web service, keeps both as text and turns the date into
 * numbers on demand. onCreate settles which instance is the shared one and fills in the address,
 * onStart starts the request, and getTime stores the answer cut at its slash. The number methods
 * read the stored text at each call.
 */
#include "game/account/time_manager.h"

#include <charconv>
#include <vector>

#include "engine/world.h"
#include "services/endpoints.h"
#include "services/web/web_request.h"

namespace {
// Empty parts are kept, so positions hold: "05--2027" gives "05", "" and "2027".
std::vector<std::string> splitDash(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        auto dash = s.find('-', start);
        parts.push_back(s.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) return parts;
        start = dash + 1;
    }
}
int readInt(const std::string& s) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that does not fit, so the end is compared as well:
    // "12a" gives 0, not 12.
    return ec == std::errc{} && ptr == s.data() + s.size() ? v : 0;
}
}  // namespace

void TimeManager::onCreate() {
    auto& shared = world().shared<TimeManager>("sharedInstance");
    // A second instance removes its object and leaves the shared reference alone. onStart compares
    // again, so a duplicate that still gets its start sends no request.
    if (shared && shared.get() != this) {
        world().destroy(gameObject());
        return;
    }
    shared = this;
    gameObject().setKeepAcrossScenes(true);
    if (_url.empty()) _url = world().system<dv::services::ServiceEndpoints>().timeUrl;
}

void TimeManager::onStart() {
    if (world().shared<TimeManager>("sharedInstance").get() != this) return;
    startRoutine(getTime());
}

dv::engine::Routine TimeManager::getTime() {
    auto response = co_await world().system<dv::services::WebRequests>().get(_url);
    if (!response.ok) log().info("time", "Error");
    else log().info("time", "Got Date!");
    _timeData = response.body;
    while (!_timeData.empty() && (_timeData.back() == '\n' || _timeData.back() == '\r')) _timeData.pop_back();
    splitAnswer(_timeData, _currentDate, _currentTime);
    log().info("time", "The date is : {}", _currentDate);
    log().info("time", "The time is : {}", _currentTime);
    answered_ = true;
}

void TimeManager::splitAnswer(const std::string& answer, std::string& date, std::string& time) {
    auto slash = answer.find('/');
    // Without a slash, find returns npos and substr takes the whole answer as the date.
    date = answer.substr(0, slash);
    time = slash == std::string::npos ? "" : answer.substr(slash + 1);
}

// The day comes first, so the numbers tell whether two dates are equal but not which is later:
// "31-01-2027" gives 31012027, more than the 1022027 of "01-02-2027".
int TimeManager::dateNumber(const std::string& date) {
    std::string digits;
    for (auto& part : splitDash(date)) digits += part;
    if (digits.empty() || digits.size() > 9) return 0;  // more would not fit a 32-bit integer
    return readInt(digits);
}

int TimeManager::datePart(const std::string& date, int index) {
    auto parts = splitDash(date);
    if (index < 0 || index >= static_cast<int>(parts.size())) return 0;
    return readInt(parts[index]);
}

int TimeManager::getCurrentDateNow() const { return dateNumber(_currentDate); }
int TimeManager::getDateSeperately(int index) const { return datePart(_currentDate, index); }
