# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Writes the page's service worker, WEB_DIR/service-worker.js, from
# TEMPLATE: the list of the page's files (every file in WEB_DIR but the
# worker) and a key of their names and contents, which any change of any
# file changes. Run after every build (cmake -P), so that the worker
# always names the files beside it.

file(GLOB names LIST_DIRECTORIES false RELATIVE "${WEB_DIR}" "${WEB_DIR}/*")
list(REMOVE_ITEM names service-worker.js)
list(SORT names)
set(listing "")
set(quoted "")
foreach(name IN LISTS names)
  file(SHA256 "${WEB_DIR}/${name}" digest)
  string(APPEND listing "${digest}  ${name}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 NEWTON_WEB_RELEASE "${listing}")
list(JOIN quoted ", " NEWTON_WEB_FILES)
# Written only when it changes: the file's time stays with its content.
configure_file("${TEMPLATE}" "${WEB_DIR}/service-worker.js" @ONLY)
