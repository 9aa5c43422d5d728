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
import json, sys
sys.path.insert(0, "tests/web")
import web_test

frames, browser = int(sys.argv[1]), sys.argv[2]
server = web_test.serve("build-web")
try:
    with web_test.browser_page(browser) as page:
        page.navigate(f"http://127.0.0.1:{server.server_address[1]}/index.html?benchmark&frames={frames}")
        # A frame takes well under a second even on a loaded software renderer.
        title = page.wait_for("/^(benchmark|failed)/.test(document.title) && document.title", 60 + frames,
                              "the benchmark")
    if not title.startswith("benchmark "):
        sys.exit(f"web-benchmark: {title}")
    line = title[len("benchmark "):]
    json.loads(line)   # one JSON object, printed as the page wrote it
    print(line)
except ValueError as error:
    sys.exit(f"web-benchmark: {error}")
finally:
    server.shutdown()
PYTHON
