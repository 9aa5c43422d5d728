#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Usage: scripts/install-deps.sh [--tools] [--web]   (--tools adds what tools/ needs to regenerate
# data/; --web adds the compiler and the browser of the web build and its test)
set -euo pipefail

packages=(
  build-essential cmake pkg-config dpkg-dev
  libsdl2-dev libglew-dev libglu1-mesa-dev libvorbis-dev libpng-dev libturbojpeg0-dev
  libpango1.0-dev libcairo2-dev
  # The faces of the greetings the handwriting face cannot draw whole (platform/line_text.h).
  fonts-kaushanscript fonts-yanone-kaffeesatz fonts-gfs-neohellenic fonts-noto-core fonts-noto-cjk
  fonts-noto-color-emoji
  libgtest-dev clang libclang-rt-dev
  xvfb xauth xdotool xfonts-base libgl1-mesa-dri mesa-utils xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  vorbis-tools ffmpeg imagemagick libjpeg-turbo-progs python3 desktop-file-utils
  lintian appstream man-db groff-base
)
for option in "$@"; do
  case "$option" in
    --tools)
      packages+=(fluidsynth fluid-soundfont-gm libfreetype-dev fonts-dancingscript
                 python3-numpy python3-cairo) ;;
    --web)
      # node-acorn: the JavaScript parser emscripten's optimiser loads; libstb-dev: the Vorbis
      # decoder compiled into the page for browsers that cannot decode Ogg Vorbis; npm: installs
      # the video maker's muxer and its bundler (web/package.json), unless Node.js came with one;
      # brotli, gzip and webp: the served files' compressed copies and the images' lossless WebP;
      # python3-fonttools and python3-brotli: the webfont subsets the page serves (web/Makefile).
      packages+=(emscripten node-acorn chromium firefox-esr libstb-dev nodejs brotli gzip webp
                 python3-fonttools python3-brotli)
      command -v npm >/dev/null || packages+=(npm) ;;
    *)
      echo "install-deps.sh: unknown option $option" >&2
      exit 1 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
