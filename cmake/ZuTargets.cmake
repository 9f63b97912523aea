include(GoogleTest)

# zu_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One test executable per library; cases are discovered when ctest runs. Every executable is also
# listed in test-binaries.txt of the build folder, for runs of whole binaries (scripts/test-whole).
function(zu_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
  set_property(GLOBAL APPEND PROPERTY ZU_TEST_BINARIES "$<TARGET_FILE:${name}>")
endfunction()

# Writes test-binaries.txt once every test executable is known.
function(zu_write_test_binaries)
  get_property(binaries GLOBAL PROPERTY ZU_TEST_BINARIES)
  list(JOIN binaries "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-binaries.txt CONTENT "${text}\n")
endfunction()

# zu_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# Benchmarks are built with everything but run only by scripts/bench.
function(zu_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Shared libraries keep every symbol of the static code they link to themselves.
function(zu_hide_static_symbols target)
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
endfunction()

# zu_export_client_folder(<target>)
# The client's headers are included by their path below client/ ("NetCore/x.h").
# A library exports the headers of its own folder, and only those (not the
# folders nested in it, which are libraries of their own), under that path
# through links in the build tree, so code reaches the headers of just the
# libraries it links.
function(zu_export_client_folder target)
  file(RELATIVE_PATH rel ${ZU_CLIENT_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(dir ${root}/${rel})
  if(IS_SYMLINK ${dir})
    file(REMOVE ${dir})  # the link itself, never what it points to
  endif()
  file(MAKE_DIRECTORY ${dir})
  file(GLOB headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS headers)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${dir}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# zu_check_exports(<shared library> <regex of its own symbols>)
# A test that fails when the library exports anything else (demangled names),
# such as code of the static layers it links or of the Windows layer's headers.
function(zu_check_exports target own)
  add_test(NAME ${target}.ExportsOnlyItsOwnSymbols
           COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${target}> -DOWN=${own}
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_exports.cmake)
endfunction()
