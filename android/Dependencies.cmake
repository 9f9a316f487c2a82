# The libraries of a phone's build, made from their sources with the NDK's toolchain, under the
# same target names that Debian's packages give a desktop build (PkgConfig::SDL2, box2d::box2d,
# CURL::libcurl, nlohmann_json::nlohmann_json), so that the game's CMake files are the same for
# both. Included by the top CMakeLists.txt when ANDROID is set; docs/android.md lists the
# versions and how to lay out the folder.
set(MORVANE_ANDROID_SOURCES "" CACHE PATH
  "Folder with the sources: SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, box2d, mbedtls, curl, json")
if(NOT IS_DIRECTORY "${MORVANE_ANDROID_SOURCES}/SDL2")
  message(FATAL_ERROR "Set MORVANE_ANDROID_SOURCES to the folder of the libraries' sources (docs/android.md)")
endif()
set(src ${MORVANE_ANDROID_SOURCES})
# The libraries' options are set as plain variables, which their option() calls keep.
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)

# SDL and its three libraries are shared, as SDL's activity loads each before the game's.
set(SDL_SHARED ON)
set(SDL_STATIC OFF)
set(SDL_TEST OFF)
add_subdirectory(${src}/SDL2 ${CMAKE_BINARY_DIR}/third-party/SDL2)

set(BUILD_SHARED_LIBS ON)

# Pictures: PNG and JPEG through stb_image, SVG through SDL_image's own reader; nothing else.
set(SDL2IMAGE_VENDORED ON)
set(SDL2IMAGE_SAMPLES OFF)
set(SDL2IMAGE_BACKEND_STB ON)
foreach(format AVIF JXL TIF WEBP)
  set(SDL2IMAGE_${format} OFF)
endforeach()
add_subdirectory(${src}/SDL2_image ${CMAKE_BINARY_DIR}/third-party/SDL2_image)

# Text: FreeType as SDL_ttf ships it (external/download.sh fetches it); Cyrillic needs no
# shaping, so HarfBuzz stays out.
set(SDL2TTF_VENDORED ON)
set(SDL2TTF_HARFBUZZ OFF)
set(SDL2TTF_SAMPLES OFF)
add_subdirectory(${src}/SDL2_ttf ${CMAKE_BINARY_DIR}/third-party/SDL2_ttf)

# Sound: the game's sounds and music are WAV (and may be Ogg Vorbis, through stb_vorbis).
set(SDL2MIXER_VENDORED ON)
set(SDL2MIXER_SAMPLES OFF)
foreach(format FLAC MOD MP3 MIDI OPUS)
  set(SDL2MIXER_${format} OFF)
endforeach()
set(SDL2MIXER_VORBIS STB)
add_subdirectory(${src}/SDL2_mixer ${CMAKE_BINARY_DIR}/third-party/SDL2_mixer)

# Physics: Box2D 2.4, static, into the game's library.
set(BOX2D_BUILD_UNIT_TESTS OFF)
set(BOX2D_BUILD_TESTBED OFF)
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${src}/box2d ${CMAKE_BINARY_DIR}/third-party/box2d)
set_property(TARGET box2d PROPERTY POSITION_INDEPENDENT_CODE ON)
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()

# HTTPS: curl over Mbed TLS (both build with CMake), trusting the phone's system certificates.
set(ENABLE_PROGRAMS OFF)
set(ENABLE_TESTING OFF)
set(USE_SHARED_MBEDTLS_LIBRARY OFF)
# Mbed TLS 3.6 turns its warnings into errors, which a newer NDK's clang must not break.
set(MBEDTLS_FATAL_WARNINGS OFF)
add_subdirectory(${src}/mbedtls ${CMAKE_BINARY_DIR}/third-party/mbedtls)
foreach(part mbedtls mbedx509 mbedcrypto)
  set_property(TARGET ${part} PROPERTY POSITION_INDEPENDENT_CODE ON)
endforeach()
# curl's FindMbedTLS reads the plural name in older releases and the singular one in newer ones.
set(MBEDTLS_INCLUDE_DIRS ${src}/mbedtls/include)
set(MBEDTLS_INCLUDE_DIR ${src}/mbedtls/include)
set(MBEDTLS_LIBRARY mbedtls)
set(MBEDX509_LIBRARY mbedx509)
set(MBEDCRYPTO_LIBRARY mbedcrypto)
set(BUILD_CURL_EXE OFF)
set(BUILD_STATIC_LIBS ON)
set(BUILD_TESTING OFF)
set(CURL_USE_OPENSSL OFF)
set(CURL_USE_MBEDTLS ON)
set(CURL_USE_LIBPSL OFF)
set(CURL_USE_LIBSSH2 OFF)
set(CURL_ZLIB OFF)
set(USE_NGHTTP2 OFF)
set(USE_LIBIDN2 OFF)
set(CURL_DISABLE_LDAP ON)
set(CURL_CA_BUNDLE "none")
set(CURL_CA_PATH "/system/etc/security/cacerts")
add_subdirectory(${src}/curl ${CMAKE_BINARY_DIR}/third-party/curl)
# curl 8.5 and later name the static library libcurl_static; earlier ones libcurl.
if(TARGET libcurl_static)
  set(morvane_curl libcurl_static)
else()
  set(morvane_curl libcurl)
endif()
set_property(TARGET ${morvane_curl} PROPERTY POSITION_INDEPENDENT_CODE ON)
if(NOT TARGET CURL::libcurl)
  add_library(CURL::libcurl ALIAS ${morvane_curl})
endif()

# JSON text: header only.
set(JSON_BuildTests OFF)
add_subdirectory(${src}/json ${CMAKE_BINARY_DIR}/third-party/json)

# The names the game's CMake files use for SDL, as pkg-config makes them on a desktop; and
# pkg_check_modules, which platform/CMakeLists.txt calls for SDL2_ttf and SDL2_mixer, only
# checks that the name exists.
add_library(PkgConfig::SDL2 ALIAS SDL2)
add_library(PkgConfig::SDL2_IMAGE ALIAS SDL2_image)
add_library(PkgConfig::SDL2_TTF ALIAS SDL2_ttf)
add_library(PkgConfig::SDL2_MIXER ALIAS SDL2_mixer)
function(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    message(FATAL_ERROR "The phone's build has no library for ${prefix} (android/Dependencies.cmake)")
  endif()
endfunction()
