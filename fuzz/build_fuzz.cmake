# Configures and builds the fuzz target's own build with the fuzzing clang:
#   cmake -DSOURCE=… -DBINARY=… -DCXX=… -DC=… [-DCXX_FLAGS=…] -DGENERATOR=… -P build_fuzz.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
                        -DCMAKE_C_COMPILER=${C} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DKORVEL_FUZZ_BUILD=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "configuring the fuzz build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target fuzz_dispatch -j 4 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "building the fuzz target failed")
endif()
