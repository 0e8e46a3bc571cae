# Helpers shared by every folder's CMakeLists.txt.

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt,
# so a new module needs no edit to its parent.
function(vx_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# vx_library(NAME SOURCES ... [DEPS ...]) : a static library whose headers are
# included relative to the repository root (e.g. #include "platform/memory/memory.h").
# A private build may ask for shared libraries (VX_SHARED_LIBS) so that its
# hundreds of test programs do not each carry a copy of the whole program.
# STATIC keeps a library static in any build (the installer's programs carry
# their own code onto the disks).
function(vx_library name)
  cmake_parse_arguments(A "STATIC" "" "SOURCES;DEPS" ${ARGN})
  if(VX_SHARED_LIBS AND NOT A_STATIC)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# vx_test(NAME SOURCES ... [DEPS ...]) : a GoogleTest executable registered with ctest.
# Tests run with the build tree's program folder as VX_PROGRAM_DIR and a scratch
# folder of their own as VX_TEST_TMP.
function(vx_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    VX_PROGRAM_DIR="${VX_PROGRAM_DIR}"
    VX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VX_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp/${name}")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp/${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  # The leak checker's suppressions belong to the tests themselves, so a
  # plain ctest run reports what the wrapper script does (leaks inside the
  # system's display and bus clients are not ours).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0")
endfunction()

# vx_bench(NAME SOURCES ... [DEPS ...]) : a Google Benchmark executable (not run by ctest).
function(vx_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Benchmarks that read the program's own files find them in the build's program folder.
  target_compile_definitions(${name} PRIVATE VX_PROGRAM_DIR="${VX_PROGRAM_DIR}")
endfunction()

# A module is a folder whose .cpp files (recursively; *_main.cpp excluded)
# make one static library named vx_<path with underscores>. Its dependencies
# are the targets listed, one per line, in the folder's DEPS file (optional).
function(vx_module_dir rel umbrella)
  set(dir ${PROJECT_SOURCE_DIR}/${rel})
  string(REPLACE "/" "_" name "vx_${rel}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  # A module nested inside this one (shell/framework in shell) is a library of its own.
  foreach(nested ${VX_NESTED_MODULES})
    if(nested MATCHES "^${rel}/")
      list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${nested}/")
    endif()
  endforeach()
  # Developers may leave a module out of a private build while it is being written.
  if(rel IN_LIST VX_SKIP_MODULES)
    set(srcs)
  endif()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    set(kind INTERFACE)
  else()
    vx_library(${name} SOURCES ${srcs})
    set(kind PUBLIC)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/DEPS)
  if(EXISTS ${dir}/DEPS)
    file(STRINGS ${dir}/DEPS deps REGEX "^[^#]")
    target_link_libraries(${name} ${kind} ${deps})
  endif()
  target_link_libraries(${umbrella} INTERFACE ${name})
endfunction()

# Every immediate subfolder of `root` is a module (see vx_module_dir).
function(vx_add_modules root umbrella)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${child})
      vx_module_dir(${rel} ${umbrella})
    endif()
  endforeach()
endfunction()

# The folders under `root` that hold .cpp files, into `out`.
function(vx_source_folders root out)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*.cpp)
  set(dirs)
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Appends the targets named in `dir`/DEPS (one per line) to the list `var`.
function(vx_read_deps dir var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/DEPS)
  set(result ${${var}})
  if(EXISTS ${dir}/DEPS)
    file(STRINGS ${dir}/DEPS extra REGEX "^[^#]")
    list(APPEND result ${extra})
  endif()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# Every folder under tests/ that holds .cpp files becomes one test executable,
# test_<path with underscores>, linked against the whole program.
function(vx_glob_tests root)
  vx_source_folders(${root} dirs)
  list(FILTER dirs EXCLUDE REGEX "/${root}/support$")
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/${root} ${d})
    string(REPLACE "/" "_" tname "test_${rel}")
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    # Link the module at the same path (or its nearest parent), plus any
    # targets listed in the test folder's DEPS file.
    set(links vx_testkit)
    set(probe ${rel})
    while(probe)
      string(REPLACE "/" "_" mname "vx_${probe}")
      if(TARGET ${mname})
        list(APPEND links ${mname})
        break()
      endif()
      get_filename_component(probe ${probe} DIRECTORY)
    endwhile()
    vx_read_deps(${d} links)
    # A folder whose tests run whole programs may say how long they can take.
    set(timeout)
    if(EXISTS ${d}/TIMEOUT)
      file(READ ${d}/TIMEOUT timeout)
      string(STRIP "${timeout}" timeout)
    endif()
    vx_test(${tname} SOURCES ${srcs} DEPS ${links} TIMEOUT ${timeout})
  endforeach()
endfunction()

# Every folder under bench/ that holds .cpp files becomes one benchmark executable.
function(vx_glob_benches root)
  vx_source_folders(${root} dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/${root} ${d})
    string(REPLACE "/" "_" bname "bench_${rel}")
    if(bname STREQUAL "bench_")
      set(bname bench_main)
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    # Extra link targets (peer libraries to compare against) in the folder's DEPS file.
    set(links vx_program)
    vx_read_deps(${d} links)
    # A peer library that is not installed leaves its comparison out.
    set(present)
    foreach(l ${links})
      if(l MATCHES "::" AND NOT TARGET ${l})
        message(STATUS "${bname}: ${l} not found, its comparison is left out")
      else()
        list(APPEND present ${l})
      endif()
    endforeach()
    set(links ${present})
    vx_bench(${bname} SOURCES ${srcs} DEPS ${links})
  endforeach()
endfunction()
