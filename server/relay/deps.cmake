# Included by server/CMakeLists.txt: the relay builds as dv_relay and dv_server links it.
if(NOT TARGET dv_relay)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_BINARY_DIR}/relay)
endif()
list(APPEND server_extra_deps dv_relay)
