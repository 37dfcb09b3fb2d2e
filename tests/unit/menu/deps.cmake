# The account tests' client world (real scenes, shipped texts, in-process backend) and the match
# tests' cluster (client worlds on the relay core, for the party's remote calls) serve here.
set(deps dv_game dv_facets dv_relay)
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/account/account_fixture.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/unit/match/match_fixture.cpp)
