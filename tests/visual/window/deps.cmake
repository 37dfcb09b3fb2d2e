find_package(PkgConfig REQUIRED)
pkg_check_modules(DV_VISUAL_PNG REQUIRED IMPORTED_TARGET libpng)
set(deps PkgConfig::DV_VISUAL_PNG)
