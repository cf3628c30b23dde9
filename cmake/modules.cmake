# One static library per folder of src/, built from every .cpp in it, so that a
# new file joins its subsystem without touching the build.
#   korvel_module(db DEPS korvel_json PkgConfig::MARIADB)
function(korvel_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_library(korvel_${name} STATIC ${sources})
  target_include_directories(korvel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(korvel_${name} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest executable per folder of tests/ (tests/db -> test_db).
# Tests that need the private MariaDB list the fixture; discovery runs at build time.
#   korvel_test_suite(db DEPS korvel_db korvel_test_support DATABASE)
function(korvel_test_suite name)
  cmake_parse_arguments(ARG "DATABASE" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  if(ARG_DATABASE)
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES FIXTURES_REQUIRED test_mariadb
                         ENVIRONMENT "KORVEL_TEST_DB_INFO=${KORVEL_TEST_DB_INFO}")
  else()
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
