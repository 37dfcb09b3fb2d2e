# The account tests' client world (real operation sets over memory) serves the reward calls.
set(deps dv_game dv_facets dv_server)
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/account/account_fixture.cpp)
