# _kadrun_reaches(result target lib ...): whether target is among the libraries or what
# they link, directly or through others.
function(_kadrun_reaches result target)
  set(pending ${ARGN})
  set(seen)
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    if(lib STREQUAL target)
      set(${result} ON PARENT_SCOPE)
      return()
    endif()
    list(APPEND seen ${lib})
    get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${result} OFF PARENT_SCOPE)
endfunction()

# kadrun_add_test(NAME SOURCES a.cpp ... LIBS lib ...)
# A QtTest executable registered in CTest. Every test runs headless with its own
# settings and application folders, so no test sees the user's files or another test's.
function(kadrun_add_test name)
  cmake_parse_arguments(ARG "PRIVATE_DNS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kadrun_options Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(ARG_PRIVATE_DNS)
    # In network and mount namespaces of its own, where a name server of the test answers.
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-private-dns.sh
             ${CMAKE_BINARY_DIR}/test-scratch/${name}.zone $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  # A test that reaches the database makes its bases with a cheap key derivation.
  _kadrun_reaches(reaches kadrun_database ${ARG_LIBS})
  if(reaches)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:kadrun_test_keys>)
  endif()
  set(scratch ${CMAKE_BINARY_DIR}/test-scratch/${name})
  # Nothing of the person running the tests is read or written: a home and a cache of the
  # test's own, and no session bus (a test that needs one starts its own).
  file(MAKE_DIRECTORY ${scratch}/user ${scratch}/cache)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "HOME=${scratch}/user;XDG_CACHE_HOME=${scratch}/cache;DBUS_SESSION_BUS_ADDRESS=unix:path=${scratch}/no-session-bus;QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${scratch}/config;XDG_DATA_HOME=${scratch}/data;KADRUN_HOME=${scratch}/home;KADRUN_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# kadrun_add_tests(LIBS lib ... TESTS tst_a tst_b ...): one test per name, built from <name>.cpp
# of the current folder, each linking the same libraries.
function(kadrun_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;TESTS" ${ARGN})
  foreach(name ${ARG_TESTS})
    kadrun_add_test(${name} SOURCES ${name}.cpp LIBS ${ARG_LIBS})
  endforeach()
endfunction()

# kadrun_add_unprivileged_test(name function): runs one test function of test `name` again as
# a user without privileges (tests/support/as-unprivileged.sh): permissions that the
# superuser passes through hold there.
function(kadrun_add_unprivileged_test name function)
  add_test(NAME ${name}_unprivileged
    COMMAND ${PROJECT_SOURCE_DIR}/tests/support/as-unprivileged.sh $<TARGET_FILE:${name}> ${function})
  get_test_property(${name} ENVIRONMENT environment)
  set_tests_properties(${name}_unprivileged PROPERTIES TIMEOUT 300 ENVIRONMENT "${environment}")
endfunction()
