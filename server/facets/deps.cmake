# Included by server/CMakeLists.txt: the operation sets build as dv_facets (the account tests
# run them without the rest of the server) and dv_server links it.
if(NOT TARGET dv_facets)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_BINARY_DIR}/facets)
endif()
list(APPEND server_extra_deps dv_facets)
