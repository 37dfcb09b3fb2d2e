# Included by server/CMakeLists.txt: the Redis client builds as dv_redis, which the relay's and the
# chat's shared directories use.
if(NOT TARGET dv_redis)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_BINARY_DIR}/redis)
endif()
list(APPEND server_extra_deps dv_redis)
