#!/usr/bin/env bash
# The browser's benchmark: serves build-web/ (make web) on 127.0.0.1, opens
# index.html?benchmark&frames=FRAMES in headless Chromium (SwiftShader, the web tests' flags) and
# prints the JSON line the page puts in its title. FRAMES: 1 to 5766, the whole show by default.
# WEB_BENCHMARK_BROWSER=firefox uses headless Firefox ESR (llvmpipe) instead.
#   scripts/web-benchmark.sh [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/web-benchmark.sh [FRAMES]" >&2; exit 2; }
[[ $# -le 1 ]] || usage
frames=${1:-5766}
[[ $frames =~ ^[1-9][0-9]*$ ]] || usage
[[ -f build-web/pellum.js ]] || { echo "web-benchmark: no build-web/pellum.js (make web)" >&2; exit 1; }

exec python3 - "$frames" "${WEB_BENCHMARK_BROWSER:-chromium}" <<'PYTHON'
import json, os, shutil, sys, tempfile
sys.path.insert(0, "tests/web")
import bidi, web_test

frames, browser = int(sys.argv[1]), sys.argv[2]
server = web_test.serve("build-web")
profile = tempfile.mkdtemp(prefix=f"pellum-benchmark-{browser}-")
process = page = None
try:
    if browser == "chromium":
        process, page = web_test.start_chromium(profile)
        page.command("Page.enable")
        page.command("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=1, mobile=False)
    elif browser == "firefox":
        process, page = bidi.start_firefox(profile)
    else:
        sys.exit(f"web-benchmark: no browser '{browser}' (chromium or firefox)")
    page.navigate(f"http://127.0.0.1:{server.server_address[1]}/index.html?benchmark&frames={frames}")
    # A frame takes well under a second even on a loaded software renderer.
    title = page.wait_for("/^(benchmark|failed)/.test(document.title) && document.title", 60 + frames, "the benchmark")
    if not title.startswith("benchmark "):
        sys.exit(f"web-benchmark: {title}")
    line = title[len("benchmark "):]
    json.loads(line)   # one JSON object, printed as the page wrote it
    print(line)
finally:
    if page:
        page.close()
    if process:
        process.terminate()
        process.wait(timeout=30)
    shutil.rmtree(profile, ignore_errors=True)
    server.shutdown()
PYTHON
