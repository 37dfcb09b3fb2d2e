#pragma once
// dashvale-server's whole program: flags, the admin subcommands, and the wiring of the services
// into one App. main() only calls this.
namespace dv::server {

int runServerProgram(int argc, char** argv);

}  // namespace dv::server
