set(deps dv_game dv_relay)
# The runner tests' small race scene and the match tests' real race scene serve here.
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/player/race_fixture.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/unit/match/match_fixture.cpp)
