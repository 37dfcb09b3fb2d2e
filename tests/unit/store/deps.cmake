# The account tests' in-process backend (the real operation sets over memory) serves here, with
# the price table dashvale-server builds from data/catalogue.json.
set(deps dv_game dv_facets dv_server)
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/account/account_fixture.cpp)
