# Helpers shared by the folders.
#
# Every folder of the plug-in builds one OBJECT library with qv_plugin_objects(). The objects go
# both into the plug-in shared library (libfolionet.so, linked once at the end by qv_link_plugin)
# and, unchanged, into the test programs, so that registration records pushed by static
# initialisers are never dropped by the linker.

set_property(GLOBAL PROPERTY QV_PLUGIN_OBJECT_LIBS "")

function(qv_plugin_objects name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  # The plug-in exports GetPlugIn and the runtime callbacks only; everything else stays hidden.
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY QV_PLUGIN_OBJECT_LIBS ${name})
endfunction()

function(qv_link_plugin)
  get_property(libs GLOBAL PROPERTY QV_PLUGIN_OBJECT_LIBS)
  if(NOT libs)
    return()
  endif()
  add_library(folionet SHARED)
  set_target_properties(folionet PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugin
                        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/plugin/exports.map)
  target_link_options(folionet PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/plugin/exports.map
                      -Wl,--no-undefined)
  # Linking an OBJECT library puts all of its objects in, with its usage requirements.
  target_link_libraries(folionet PRIVATE ${libs})
endfunction()

# A test that links the registration table, the frame's objects or the panels' objects links the
# objects of every folder: those name classes and call services of the other folders. The whole
# list is known only when every folder is configured, so the link is completed at the end.
set(QV_ENTANGLED_PLUGIN_OBJECTS plugin_entry plugin_objects panels_objects panel_commands_objects)

function(_qv_link_all_plugin_objects test)
  get_property(libs GLOBAL PROPERTY QV_PLUGIN_OBJECT_LIBS)
  get_target_property(linked ${test} LINK_LIBRARIES)
  set(missing "")
  foreach(lib IN LISTS libs)
    if(NOT lib IN_LIST linked)
      list(APPEND missing ${lib})
    endif()
  endforeach()
  if(missing)
    target_link_libraries(${test} PRIVATE ${missing})
  endif()
endfunction()

# qv_test(name SOURCES a.cpp ... LIBS x y ...): a GoogleTest program run through CTest.
function(qv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  foreach(lib IN LISTS QV_ENTANGLED_PLUGIN_OBJECTS)
    if(lib IN_LIST T_LIBS)
      # The arguments of a deferred call are read when it runs: pass the name as it is now.
      cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _qv_link_all_plugin_objects [[${name}]])")
      break()
    endif()
  endforeach()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QV_SOURCE_DIR=${PROJECT_SOURCE_DIR};QV_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
