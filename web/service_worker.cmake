# Writes the service worker for the site in SITE_DIR: the list of its
# files and a version made of their contents (cmake -P, after the
# programs are linked).
file(GLOB_RECURSE paths RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(REMOVE_ITEM paths service-worker.js)
list(SORT paths)
set(files "'./'")
set(contents "")
foreach(path ${paths})
  file(SHA256 ${SITE_DIR}/${path} hash)
  string(APPEND contents "${path} ${hash}\n")
  string(APPEND files ", '${path}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES "${files}")
configure_file(${TEMPLATE} ${SITE_DIR}/service-worker.js @ONLY)
