# Helpers shared by the folders.
#
# The plug-in's layers, from the bottom up, and the layers each may use: cmake/layers.txt, the one
# list of them. Each folder is one layer: it calls the layers its line names and never one after it;
# what a lower layer needs of a higher one reaches it through the host (an interface on a boss the
# higher layer registers, or an observer or responder it attaches). scripts/check-boundaries.sh
# checks the includes against the same table, and the link of each layer's library (qv_layer: the
# layers its line names, with --no-undefined) the symbols between the layers.
# QV_PLUGIN_FOLDERS: the layers in the table's order; QV_LAYER_USES_<layer>: the layers it may use.
set(QV_LAYER_TABLE ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QV_LAYER_TABLE})
file(STRINGS ${QV_LAYER_TABLE} qv_layer_lines)
set(QV_PLUGIN_FOLDERS "")
foreach(line IN LISTS qv_layer_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^([a-z_]+):([a-z_ \t]*)$")
    message(FATAL_ERROR "cmake/layers.txt: \"${line}\" is no line \"layer: the layers it may use\"")
  endif()
  set(layer ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "[a-z_]+" uses "${CMAKE_MATCH_2}")
  if(layer IN_LIST QV_PLUGIN_FOLDERS)
    message(FATAL_ERROR "cmake/layers.txt: the layer ${layer} is named twice")
  endif()
  foreach(use IN LISTS uses)
    if(NOT use IN_LIST QV_PLUGIN_FOLDERS)
      message(FATAL_ERROR "cmake/layers.txt: the layer ${layer} uses ${use}, which is no layer before it")
    endif()
  endforeach()
  list(APPEND QV_PLUGIN_FOLDERS ${layer})
  set(QV_LAYER_USES_${layer} ${uses})
endforeach()

# Include roots. Plug-in code sees the plug-in's own folders (through links in the build tree, so
# that "plugin_frame/MTOptions.h" resolves and "host/src/..." or "tools/..." do not) and host/include,
# nothing else of the repository. Test programs additionally see the shared test support of
# tests/ as "tests/...".
set(QV_PLUGIN_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include-roots/plugin)
set(QV_TEST_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include-roots/tests)
file(MAKE_DIRECTORY ${QV_PLUGIN_INCLUDE_ROOT} ${QV_TEST_INCLUDE_ROOT})
foreach(dir IN LISTS QV_PLUGIN_FOLDERS)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${QV_PLUGIN_INCLUDE_ROOT}/${dir} SYMBOLIC)
endforeach()
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${QV_TEST_INCLUDE_ROOT}/tests SYMBOLIC)

# The layers' shared libraries lie together, so that every program finds them through one run path.
set(QV_LIBRARY_DIR ${PROJECT_BINARY_DIR}/lib)

# Shared libraries are linked with --no-undefined, so that a layer calling into one it does not
# link fails to link. The fuzz build is the exception: it compiles everything with clang's
# sanitizers and coverage, whose runtime clang links into executables only (the fuzz targets),
# so its libraries leave the runtime's symbols to the program that loads them.
if(QV_FUZZ)
  set(QV_NO_UNDEFINED "")
else()
  set(QV_NO_UNDEFINED -Wl,--no-undefined)
endif()

# qv_layer(name [LIBS x y ...]): the layer of the current folder, made of the folder's own .cpp
# files (not those of its tests/ or demo/). Its sources are compiled once, into the OBJECT library
# name_o, whose objects serve twice:
#  - the shared library "name", which links the layers the layer table names for it (their shared
#    libraries) and is what test programs, tools and benchmarks link, so that relinking a program
#    after a change takes the program's own objects only. It is linked with --no-undefined (but in
#    the fuzz build): a layer that calls into a layer its line does not name does not link;
#  - the plug-in library (qv_link_plugin), which takes every layer's objects whole, so that
#    registrations made by static initialisers are never dropped, and exports GetPlugIn only.
# LIBS names what the layer links besides its layers (host, gSOAP, libcurl ...), never a layer: the
# layer table is the only list of those.
# A folder without sources (declarations only) is an INTERFACE library of the same name.
set_property(GLOBAL PROPERTY QV_PLUGIN_OBJECT_LIBS "")

