# Included by server/CMakeLists.txt: the chat service builds as dv_chat and dv_server links it.
if(NOT TARGET dv_chat)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_BINARY_DIR}/chat)
endif()
list(APPEND server_extra_deps dv_chat)
