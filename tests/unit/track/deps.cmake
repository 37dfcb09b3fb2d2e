set(deps dv_game dv_relay)
# The runner tests' race fixture (several client worlds with a small race scene) serves here too.
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/player/race_fixture.cpp)
