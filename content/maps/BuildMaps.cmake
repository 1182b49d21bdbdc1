# Writes the shipped maps into OUT and checks them; run by the nv_maps target:
#   cmake -DTOOL=nightvane-tool -DSRC=content/maps -DOUT=res/map -P BuildMaps.cmake
execute_process(COMMAND ${TOOL} mapgen --out ${OUT} --levels 1-500 --seed 1
                        --draws ${SRC}/draws.txt
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mapgen failed (exit ${rc})")
endif()

# Hand-made maps replace generated ones of the same name.
# (file(COPY) would skip a file whose time stamp matches, and mapgen has just written them.)
file(GLOB handmade ${SRC}/*.tmx)
foreach(map ${handmade})
    get_filename_component(name ${map} NAME)
    file(COPY_FILE ${map} ${OUT}/${name})
endforeach()

file(GLOB shipped ${OUT}/*.tmx)
list(SORT shipped)
execute_process(COMMAND ${TOOL} map-check ${shipped} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "map-check found problems in the shipped maps (listed above)")
endif()
