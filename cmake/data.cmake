# data/ holds files installed in the suite's folder, in the same places. Most are copied as they
# are; two kinds are built:
#   - pictures, kept as SVG, become PNG of the same name (every .svg except a skin's own pages and
#     the pages of the sample packages below data/samples/);
#   - a skin is a folder data/data/floatskin/NAME/ holding a "config" file. It is packed into the
#     package data/floatskin/NAME.skin with its pictures turned into PNG; the SVG files at the top
#     of the folder are the skin's page scripts and stay as they are.
find_program(KGP_RSVG_CONVERT rsvg-convert REQUIRED)
# Debian's interpreter, whose modules the package manager installs.
find_program(KGP_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT KGP_PYTHON)
    find_program(KGP_PYTHON python3 REQUIRED)
endif()
set(KGP_SKIN_STAGE_DIR ${CMAKE_BINARY_DIR}/skins)

set(data_dir ${CMAKE_SOURCE_DIR}/data)
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS RELATIVE ${data_dir} ${data_dir}/*)
file(GLOB skin_configs CONFIGURE_DEPENDS ${data_dir}/data/floatskin/*/config)
set(skin_names)
foreach(config ${skin_configs})
    get_filename_component(folder ${config} DIRECTORY)
    get_filename_component(name ${folder} NAME)
    list(APPEND skin_names ${name})
endforeach()

set(data_outputs)
foreach(f ${data_files})
    set(in_skin FALSE)
    foreach(name ${skin_names})
        if(f MATCHES "^data/floatskin/${name}/")
            set(in_skin TRUE)
        endif()
    endforeach()
    if(in_skin)
        continue()
    endif()
    if(f MATCHES "\\.svg$" AND NOT f MATCHES "^samples/")
        string(REGEX REPLACE "\\.svg$" ".png" png ${f})
        kgp_draw_png(${data_dir}/${f} ${KGP_SUITE_DIR}/${png})
        list(APPEND data_outputs ${KGP_SUITE_DIR}/${png})
    else()
        configure_file(${data_dir}/${f} ${KGP_SUITE_DIR}/${f} COPYONLY)
    endif()
endforeach()

foreach(name ${skin_names})
    file(GLOB_RECURSE skin_files CONFIGURE_DEPENDS ${data_dir}/data/floatskin/${name}/*)
    set(package ${KGP_SUITE_DIR}/data/floatskin/${name}.skin)
    add_custom_command(OUTPUT ${package}
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${data_dir}/data/floatskin/${name} -DSTAGE=${KGP_SKIN_STAGE_DIR}/${name}
            -DPACKAGE=${package} -DRSVG=${KGP_RSVG_CONVERT} -DPYTHON=${KGP_PYTHON}
            -DPACKER=${CMAKE_SOURCE_DIR}/tools/skinpack -P ${CMAKE_SOURCE_DIR}/cmake/pack_skin.cmake
        DEPENDS ${skin_files} ${CMAKE_SOURCE_DIR}/tools/skinpack ${CMAKE_SOURCE_DIR}/cmake/pack_skin.cmake
        COMMENT "Packing the skin ${name}" VERBATIM)
    list(APPEND data_outputs ${package})
endforeach()
add_custom_target(kgp_data ALL DEPENDS ${data_outputs})
