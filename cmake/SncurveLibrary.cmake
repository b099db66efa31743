# The libraries of the project and the arrows between them. Each folder is one
# library; a library may include the headers of its own folder and of the
# folders it may depend on, and nothing else. Every library compiles against a
# view of the source tree that holds only those folders (symbolic links in the
# build tree), so an include against an arrow fails to compile, and a link
# against an arrow fails to configure.
set(SNCURVE_ALLOWED_numeric "")
set(SNCURVE_ALLOWED_model numeric)
set(SNCURVE_ALLOWED_optimizer numeric)
set(SNCURVE_ALLOWED_estimation model optimizer numeric)
set(SNCURVE_ALLOWED_app estimation model optimizer numeric)
set(SNCURVE_ALLOWED_report estimation model optimizer numeric)

# sncurve_library(NAME SOURCES file... DEPS library... [LINK other...])
# Defines the library sncurve_NAME (alias sncurve::NAME) from the sources in
# folder NAME, linked PUBLIC to the libraries of DEPS, each of which must be
# an allowed arrow of NAME.
function(sncurve_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LINK" ${ARGN})
  if(NOT DEFINED SNCURVE_ALLOWED_${name})
    message(FATAL_ERROR "${name} is not a library of the layout")
  endif()
  set(view ${PROJECT_BINARY_DIR}/include_views/${name})
  file(MAKE_DIRECTORY ${view})
  foreach(folder ${name} ${SNCURVE_ALLOWED_${name}})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  set(libraries "")
  foreach(dep ${ARG_DEPS})
    if(NOT dep IN_LIST SNCURVE_ALLOWED_${name})
      message(FATAL_ERROR "${name} may not depend on ${dep}: the arrows are "
                          "${name} -> ${SNCURVE_ALLOWED_${name}}")
    endif()
    list(APPEND libraries sncurve::${dep})
  endforeach()
  add_library(sncurve_${name} ${ARG_SOURCES})
  add_library(sncurve::${name} ALIAS sncurve_${name})
  target_include_directories(sncurve_${name} PUBLIC ${view})
  target_link_libraries(sncurve_${name} PUBLIC sncurve::options ${libraries} ${ARG_LINK})
endfunction()
