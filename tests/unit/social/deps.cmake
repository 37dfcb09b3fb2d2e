# Menu worlds on the relay core and the chat core of one simulated network (the match tests'
# cluster, with the chat beside it).
set(deps dv_game dv_relay dv_chat)
list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/unit/match/match_fixture.cpp)
