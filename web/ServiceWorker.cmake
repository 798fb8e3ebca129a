# Writes DIR/sw.js from TEMPLATE (web/sw.js.in): the files the page needs to
# start offline, and a build version that is a digest of exactly those files,
# so that any change to one of them makes a new worker.
#   cmake -DDIR=build-web -DTEMPLATE=web/sw.js.in -P web/ServiceWorker.cmake
if(NOT DIR OR NOT TEMPLATE)
  message(FATAL_ERROR "usage: cmake -DDIR=<page folder> -DTEMPLATE=<sw.js.in> -P ServiceWorker.cmake")
endif()

set(files index.html index.js index.wasm index.data manifest.webmanifest icon.svg
    icon-192.png icon-512.png icon-maskable-192.png icon-maskable-512.png apple-touch-icon.png)
set(digests "")
set(quoted "")
foreach(f IN LISTS files)
  if(NOT EXISTS "${DIR}/${f}")
    message(FATAL_ERROR "ServiceWorker.cmake: ${DIR}/${f} is missing")
  endif()
  file(SHA256 "${DIR}/${f}" d)
  string(APPEND digests "${f} ${d}\n")
  list(APPEND quoted "'${f}'")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 QUANDEL_BUILD)
list(JOIN quoted ", " QUANDEL_FILES)
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
