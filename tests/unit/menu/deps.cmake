# The account tests' client world (real scenes, shipped texts, in-process backend) serves here.
set(deps dv_game dv_facets)
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/account/account_fixture.cpp)
