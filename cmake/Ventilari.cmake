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

# Layers, lowest first. A library sees the headers of its own layer and of the layers below it, and
# nothing else: an include that reaches up a layer fails to compile. The include paths stay the same
# ("core/Database.h", "selection/ui/mSceltaUSP.h"); what changes is which of them a library can find.
#   core      no widgets: numbers, errors, settings, string table, databases
#   platform  our replacements of outside components: cad/, grid/, ui/, zip/, mail/
#   logic     subsystem logic and shared widgets: drawing, selection, zonedata, network, reports,
#             jobbrowser, shell/kit, the plan editor (project/editor)
#   ui        windows of the subsystems: shell, selection/ui and the other ui/ folders
#   project   the project window
#   app       the program
set(VENTILARI_LAYERS core platform logic ui project app)

# The layer of the folder being processed when its library does not name one: ui/ folders are
# windows, the top folders are as listed above, any other subsystem folder (the plan editor among
# them: its commands reach the window only through PlanHost) is logic.
function(ventilari_folder_layer out)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^(core|platform|project|app)$")
    set(layer ${folder})
  elseif(folder MATCHES "/ui$" OR folder STREQUAL "shell")
    set(layer ui)
  else()
    set(layer logic)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# ventilari_layer(TARGET LAYER): puts a target of the folder being processed on a layer. Its include
# folder is made when every folder has been read (ventilari_make_layer_includes).
function(ventilari_layer target layer)
  list(FIND VENTILARI_LAYERS ${layer} level)
  if(level LESS 0)
    message(FATAL_ERROR "${target}: unknown layer '${layer}' (one of: ${VENTILARI_LAYERS})")
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY VENTILARI_LAYER_FOLDERS_${level} ${folder})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/layers/${layer})
endfunction()

# Fills build/layers/<layer>/ with links to the headers (and plain subfolders) of every folder of that
# layer and the layers below. A subfolder that is a target of its own appears only where its layer is
# visible. Called once, after every folder under src/ has been added.
function(ventilari_make_layer_includes)
  set(visible)
  set(level 0)
  foreach(layer ${VENTILARI_LAYERS})
    get_property(folders GLOBAL PROPERTY VENTILARI_LAYER_FOLDERS_${level})
    list(APPEND visible ${folders})
    set(root ${CMAKE_BINARY_DIR}/layers/${layer})
    file(REMOVE_RECURSE ${root})
    foreach(folder ${visible})
      set(source ${CMAKE_SOURCE_DIR}/src/${folder})
      file(MAKE_DIRECTORY ${root}/${folder})
      file(GLOB entries RELATIVE ${source} ${source}/*)
      foreach(entry ${entries})
        if(IS_DIRECTORY ${source}/${entry} AND EXISTS ${source}/${entry}/CMakeLists.txt)
          continue() # a target of its own, linked where its own layer is visible
        endif()
        if(entry MATCHES "\\.(cpp|txt|qrc)$")
          continue()
        endif()
        file(CREATE_LINK ${source}/${entry} ${root}/${folder}/${entry} SYMBOLIC)
      endforeach()
    endforeach()
    math(EXPR level "${level} + 1")
  endforeach()
endfunction()

# ventilari_library(NAME [LAYER layer] [SHARED] LIBS ...): one library per folder under src/, built from
# every .cpp/.h in that folder (subfolders included), so adding a source file needs no CMake edit. The
# layer says which headers it may include (see VENTILARI_LAYERS above); without LAYER it follows from
# the folder (ventilari_folder_layer).
function(ventilari_library name)
  cmake_parse_arguments(ARG "SHARED" "LAYER" "LIBS" ${ARGN})
  if(NOT ARG_LAYER)
    ventilari_folder_layer(ARG_LAYER)
  endif()
  ventilari_sources(sources
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  ventilari_layer(${name} ${ARG_LAYER})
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
