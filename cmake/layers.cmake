# The settings of our own code, which the linked libraries do not get.
add_library(own_code INTERFACE)
target_include_directories(own_code INTERFACE ${PROJECT_SOURCE_DIR}/include)
target_compile_definitions(own_code INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
target_compile_options(own_code INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wshadow -Wconversion -Werror
                              -Wno-missing-field-initializers>)

# add_layer(NAME DEPENDENCY...): the current folder of src/ as a static library. It names each
# folder from which it includes, and the libraries that it calls beyond CMake's standard ones.
function(add_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC own_code ${ARGN})
endfunction()
