/*
 * Turns Unix seconds into the time service's text line: 0 gives "01-01-1970/00:00:00", split by
 * toCivil and zero-padded by snprintf.
 */
#include "server/backend/time_line.h"

#include <cstdio>

#include "contract/date_time.h"

namespace dv::server::backend {

std::string formatTimeLine(std::int64_t unixSeconds) {
    contract::CivilTime c = contract::toCivil(unixSeconds);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d/%02d:%02d:%02d", c.day, c.month, c.year, c.hour, c.minute, c.second);
    return buf;
}

}  // namespace dv::server::backend
