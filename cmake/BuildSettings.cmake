# Deployment values compiled into one generated header. They are never written as literals
# elsewhere and never logged.
set(TAVROLO_API_BASE_URL "https://api.tavrolo.app" CACHE STRING "Backend API origin")
set(TAVROLO_MODEL_HUB_URL "https://huggingface.co" CACHE STRING
    "Origin of the public hub that serves the on-device model files")
set(TAVROLO_WEBSITE_URL "https://tavrolo.app" CACHE STRING "Web site origin")
set(TAVROLO_HOSTED_AUTH_URL "" CACHE STRING "Hosted authentication project URL")
set(TAVROLO_HOSTED_AUTH_CLIENT_KEY "" CACHE STRING "Hosted authentication public client key")
set(TAVROLO_CRASH_REPORT_DSN "" CACHE STRING "Crash-report DSN; empty disables crash reports")

set(TAVROLO_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file("${PROJECT_SOURCE_DIR}/cmake/build_settings.h.in"
    "${TAVROLO_GENERATED_DIR}/build_settings.h" @ONLY)
