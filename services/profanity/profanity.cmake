# The nickname filter's word lists: the en, tr, fr, de, it, es and pt lists of the npm package
# naughty-words 1.2.0 (CC BY 4.0), which scripts/setup installs into .cache/npm/ of the checkout.
# Every build copies them, with the package's licence, beside the game's data:
# build/data/profanity/<language>.json. A missing package only warns: the filter then reports the
# lists it could not read when the game loads it.
set(DV_NAUGHTY_WORDS_DIR "${CMAKE_SOURCE_DIR}/.cache/npm/node_modules/naughty-words"
    CACHE PATH "Installed npm package naughty-words (its *.json word lists)")
set(DV_PROFANITY_LIST_DIR "${CMAKE_BINARY_DIR}/data/profanity")

add_custom_target(dv_profanity_lists ALL
  COMMAND ${CMAKE_COMMAND}
          -DSOURCE_DIR=${DV_NAUGHTY_WORDS_DIR}
          -DTARGET_DIR=${DV_PROFANITY_LIST_DIR}
          "-DLANGUAGES=en,tr,fr,de,it,es,pt"
          -P ${CMAKE_CURRENT_LIST_DIR}/copy_lists.cmake
  COMMENT "Profanity word lists -> ${DV_PROFANITY_LIST_DIR}"
  VERBATIM)

# Whatever links the services finds the lists in place once it is built.
if(TARGET dv_services)
  add_dependencies(dv_services dv_profanity_lists)
endif()
