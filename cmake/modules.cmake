# One static library per layer of src/, built from every .cpp in its folders, so
# that a new file joins its layer without touching the build. A layer whose
# folders hold no source yet is an interface library.
#   korvel_module(db FOLDERS db DEPS korvel_util PkgConfig::MARIADB)
function(korvel_module name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(korvel_${name} STATIC ${sources})
    target_include_directories(korvel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(korvel_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(korvel_${name} INTERFACE)
    target_include_directories(korvel_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(korvel_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest executable per folder of tests/ (tests/db -> test_db); a folder
# with no test source yet is skipped. DATABASE suites need the private MariaDB
# that the test_mariadb fixture starts; discovery runs at build time.
#   korvel_test_suite(db DEPS korvel_db korvel_test_support DATABASE)
function(korvel_test_suite name)
  cmake_parse_arguments(ARG "DATABASE" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  if(ARG_DATABASE)
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES FIXTURES_REQUIRED test_mariadb
                                    ENVIRONMENT "KORVEL_TEST_DB_INFO=${KORVEL_TEST_DB_INFO}")
  else()
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
