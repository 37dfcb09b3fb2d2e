// dashvale-server: the service suite for one machine. Everything lives in server/.
#include "server/program.h"

int main(int argc, char** argv) { return dv::server::runServerProgram(argc, argv); }
