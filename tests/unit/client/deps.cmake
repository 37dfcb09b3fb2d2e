set(deps dv_game dv_facets dv_relay)
# The account tests' stand-ins (device sign-in, a backend over the real operation sets) serve here.
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/account/account_fixture.cpp)
