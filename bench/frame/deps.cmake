# The race of the player tests' fixture (three runners on the course, the boss) drawn by render/.
set(deps dv_game dv_relay dv_render)
set(DV_OWN_MAIN ON)
list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/unit/player/race_fixture.cpp)
add_compile_definitions(DV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
include_directories(${CMAKE_SOURCE_DIR}/tests/unit/player ${CMAKE_SOURCE_DIR}/tests)