function(qv_layer name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT folder IN_LIST QV_PLUGIN_FOLDERS OR NOT name STREQUAL "qv_${folder}")
    message(FATAL_ERROR "qv_layer(${name}) in ${folder}: a layer is the folder qv_<folder> of cmake/layers.txt")
  endif()
  foreach(lib IN LISTS P_LIBS)
    if(lib MATCHES "^qv_(.+)$" AND CMAKE_MATCH_1 IN_LIST QV_PLUGIN_FOLDERS)
      message(FATAL_ERROR "qv_layer(${name}) names the layer ${lib}: the layers it uses are those of cmake/layers.txt")
    endif()
  endforeach()
  set(layers "")
  foreach(use IN LISTS QV_LAYER_USES_${folder})
    list(APPEND layers qv_${use})
  endforeach()
  set(P_LIBS ${layers} ${P_LIBS})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${QV_PLUGIN_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE ${P_LIBS})
    return()
  endif()
  add_library(${name}_o OBJECT ${sources})
  target_include_directories(${name}_o PUBLIC ${QV_PLUGIN_INCLUDE_ROOT})
  # The objects compile with the usage requirements of what they call (objects of an object
  # library are linked only where it is linked directly, so this brings no objects along).
  set(objlibs "")
  foreach(lib IN LISTS P_LIBS)
    list(APPEND objlibs "$<IF:$<TARGET_EXISTS:${lib}_o>,${lib}_o,${lib}>")
  endforeach()
  target_link_libraries(${name}_o PUBLIC ${objlibs})
  add_library(${name} SHARED)
  target_link_libraries(${name} PUBLIC ${name}_o ${P_LIBS})
  target_link_options(${name} PRIVATE ${QV_NO_UNDEFINED})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${QV_LIBRARY_DIR})
  set_property(GLOBAL APPEND PROPERTY QV_PLUGIN_OBJECT_LIBS ${name})
endfunction()

# The plug-in shared library: every layer's objects, linked once at the end; its version script
# keeps every symbol but the entry and the SOAP runtime's callbacks local.
function(qv_link_plugin)
  get_property(libs GLOBAL PROPERTY QV_PLUGIN_OBJECT_LIBS)
  set(objlibs "")
  foreach(lib IN LISTS libs)
    list(APPEND objlibs ${lib}_o)
  endforeach()
  add_library(folionet SHARED)
  set_target_properties(folionet PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugin
                        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/plugin/exports.map)
  target_link_options(folionet PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/plugin/exports.map
                      ${QV_NO_UNDEFINED})
  target_link_libraries(folionet PRIVATE ${objlibs})
endfunction()

# qv_test(name SOURCES a.cpp ... LIBS x y ... [SHARDS n]): a GoogleTest program run through CTest.
# It links what LIBS names (a layer brings the layers it calls). Tests of the host see the host's
# headers and test support only; the plug-in's tests see the plug-in's folders as well.
#
# CTest runs the program whole, as one test named after it, so that its start-up and its one
# loopback server serve all its cases; a failing case is named in the program's output, which
# ctest --output-on-failure prints. With SHARDS n, n tests "name/0" ... "name/<n-1>" each run
# every n-th case (GoogleTest's sharding), for programs long enough to hold up a parallel run.
function(qv_test name)
  cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${QV_TEST_INCLUDE_ROOT})
  if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL "${PROJECT_SOURCE_DIR}/host")
    target_include_directories(${name} PRIVATE ${QV_PLUGIN_INCLUDE_ROOT})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  list(JOIN QV_PLUGIN_FOLDERS " " folders)
  target_compile_definitions(${name} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_BINARY_DIR="${PROJECT_BINARY_DIR}" QV_PLUGIN_FOLDERS="${folders}")
  set(environment "QV_SOURCE_DIR=${PROJECT_SOURCE_DIR};QV_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(NOT T_SHARDS OR T_SHARDS LESS_EQUAL 1)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  else()
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}/${shard} COMMAND ${name})
      set_tests_properties(${name}/${shard} PROPERTIES ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  endif()
endfunction()
