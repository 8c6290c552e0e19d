# kapto_library(<name> DIRS <dir>... [EXCLUDE <file>...] LIBS <lib>...)
# A static library made of every .cpp/.h in the named folders of src/.
function(kapto_library name)
  cmake_parse_arguments(K "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(files "")
  foreach(d IN LISTS K_DIRS)
    file(GLOB f CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${d}/*.cpp ${PROJECT_SOURCE_DIR}/src/${d}/*.h)
    list(APPEND files ${f})
  endforeach()
  foreach(x IN LISTS K_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "/${x}$")
  endforeach()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${files})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${name} PUBLIC ${K_LIBS})
  else()
    # A folder without sources yet: an interface target keeps the link lines valid.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${name} INTERFACE ${K_LIBS})
  endif()
endfunction()

# kapto_test(<name> [OFFSCREEN] DIRS <dir>... LIBS <lib>...)
# One GoogleTest executable per tests/ folder, run with a QApplication (tests/support).
# OFFSCREEN: the tests need no display; they run on Qt's offscreen platform, beside
# the tests that share the X server.
function(kapto_test name)
  cmake_parse_arguments(K "OFFSCREEN" "" "DIRS;LIBS" ${ARGN})
  set(files "")
  foreach(d IN LISTS K_DIRS)
    file(GLOB f CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${d}/*.cpp)
    list(APPEND files ${f})
  endforeach()
  if(NOT files)
    return() # nothing to test in this folder yet
  endif()
  add_executable(${name} ${files} ${KAPTO_QRC})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE kapto_test_support ${K_LIBS} GTest::gtest GTest::gmock)
  # All test programs share one X server, whose pointer, keyboard focus and window
  # stacking are global: tests take turns on it rather than disturb each other.
  if(K_OFFSCREEN)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "KAPTO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;QT_QPA_PLATFORM=offscreen")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "KAPTO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
                 RESOURCE_LOCK x11_display)
  endif()
endfunction()
