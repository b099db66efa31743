# SPDX-License-Identifier: Apache-2.0
# The rooms of the project and the arrows between them. Each folder is one
# library (the report's folder: its program); a library may include the headers of its own folder and of the
# folders it may depend on, and nothing else. Every library compiles against a
# view of the source tree that holds only those folders (symbolic links in the
# build tree), so an include against an arrow fails to compile, and a link
# against an arrow fails to configure.
# The arrows, written once: each room lists every room it may use.
set(SNCURVE_ALLOWED_base "")
set(SNCURVE_ALLOWED_numeric base)
set(SNCURVE_ALLOWED_model numeric base)
set(SNCURVE_ALLOWED_optimizer numeric base)
set(SNCURVE_ALLOWED_search model optimizer numeric base)
set(SNCURVE_ALLOWED_inference search model numeric base)
set(SNCURVE_ALLOWED_formats search model base)
set(SNCURVE_ALLOWED_documents inference formats search model numeric base)
set(SNCURVE_ALLOWED_cli documents inference formats search model optimizer numeric base)
set(SNCURVE_ALLOWED_app cli documents inference formats search model optimizer numeric base)
set(SNCURVE_ALLOWED_report cli documents inference formats search model optimizer numeric base)
set(SNCURVE_ALLOWED_python cli documents inference formats search model optimizer numeric base)

# sncurve_include_view(NAME OUT): makes the include view of room NAME (its own folder and the
# folders it may use) and stores its path in OUT.
function(sncurve_include_view name out)
  if(NOT DEFINED SNCURVE_ALLOWED_${name})
    message(FATAL_ERROR "${name} is not a room of the layout")
  endif()
  set(view ${PROJECT_BINARY_DIR}/include_views/${name})
  file(MAKE_DIRECTORY ${view})
  foreach(folder ${name} ${SNCURVE_ALLOWED_${name}})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# sncurve_room_links(NAME DEPS...): the targets of DEPS, each of which must be an allowed arrow
# of room NAME, stored in SNCURVE_ROOM_LINKS.
function(sncurve_room_links name)
  set(libraries "")
  foreach(dep ${ARGN})
    if(NOT dep STREQUAL name AND NOT dep IN_LIST SNCURVE_ALLOWED_${name})
      message(FATAL_ERROR "${name} may not depend on ${dep}: the arrows are "
                          "${name} -> ${SNCURVE_ALLOWED_${name}}")
    endif()
    list(APPEND libraries sncurve::${dep})
  endforeach()
  set(SNCURVE_ROOM_LINKS ${libraries} PARENT_SCOPE)
endfunction()

# sncurve_library(NAME SOURCES file... DEPS room... [LINK other...] [PRIVATE_LINK other...]
#                 [PRECOMPILE header... | PRECOMPILE_FROM room])
# Defines the library sncurve_NAME (alias sncurve::NAME) from the sources in folder NAME, linked
# PUBLIC to the libraries of DEPS and LINK; PRIVATE_LINK serves only the library's own sources,
# for heavy headers that its headers do not include. The third-party headers of PRECOMPILE are
# parsed once for all the library's sources instead of once per source; PRECOMPILE_FROM uses
# those of another room (one of DEPS) instead of compiling the same headers again. With
# SNCURVE_UNITY_BUILD the sources compile in batches of eight.
function(sncurve_library name)
  cmake_parse_arguments(ARG "" "PRECOMPILE_FROM" "SOURCES;DEPS;LINK;PRIVATE_LINK;PRECOMPILE"
                        ${ARGN})
  sncurve_include_view(${name} view)
  sncurve_room_links(${name} ${ARG_DEPS})
  add_library(sncurve_${name} ${ARG_SOURCES})
  add_library(sncurve::${name} ALIAS sncurve_${name})
  target_include_directories(sncurve_${name} PUBLIC ${view})
  target_link_libraries(sncurve_${name} PUBLIC sncurve::options ${SNCURVE_ROOM_LINKS} ${ARG_LINK}
                        PRIVATE ${ARG_PRIVATE_LINK})
  if(SNCURVE_UNITY_BUILD)
    set_target_properties(sncurve_${name} PROPERTIES UNITY_BUILD ON)
  endif()
  if(ARG_PRECOMPILE)
    target_precompile_headers(sncurve_${name} PRIVATE ${ARG_PRECOMPILE})
  elseif(ARG_PRECOMPILE_FROM)
    target_precompile_headers(sncurve_${name} REUSE_FROM sncurve_${ARG_PRECOMPILE_FROM})
  endif()
endfunction()

# sncurve_program(ROOM NAME SOURCES file... DEPS room...): the executable NAME of room ROOM,
# compiled against the room's view and written to the top of the build tree.
function(sncurve_program room name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  sncurve_include_view(${room} view)
  sncurve_room_links(${room} ${ARG_DEPS})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${view})
  target_link_libraries(${name} PRIVATE sncurve::options ${SNCURVE_ROOM_LINKS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()
