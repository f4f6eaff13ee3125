# The linked libraries, as static targets. tools/build unpacks their Debian sources.
set(deps ${PROJECT_SOURCE_DIR}/build/deps)
if(NOT EXISTS ${deps}/ready)
  message(FATAL_ERROR "The sources of the linked libraries are missing: run tools/build once.")
endif()

add_library(sqlite STATIC ${deps}/amalgamation/sqlite3.c)
target_include_directories(sqlite SYSTEM PUBLIC ${deps}/amalgamation)
target_compile_definitions(sqlite PRIVATE SQLITE_OMIT_LOAD_EXTENSION)

add_library(tinyxml STATIC ${deps}/tinyxml/tinyxml.cpp ${deps}/tinyxml/tinyxmlerror.cpp
                           ${deps}/tinyxml/tinyxmlparser.cpp)
target_include_directories(tinyxml SYSTEM PUBLIC ${deps}/tinyxml)
target_compile_definitions(tinyxml PUBLIC TIXML_USE_STL=)

set(json ${deps}/libjsoncpp/src/lib_json)
add_library(jsoncpp STATIC ${json}/json_reader.cpp ${json}/json_value.cpp ${json}/json_writer.cpp)
target_include_directories(jsoncpp SYSTEM PUBLIC ${deps}/libjsoncpp/include)

foreach(option PCRE2_BUILD_PCRE2_8 PCRE2_BUILD_PCRE2GREP PCRE2_BUILD_TESTS PCRE2_SHOW_REPORT)
  set(${option} OFF CACHE BOOL "")
endforeach()
set(PCRE2_BUILD_PCRE2_16 ON CACHE BOOL "")
add_subdirectory(${deps}/pcre2 pcre2 EXCLUDE_FROM_ALL SYSTEM)
add_library(pcre2 INTERFACE)
target_link_libraries(pcre2 INTERFACE pcre2-16-static)
target_compile_definitions(pcre2 INTERFACE PCRE2_STATIC PCRE2_CODE_UNIT_WIDTH=16)

find_library(ZLIB_STATIC_LIBRARY libz.a REQUIRED)
add_library(zlib INTERFACE)
target_link_libraries(zlib INTERFACE ${ZLIB_STATIC_LIBRARY})

foreach(library sqlite tinyxml jsoncpp pcre2-16-static)
  target_compile_options(${library} PRIVATE -w)
endforeach()
