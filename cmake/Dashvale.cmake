# Helpers shared by every folder's CMakeLists.

set(DV_WARNINGS -Wall -Wextra -Wpedantic)

if(DV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Where `cmake --install` puts the programs (bin/) and the data folder (share/dashvale); the
# full path of the data folder is compiled in, so an installed program finds it (base/data_paths.h).
include(GNUInstallDirs)
set(DV_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/dashvale)
set(DV_INSTALLED_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/dashvale)

# The application's version text, generated from the project version.
configure_file(${CMAKE_SOURCE_DIR}/cmake/version.h.in ${CMAKE_BINARY_DIR}/generated/dv/version.h @ONLY)

# dv_library(NAME DIR [DEPS ...] [EXCLUDE regex ...]): a static library of every .cpp under DIR
# (recursively), so folders add files without touching any CMakeLists.
#
# A library's users see only its own folder: its include directory is build/include/NAME, which
# holds one link, <DIR relative to the source tree> -> DIR. A file that includes a folder its
# target does not link (directly or through the libraries it links) does not compile, and the
# include_layers test names the file, the include and what the folder may use.
function(dv_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX ${pattern})
  endforeach()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
  set(view ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(view_parent ${view}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${view_parent})
  file(REMOVE ${view}/${folder})
  file(CREATE_LINK ${dir} ${view}/${folder} SYMBOLIC)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
    target_compile_options(${name} PRIVATE ${DV_WARNINGS})
    # The game's files nearly all read the world's header: parse it once per library.
    if(DV_PCH AND folder MATCHES "^game/")
      target_precompile_headers(${name} PRIVATE <engine/world.h>)
    endif()
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${view} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  # What the include_layers test checks: the folder, and the dv_ libraries it links.
  set(own_deps "")
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^dv_")
      list(APPEND own_deps ${dep})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DV_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY DV_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY DV_DEPS_${name} ${own_deps})
endfunction()

# dv_write_layers(FILE): one line "folder: the folders it may include" per dv_library, its own
# folder and those of every library it links, directly or not. Called once every folder is in.
function(dv_write_layers file)
  get_property(libraries GLOBAL PROPERTY DV_LIBRARIES)
  set(text "")
  foreach(lib ${libraries})
    get_property(folder GLOBAL PROPERTY DV_FOLDER_${lib})
    set(allowed "")
    set(todo ${lib})
    set(seen "")
    while(todo)
      list(POP_FRONT todo current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      get_property(current_folder GLOBAL PROPERTY DV_FOLDER_${current})
      if(current_folder)
        list(APPEND allowed ${current_folder})
      endif()
      get_property(current_deps GLOBAL PROPERTY DV_DEPS_${current})
      list(APPEND todo ${current_deps})
    endwhile()
    get_property(direct GLOBAL PROPERTY DV_DEPS_${lib})
    set(direct_folders "")
    foreach(dep ${direct})
      get_property(dep_folder GLOBAL PROPERTY DV_FOLDER_${dep})
      list(APPEND direct_folders ${dep_folder})
    endforeach()
    list(JOIN allowed " " allowed_text)
    list(JOIN direct_folders ", " direct_text)
    string(APPEND text "${folder}|${lib}|${allowed_text}|${direct_text}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# dv_warnings(TARGET): the house warnings on an executable.
function(dv_warnings target)
  target_compile_options(${target} PRIVATE ${DV_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
endfunction()
