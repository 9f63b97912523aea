# ZU_SANITIZE=ON: every target, tests included, is built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any report ends the process with an error, so a test that
# triggers one fails. Use a build folder of its own (scripts/sanitize uses build-asan).
option(ZU_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# ZU_TSAN=ON: every target built with ThreadSanitizer. Use a build folder of its own (scripts/tsan
# uses build-tsan); it cannot be combined with the two above.
option(ZU_TSAN "Build with ThreadSanitizer" OFF)

# ZU_FUZZ=ON (clang only): the fuzz targets in fuzz/, with the code they reach instrumented
# for libFuzzer. Use a build folder of its own (scripts/fuzz uses build-fuzz).
option(ZU_FUZZ "Build the libFuzzer targets in fuzz/ (clang)" OFF)

if(ZU_TSAN AND (ZU_SANITIZE OR ZU_FUZZ))
  message(FATAL_ERROR "ZU_TSAN cannot be combined with ZU_SANITIZE or ZU_FUZZ")
endif()

# Instrumented code runs several times slower: the tests' waits on real peers allow that much longer
# (testing/testkit/wait_until.h). A wait still ends as soon as its condition holds.
if(ZU_TSAN)
  add_compile_definitions(ZU_TEST_DEADLINE_FACTOR=8)
elseif(ZU_SANITIZE)
  add_compile_definitions(ZU_TEST_DEADLINE_FACTOR=3)
endif()

if(ZU_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(ZU_SANITIZE OR ZU_FUZZ)
  set(zu_sanitizers address,undefined)
  add_compile_options(-fsanitize=${zu_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${zu_sanitizers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitize-ignore.txt)
  endif()
endif()

if(ZU_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZU_FUZZ needs clang (configure with CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
