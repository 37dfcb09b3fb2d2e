set(deps dv_game dv_relay)
# The runner tests' race fixture (client worlds with a small race scene each) serves here too.
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/runner/race_fixture.cpp)
