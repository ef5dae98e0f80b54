# Shared compile settings and the one-library-per-layer helper.

add_library(zl_options INTERFACE)
target_compile_options(zl_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
target_include_directories(zl_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
if(ZL_SANITIZE)
  target_compile_options(zl_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zl_options INTERFACE -fsanitize=address,undefined)
endif()

if(ZL_FUZZ)
  target_compile_options(zl_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(zl_options INTERFACE -fsanitize=address,undefined)
endif()

# zl_program(<target>): what every program of the build links besides its libraries. In a
# sanitizer build, libraries loaded at run time stay loaded until the program exits, so
# that leaks inside them are still traced to them.
function(zl_program target)
  if(ZL_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/keep_libraries_loaded.c)
    # Libraries loaded later bind to this definition only if the program exports it.
    target_link_options(${target} PRIVATE LINKER:--export-dynamic-symbol=dlclose)
  endif()
endfunction()

# zl_layer(<target> <dir> [DEPS ...]): a static library of every .cpp/.c below <dir>.
function(zl_layer target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  target_link_libraries(${target} PUBLIC zl_options ${ARG_DEPS})
endfunction()
