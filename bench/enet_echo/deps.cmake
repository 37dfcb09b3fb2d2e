# Bare ENet and the relay's message encoding (for its message sizes), nothing of the relay.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
set(deps dv_protocol PkgConfig::ENET)
set(DV_OWN_MAIN ON)
