# The level maps: levels 1..500 from the seeded generator, then the hand-made maps of this
# folder over them (the reward maps, the tutorial map, and any map_N.tmx that replaces a
# generated level), then map-check on every shipped map. Included by content/CMakeLists.txt;
# writes ${NV_RES_DIR}/map next to the tileset the content pipeline draws there.
file(GLOB NV_HANDMADE_MAPS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.tmx)
set(NV_MAPS_STAMP ${CMAKE_CURRENT_BINARY_DIR}/maps.stamp)
add_custom_command(
    OUTPUT ${NV_MAPS_STAMP}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:nightvane-tool>
            -DSRC=${CMAKE_CURRENT_LIST_DIR} -DOUT=${NV_RES_DIR}/map
            -P ${CMAKE_CURRENT_LIST_DIR}/BuildMaps.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${NV_MAPS_STAMP}
    DEPENDS nightvane-tool ${NV_HANDMADE_MAPS} ${CMAKE_CURRENT_LIST_DIR}/BuildMaps.cmake
            ${CMAKE_CURRENT_LIST_DIR}/draws.txt
    COMMENT "Generating and checking the level maps in ${NV_RES_DIR}/map"
    VERBATIM)
add_custom_target(nv_maps ALL DEPENDS ${NV_MAPS_STAMP})
# map-check reads the tileset the maps name, so it must be in place first.
if(TARGET nv_content)
    add_dependencies(nv_maps nv_content)
endif()
