# The pages, shared scripts and pictures of res/glidepad/, compiled into the module as "XRRES"
# resources named by their upper-case base names, and the menu's pictures of res/glidepad/menu/
# as "PNG" resources numbered as the skin table says. Nothing is listed by hand: every file found
# is a resource. Two files with one base name, broken page XML, a script that does not compile or
# a menu picture that no skin names fail the build.
set(XRRES_DIR ${CMAKE_SOURCE_DIR}/res/glidepad)
set(XRRES_OUT ${CMAKE_BINARY_DIR}/xrres)
file(GLOB XRRES_PAGES CONFIGURE_DEPENDS ${XRRES_DIR}/pages/*.svg)
file(GLOB XRRES_SCRIPTS CONFIGURE_DEPENDS ${XRRES_DIR}/scripts/*.nut)
file(GLOB XRRES_PICTURES CONFIGURE_DEPENDS ${XRRES_DIR}/pictures/*.svg)
find_program(KGP_RSVG rsvg-convert REQUIRED)
find_program(KGP_HOST_CXX NAMES c++ g++ REQUIRED)
find_program(KGP_CCACHE ccache)

# kgp_draw_png(SVG PNG): every picture of the product is kept as SVG and drawn by this one rule.
function(kgp_draw_png svg png)
    get_filename_component(folder ${png} DIRECTORY)
    get_filename_component(name ${png} NAME)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${KGP_RSVG} -f png -o ${png} ${svg}
        DEPENDS ${svg} COMMENT "drawing ${name}" VERBATIM)
endfunction()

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
        kgp_draw_png(${f} ${png})
        set(f ${png})
    endif()
    list(APPEND XRRES_INPUTS ${f})
    string(APPEND rc "${name} XRRES \"${f}\"\n")
endforeach()

# A menu picture is named by its skin in XML 60000 and numbered by that skin's "src".
file(GLOB XRRES_MENU CONFIGURE_DEPENDS ${XRRES_DIR}/menu/*.svg)
set(XRRES_SKINS ${XRRES_DIR}/xml/60000.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${XRRES_SKINS})
file(READ ${XRRES_SKINS} skins_xml)
foreach(f ${XRRES_MENU})
    get_filename_component(base ${f} NAME_WE)
    if(NOT skins_xml MATCHES "<png name=\"${base}\" src=\"([0-9]+)\"")
        message(FATAL_ERROR "${f} is the picture of no png skin in ${XRRES_SKINS}")
    endif()
    set(png ${XRRES_OUT}/menu/${CMAKE_MATCH_1}.png)
    kgp_draw_png(${f} ${png})
    list(APPEND XRRES_INPUTS ${png})
    string(APPEND rc "${CMAKE_MATCH_1} PNG \"${png}\"\n")
endforeach()

# The module's own cursors of res/glidepad/cursors/, as "CURSOR" resources named by their base
# names. Each picture names its hot spot in its root element: data-hotspot="X,Y".
find_program(KGP_CURSOR_PYTHON python3 REQUIRED)
file(GLOB XRRES_CURSORS CONFIGURE_DEPENDS ${XRRES_DIR}/cursors/*.svg)
foreach(f ${XRRES_CURSORS})
    get_filename_component(base ${f} NAME_WE)
    file(READ ${f} cursor_svg)
    if(NOT cursor_svg MATCHES "data-hotspot=\"([0-9]+),([0-9]+)\"")
        message(FATAL_ERROR "${f} names no hot spot (data-hotspot=\"X,Y\")")
    endif()
    set(png ${XRRES_OUT}/cursors/${base}.png)
    set(cur ${XRRES_OUT}/cursors/${base}.cur)
    kgp_draw_png(${f} ${png})
    add_custom_command(OUTPUT ${cur}
        COMMAND ${KGP_CURSOR_PYTHON} ${CMAKE_SOURCE_DIR}/tools/cursor/png_to_cur.py ${png} ${cur}
            ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}
        DEPENDS ${png} ${CMAKE_SOURCE_DIR}/tools/cursor/png_to_cur.py ${f}
        COMMENT "making the cursor ${base}" VERBATIM)
    list(APPEND XRRES_INPUTS ${cur})
    string(TOUPPER ${base} name)
    string(APPEND rc "${name} CURSOR \"${cur}\"\n")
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
