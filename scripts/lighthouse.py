#!/usr/bin/env python3
"""The page's start under Lighthouse (the version scripts/lighthouse/package-lock.json pins, installed there on first use, on this machine's
Node.js, driving Debian's Chromium headless) in its default mobile mode: performance, largest
contentful paint, total blocking time and time to interactive of each run and their medians,
with what it finds uncompressed and the main thread's longest tasks. A benchmark, not a test.
Usage: scripts/lighthouse.py [--runs N] [BUILD_WEB_DIR | --url URL]
(the folder, build-web by default, served by scripts/web-serve.py on a free port of 127.0.0.1)."""
import argparse
import importlib
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import urllib.parse

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PACKAGES = os.path.join(ROOT, "scripts", "lighthouse")
LIGHTHOUSE = os.path.join(PACKAGES, "node_modules", "lighthouse", "cli", "index.js")
CHROME_FLAGS = "--headless=new --no-sandbox --no-first-run --disable-extensions --disable-background-networking " \
               "--host-resolver-rules='MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'"


def run_once(url, scratch):
    report = os.path.join(scratch, "report.json")
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    result = subprocess.run(["node", LIGHTHOUSE, url, "--quiet", "--only-categories=performance",
                             "--output=json", f"--output-path={report}", f"--chrome-flags={CHROME_FLAGS}"],
                            env=dict(os.environ, CHROME_PATH=chromium or "", TMPDIR=scratch),
                            capture_output=True, text=True)
    if result.returncode != 0 or not os.path.exists(report):
        raise RuntimeError("lighthouse failed: " + (result.stderr.strip().splitlines() or ["no output"])[-1])
    with open(report) as f:
        data = json.load(f)
    audits = data["audits"]
    if data.get("runtimeError"):
        raise RuntimeError(f"lighthouse: {data['runtimeError'].get('message')}")
    tasks = sorted(audits.get("long-tasks", {}).get("details", {}).get("items", []),
                   key=lambda t: -t.get("duration", 0))
    return {
        "performance": round(data["categories"]["performance"]["score"] * 100),
        "lcp": audits["largest-contentful-paint"]["numericValue"],
        "tbt": audits["total-blocking-time"]["numericValue"],
        "tti": audits["interactive"]["numericValue"],
        "uncompressed": audits["uses-text-compression"].get("details", {}).get("overallSavingsBytes", 0),
        "bytes": audits["total-byte-weight"]["numericValue"],
        "long_tasks": [(urllib.parse.urlsplit(t.get("url", "")).path.lstrip("/") or t.get("url", ""),
                        t.get("startTime", 0), t.get("duration", 0)) for t in tasks[:5]],
    }


def line(r):
    return (f"performance {r['performance']}, LCP {r['lcp'] / 1000:.1f} s, TBT {r['tbt']:.0f} ms, "
            f"TTI {r['tti'] / 1000:.1f} s, {r['bytes'] / 1024:.0f} KiB fetched, "
            f"{r['uncompressed'] / 1024:.0f} KiB to save by compression")


def main():
    parser = argparse.ArgumentParser(description="Lighthouse's mobile figures for the page.")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--url", help="a page already served, instead of serving a folder")
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build-web"))
    args = parser.parse_args()
    if not os.path.exists(LIGHTHOUSE):
        # Exactly the locked versions; no package's own install script runs.
        installed = subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--ignore-scripts"], cwd=PACKAGES)
        if installed.returncode != 0 or not os.path.exists(LIGHTHOUSE):
            print("lighthouse.py: Lighthouse could not be installed in scripts/lighthouse (npm ci failed)",
                  file=sys.stderr)
            return 1
    server = None
    if args.url:
        url = args.url
    else:
        if not os.path.isfile(os.path.join(args.build, "index.html")):
            print(f"lighthouse.py: no page in {args.build} (make web first)", file=sys.stderr)
            return 1
        sys.path.insert(0, os.path.join(ROOT, "scripts"))
        server = importlib.import_module("web-serve").serve(args.build)
        url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    results = []
    try:
        for run in range(args.runs):
            scratch = tempfile.mkdtemp(prefix="pellum-lighthouse-")
            try:
                result = run_once(url, scratch)
            except (RuntimeError, OSError, KeyError, ValueError) as error:
                print(f"lighthouse.py: run {run + 1}: {error}", file=sys.stderr)
                return 1
            finally:
                shutil.rmtree(scratch, ignore_errors=True)
            results.append(result)
            tasks = ", ".join(f"{d:.0f} ms at {s / 1000:.1f} s ({u or 'page'})" for u, s, d in result["long_tasks"])
            print(f"run {run + 1}: {line(result)}; longest tasks: {tasks}", flush=True)
    finally:
        if server:
            server.shutdown()
    median = {key: statistics.median(r[key] for r in results)
              for key in ("performance", "lcp", "tbt", "tti", "bytes", "uncompressed")}
    print(f"median of {len(results)}: {line(median)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
