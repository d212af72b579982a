# Sources of a folder and its subfolders, leaving out any subfolder that holds a CMakeLists.txt of its
# own: such a subfolder is a target of its own (e.g. the windows of a subsystem kept apart from its logic).
function(ventilari_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(kept)
  foreach(source ${found})
    set(inside_nested FALSE)
    foreach(list_file ${nested})
      get_filename_component(dir ${list_file} DIRECTORY)
      string(FIND "${source}" "${dir}/" at)
      if(at EQUAL 0)
        set(inside_nested TRUE)
      endif()
    endforeach()
    if(NOT inside_nested)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# ventilari_library(NAME [SHARED] LIBS ...): one library per folder under src/, built from every
# .cpp/.h in that folder (subfolders included), so adding a source file needs no CMake edit.
function(ventilari_library name)
  cmake_parse_arguments(ARG "SHARED" "" "LIBS" ${ARGN})
  ventilari_sources(sources
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# ventilari_test(NAME LIBS ...): one test program per folder under tests/, from every .cpp in it,
# with the shared test main; each GoogleTest case becomes one CTest test.
function(ventilari_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  ventilari_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
               TIMEOUT 300)
endfunction()
