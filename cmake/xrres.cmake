# The pages, shared scripts and pictures of res/glidepad/, compiled into the module as "XRRES"
# resources named by their upper-case base names. Nothing is listed by hand: every file found
# is a resource. Two files with one base name, broken page XML or a script that does not compile
# fail the build.
set(XRRES_DIR ${CMAKE_SOURCE_DIR}/res/glidepad)
set(XRRES_OUT ${CMAKE_BINARY_DIR}/xrres)
file(GLOB XRRES_PAGES CONFIGURE_DEPENDS ${XRRES_DIR}/pages/*.svg)
file(GLOB XRRES_SCRIPTS CONFIGURE_DEPENDS ${XRRES_DIR}/scripts/*.nut)
file(GLOB XRRES_PICTURES CONFIGURE_DEPENDS ${XRRES_DIR}/pictures/*.svg)
find_program(KGP_RSVG rsvg-convert REQUIRED)
find_program(KGP_HOST_CXX NAMES c++ g++ REQUIRED)
find_program(KGP_CCACHE ccache)

# The checker is built for the build machine, from the same Squirrel and tinyxml2 sources.
set(XRRES_CHECK ${XRRES_OUT}/xrres_check)
file(GLOB XRRES_SQUIRREL ${TP}/squirrel3/squirrel/*.cpp)
add_custom_command(OUTPUT ${XRRES_CHECK}
    COMMAND ${KGP_CCACHE} ${KGP_HOST_CXX} -O1 -std=c++17 -w -DSQUNICODE "-DADD_CHAR(c)=APPEND_CHAR(c)" -fno-strict-aliasing
        -I${TP}/squirrel3/include -I${TP}/tinyxml2 ${CMAKE_SOURCE_DIR}/tools/xrres/xrres_check.cpp
        ${XRRES_SQUIRREL} ${TP}/tinyxml2/tinyxml2.cpp -o ${XRRES_CHECK}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/xrres/xrres_check.cpp
    COMMENT "building the page checker" VERBATIM)

set(XRRES_RC ${XRRES_OUT}/xrres.rc)
set(rc "// Generated from res/glidepad/.\n")
set(XRRES_INPUTS)
set(seen)
foreach(f ${XRRES_PAGES} ${XRRES_SCRIPTS} ${XRRES_PICTURES})
    get_filename_component(base ${f} NAME_WE)
    string(TOUPPER ${base} name)
    if(name IN_LIST seen)
        message(FATAL_ERROR "two page resources are named ${base} (${f}): a resource name has no extension")
    endif()
    list(APPEND seen ${name})
    if(f IN_LIST XRRES_PICTURES)
        set(png ${XRRES_OUT}/${base}.png)
        add_custom_command(OUTPUT ${png} COMMAND ${KGP_RSVG} -f png -o ${png} ${f} DEPENDS ${f}
            COMMENT "drawing ${base}.png")
        set(f ${png})
    endif()
    list(APPEND XRRES_INPUTS ${f})
    string(APPEND rc "${name} XRRES \"${f}\"\n")
endforeach()
file(MAKE_DIRECTORY ${XRRES_OUT})
file(CONFIGURE OUTPUT ${XRRES_RC}.in CONTENT "${rc}")
add_custom_command(OUTPUT ${XRRES_OUT}/checked.stamp
    COMMAND ${XRRES_CHECK} ${XRRES_OUT}/checked.stamp ${XRRES_PAGES} ${XRRES_SCRIPTS}
    DEPENDS ${XRRES_CHECK} ${XRRES_PAGES} ${XRRES_SCRIPTS}
    COMMENT "checking the pages and their scripts")
add_custom_command(OUTPUT ${XRRES_RC}
    COMMAND ${CMAKE_COMMAND} -E copy ${XRRES_RC}.in ${XRRES_RC}
    DEPENDS ${XRRES_RC}.in ${XRRES_OUT}/checked.stamp ${XRRES_INPUTS})
# Linked as objects: a resource in a static library would never be pulled into the module.
add_library(kgp_xrres OBJECT ${XRRES_RC})
