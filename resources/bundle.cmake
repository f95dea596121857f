# The bundle's resources: the backdrop picture, always brought up to date,
# and the sample wrapper, made only when the bundle has none yet.
add_custom_target(bindloz_resources ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BINDLOZ_RESOURCES_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/resources/fondo.png
        ${BINDLOZ_RESOURCES_DIR}/fondo.png
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/resources/wrapper
        -DRESOURCES_DIR=${BINDLOZ_RESOURCES_DIR} -P ${CMAKE_SOURCE_DIR}/resources/make-wrapper.cmake
    COMMENT "Putting fondo.png and the sample Wrapper.app into Bindloz.app"
    VERBATIM)
add_dependencies(Bindloz bindloz_resources)
