# show_warnings: the warning flags every target of the tree compiles with,
# linked PRIVATE so they never reach a user of a target. SHOW_WERROR turns them
# into errors (CI builds with it).
add_library(show_warnings INTERFACE)
target_compile_options(show_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter
                       $<$<BOOL:${SHOW_WERROR}>:-Werror>)

# show_library(NAME [SOURCES FILES...] [PUBLIC DEPS...] [PRIVATE DEPS...]): a
# static library with src/ on the include path, made of the files named, or
# else of every *.cc file of the current folder and of its rooms below it that
# no library before it in the folder named. PUBLIC deps are those its headers
# need; C libraries it wraps go PRIVATE, so their headers stay out of reach of
# the folders above. A folder of headers only becomes an INTERFACE library and
# takes PUBLIC deps only.
function(show_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
  get_directory_property(claimed SHOW_CLAIMED_SOURCES)
  if(arg_SOURCES)
    list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    list(APPEND claimed ${sources})
    set_directory_properties(PROPERTIES SHOW_CLAIMED_SOURCES "${claimed}")
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
    if(claimed)
      list(REMOVE_ITEM sources ${claimed})
    endif()
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE} show_warnings)
  else()
    if(arg_PRIVATE)
      message(FATAL_ERROR "${name} has no sources, so it cannot have PRIVATE dependencies")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${arg_PUBLIC})
  endif()
endfunction()

# show_tests(FOLDER DEPS...): one GoogleTest program per test folder, made of
# every *_test.cc file in it and in its rooms. Each test is one ctest test
# named as GoogleTest names it (parameterised ones after their case, see
# support/case_names.h), with a time-out far above what it needs, so a hang
# ends as a failure.
set(SHOW_TEST_TIMEOUT 300)
function(show_tests folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cc)
  if(NOT sources)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARGN} show_warnings GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SHOW_BUILD_DIR=${PROJECT_BINARY_DIR}" TIMEOUT ${SHOW_TEST_TIMEOUT} LABELS ${folder})
endfunction()
