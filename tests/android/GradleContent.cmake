# Runs the app's content step (android/app/gameContent.gradle) with Debian's Gradle, as the
# app module's build runs it, but without the Android plugin: the app project is the real
# android/app, only its build file is the content step (the root's plugin is left out), and its build folder is in WORK.
# Passes when the content folder resolves to EXPECT and the copied assets are exactly the
# files packaged-assets.txt lists.
#   cmake -DGRADLE=... -DANDROID_DIR=... -DWORK=... -DEXPECT=... [-DPROPERTY=DIR] -P GradleContent.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/settings.gradle "
rootProject.projectDir = new File('${ANDROID_DIR}')
rootProject.buildFileName = 'no-plugin-here.gradle'
include ':app'
project(':app').buildFileName = 'gameContent.gradle'
gradle.beforeProject { p -> p.buildDir = new File('${WORK}/build', p.name) }
gradle.projectsEvaluated { g -> println 'content folder: ' + g.rootProject.project(':app').gameContentDir }
")
set(args)
if(PROPERTY)
    set(args -Pnightvane.contentDir=${PROPERTY})
endif()
execute_process(
    COMMAND ${GRADLE} --no-daemon --offline -q -g ${WORK}/home --project-cache-dir ${WORK}/cache
            -c ${WORK}/settings.gradle -p ${ANDROID_DIR} ${args} :app:copyGameContent
    WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "FAILED: gradle copyGameContent (${rc}):\n${out}\n${err}")
endif()
get_filename_component(expect ${EXPECT} REALPATH)
if(NOT out MATCHES "content folder: ${expect}\n")
    message(FATAL_ERROR "FAILED: the content folder is not ${expect}:\n${out}")
endif()

set(copied_root ${WORK}/build/app/generated/gameAssets/res)
file(GLOB_RECURSE copied RELATIVE ${copied_root} ${copied_root}/*)
file(STRINGS ${expect}/packaged-assets.txt listed)
list(SORT copied)
list(SORT listed)
list(LENGTH listed n)
if(n EQUAL 0)
    message(FATAL_ERROR "FAILED: ${expect}/packaged-assets.txt lists nothing")
endif()
if(NOT copied STREQUAL listed)
    set(extra ${copied})
    list(REMOVE_ITEM extra ${listed})
    set(missing ${listed})
    list(REMOVE_ITEM missing ${copied})
    message(FATAL_ERROR "FAILED: the copied assets differ from the list: extra ${extra}, missing ${missing}")
endif()
message("content folder ${expect}: the ${n} listed files were copied")
file(REMOVE_RECURSE ${WORK})
