set(deps dv_game dv_relay)
# The match tests' fixture (client worlds in the real race scene against the relay core).
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/match/match_fixture.cpp)
