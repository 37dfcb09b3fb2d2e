# cmake -DSOURCE_DIR=... -DTARGET_DIR=... -DLANGUAGES=en,tr,... -P copy_lists.cmake
# Copies <SOURCE_DIR>/<language>.json and the package's LICENSE into TARGET_DIR when they changed.
string(REPLACE "," ";" languages "${LANGUAGES}")
if(NOT EXISTS "${SOURCE_DIR}/package.json")
  message(WARNING "naughty-words is not installed in ${SOURCE_DIR}: run scripts/setup. "
                  "The nickname filter has no word lists until then.")
  return()
endif()
file(MAKE_DIRECTORY "${TARGET_DIR}")
foreach(language IN LISTS languages)
  if(EXISTS "${SOURCE_DIR}/${language}.json")
    file(COPY_FILE "${SOURCE_DIR}/${language}.json" "${TARGET_DIR}/${language}.json" ONLY_IF_DIFFERENT)
  else()
    message(WARNING "naughty-words has no ${language}.json in ${SOURCE_DIR}")
  endif()
endforeach()
if(EXISTS "${SOURCE_DIR}/LICENSE")
  file(COPY_FILE "${SOURCE_DIR}/LICENSE" "${TARGET_DIR}/LICENSE" ONLY_IF_DIFFERENT)
endif()
