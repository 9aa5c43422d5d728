# The module layers, lowest first: each module lists the modules whose headers it may include.
# The build links exactly these (CMakeLists.txt), and the layering test (check_layers.cmake)
# fails when a file under src/<module> includes a header of a module not listed for it.
set(pellum_modules platform audio geometry gpu effects app)
set(pellum_uses_platform "")
set(pellum_uses_audio "")
set(pellum_uses_geometry "")
set(pellum_uses_gpu platform geometry)
set(pellum_uses_effects gpu geometry)
set(pellum_uses_app platform audio geometry gpu effects)

# The web build's own modules (compiled by em++ through web/Makefile, not by this build):
# the web layer joins the shared passes to the browser.
set(pellum_web_modules web)
set(pellum_uses_web app audio effects gpu geometry)
# What the web build compiles of app and audio (web/Makefile reads these lines, each on one
# line): the show's session and what it runs on, not the desktop's hosts, options and files.
set(pellum_web_app_sources timeline.cpp frame_step.cpp frame_times.cpp frame_rate.cpp player.cpp start_time.cpp stepped_frames.cpp show_session.cpp count_parser.cpp)
set(pellum_web_audio_sources level_meter.cpp)

# SDL is a platform dependency: only these modules may include its headers.
set(pellum_sdl_modules platform audio)
