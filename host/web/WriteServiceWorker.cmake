# Writes the page's service worker (cmake -P, after the page is built):
#   -DPAGE_DIR=... -DTEMPLATE=.../sw.js.in
# Its file list is every file of the page's folder (its subfolders are other pages; the
# compressed copies are the same files in another encoding), its version a digest of them all.
cmake_minimum_required(VERSION 3.20)
foreach(name PAGE_DIR TEMPLATE)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "WriteServiceWorker.cmake needs -D${name}=...")
    endif()
endforeach()
set(service_worker sw.js)
file(GLOB page_files LIST_DIRECTORIES false RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(FILTER page_files EXCLUDE REGEX "^${service_worker}$|\\.(gz|br)$")
list(SORT page_files)
if(NOT "index.html" IN_LIST page_files)
    message(FATAL_ERROR "no index.html in ${PAGE_DIR}")
endif()
set(digests "")
set(quoted "")
foreach(file ${page_files})
    file(SHA256 ${PAGE_DIR}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
    list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 version "${digests}")
# Sixteen hex digits tell builds apart.
string(SUBSTRING ${version} 0 16 REVERSI_PAGE_VERSION)
list(JOIN quoted ", " REVERSI_PAGE_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/${service_worker} @ONLY)
