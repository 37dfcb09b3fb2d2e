#pragma once
// dashvale-server admin SUBCOMMAND ...: the operator's edits of the stored collections, against
// the same store the server uses (--data-dir DIR or --db URL), also while the server runs.
#include <iosfwd>

#include "server/settings.h"

namespace dv::server {

// settings.positional is {"admin", subcommand, arguments...}. Returns the exit code.
int runAdmin(const Settings& settings, std::ostream& out, std::ostream& err);
std::string adminHelp();

}  // namespace dv::server
