include(GoogleTest)

# zu_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One test executable per library; cases are discovered when ctest runs.
function(zu_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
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
# A library exports its own folder, and only it, under that path through a link
# in the build tree, so code reaches the headers of just the libraries it links.
function(zu_export_client_folder target)
  file(RELATIVE_PATH rel ${ZU_CLIENT_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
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
