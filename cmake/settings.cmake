# Built-in settings; StarSail.ini beside the exe may override each of them.
set(STARSAIL_CATALOGUE_BASE_URL "http://127.0.0.1:8080" CACHE STRING "Catalogue server")
set(STARSAIL_RESOLVER_BASE_URL "http://127.0.0.1:8080" CACHE STRING "Download-link resolver")
set(STARSAIL_OFFICIAL_SITE_URL "http://127.0.0.1:8080/" CACHE STRING "Official web site")
set(STARSAIL_USAGE_GUIDE_URL "http://127.0.0.1:8080/guide.html" CACHE STRING "Usage guide page")
set(STARSAIL_FEEDBACK_PAGE_URL "http://127.0.0.1:8080/feedback.html" CACHE STRING "Feedback page")
set(STARSAIL_SUPPORT_CHAT_URL "http://127.0.0.1:8080/support.html" CACHE STRING "Support chat link")
set(STARSAIL_CONNECTIVITY_HOST "" CACHE STRING "Host pinged by the network check (empty: the catalogue server's host)")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
