# Distributed rendering reads the slaves' XML messages with tinyxml2 (Debian's libtinyxml2-dev).
find_package(tinyxml2 CONFIG REQUIRED)
list(APPEND renderer_libraries tinyxml2::tinyxml2)
