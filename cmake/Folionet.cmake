# Helpers shared by the folders.
#
# Include roots. Plug-in code sees the plug-in's own folders (through links in the build tree, so
# that "plugin/MTOptions.h" resolves and "host/src/..." or "tools/..." do not) and host/include,
# nothing else of the repository. Test programs additionally see the shared test support of
# tests/ as "tests/...".
set(QV_PLUGIN_FOLDERS service_messages service_bindings service_client plugin page_builder
    document_builder document_sync panels panel_commands)
set(QV_PLUGIN_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include-roots/plugin)
set(QV_TEST_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include-roots/tests)
file(MAKE_DIRECTORY ${QV_PLUGIN_INCLUDE_ROOT} ${QV_TEST_INCLUDE_ROOT})
foreach(dir IN LISTS QV_PLUGIN_FOLDERS)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${QV_PLUGIN_INCLUDE_ROOT}/${dir} SYMBOLIC)
endforeach()
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${QV_TEST_INCLUDE_ROOT}/tests SYMBOLIC)

# qv_plugin_objects(name SOURCES a.cpp ... [LIBS x y ...]): one part of the plug-in, compiled once
# into an OBJECT library (name_o). "name" itself carries those objects together with the objects
# of the parts named in LIBS, and so on down the layers, so a program that links "name" gets
# everything the part calls. Whole objects are linked, never picked from an archive, so that
# registrations made by static initialisers are never dropped by the linker. LIBS may also name
# other targets (host, gSOAP, libcurl ...), passed on as usage requirements.
set_property(GLOBAL PROPERTY QV_PLUGIN_OBJECT_LIBS "")

function(qv_plugin_objects name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_o OBJECT ${P_SOURCES})
  target_include_directories(${name}_o PUBLIC ${QV_PLUGIN_INCLUDE_ROOT})
  # The plug-in exports GetPlugIn and the runtime callbacks only; everything else stays hidden.
  set_target_properties(${name}_o PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # A part may be named before its folder is configured: the choice is made at generation.
  set(objlibs "")
  foreach(lib IN LISTS P_LIBS)
    list(APPEND objlibs "$<IF:$<TARGET_EXISTS:${lib}_o>,${lib}_o,${lib}>")
  endforeach()
  # The object library compiles with the usage requirements of what it calls ...
  target_link_libraries(${name}_o PUBLIC ${objlibs})
  # ... and the part hands on its objects and those of the parts it calls.
  add_library(${name} INTERFACE)
  target_sources(${name} INTERFACE $<TARGET_OBJECTS:${name}_o>)
  target_link_libraries(${name} INTERFACE ${name}_o ${P_LIBS})
  set_property(GLOBAL APPEND PROPERTY QV_PLUGIN_OBJECT_LIBS ${name})
endfunction()

# The plug-in shared library: every part's objects, linked once at the end.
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
  target_link_libraries(folionet PRIVATE ${libs})
endfunction()

# qv_test(name SOURCES a.cpp ... LIBS x y ...): a GoogleTest program run through CTest. It links
# what LIBS names (a part of the plug-in brings the parts it calls). Tests of the host see the
# host's headers and test support only; the plug-in's tests see the plug-in's folders as well.
function(qv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${QV_TEST_INCLUDE_ROOT})
  if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL "${PROJECT_SOURCE_DIR}/host")
    target_include_directories(${name} PRIVATE ${QV_PLUGIN_INCLUDE_ROOT})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QV_SOURCE_DIR=${PROJECT_SOURCE_DIR};QV_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
