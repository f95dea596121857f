# Puts the sample Wrapper.app into the bundle's resources, but only when no
# wrapper is there yet: the wrapper holds the executables the user imported,
# so a rebuild must never touch it. The wrapper is assembled beside its
# place and renamed into it at the end, so an interrupted build leaves no
# half-made wrapper behind.
#
# cmake -DSOURCE_DIR=<resources/wrapper> -DRESOURCES_DIR=<Bindloz.app/Contents/Resources> -P make-wrapper.cmake
set(wrapper ${RESOURCES_DIR}/Wrapper.app)
if(EXISTS ${wrapper} OR IS_SYMLINK ${wrapper})
    return()
endif()

string(RANDOM LENGTH 8 token)
set(staging ${RESOURCES_DIR}/.Wrapper.app.${token})
file(MAKE_DIRECTORY ${staging}/Contents/MacOS ${staging}/Contents/Resources/drive_c/exes)
file(COPY ${SOURCE_DIR}/info.plist DESTINATION ${staging}/Contents)
file(COPY ${SOURCE_DIR}/launcher DESTINATION ${staging}/Contents/MacOS
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# A directory renamed onto a wrapper that holds anything fails rather than
# replace it (only an empty folder could be replaced, and it holds nothing).
file(RENAME ${staging} ${wrapper} RESULT renamed)
if(NOT renamed EQUAL 0)
    # Another build made it meanwhile; keep that one.
    file(REMOVE_RECURSE ${staging})
endif()
