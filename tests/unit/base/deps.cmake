# base links nothing of ours; libsodium is here only for the test that holds our base64url to
# the decoder the tokens were first read with.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
set(deps dv_base PkgConfig::SODIUM)
