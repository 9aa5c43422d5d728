"""A small WebDriver BiDi client for Firefox (its own --remote-debugging-port), with the standard
library only. BidiPage answers the few DevTools calls the web tests make (evaluate, navigate,
mouse, keys, screenshots, scripts run before each document, the downloads' folder), so the same
tests drive Firefox."""
import json
import os
import re
import select
import subprocess
import time

import cdp

# Firefox's own names for the keys the tests press.
KEYS = {"Escape": "\ue00c", " ": " ", "ArrowLeft": "\ue012", "ArrowRight": "\ue014", "Home": "\ue011"}
# WebGL on Mesa's llvmpipe where no GPU is trusted; a mock audio output where no device exists.
PREFS = {
    "webgl.force-enabled": True,
    "media.cubeb.force_mock_context": True,
    "media.autoplay.default": 0,
    "full-screen-api.allow-trusted-requests-only": False,
    "full-screen-api.warning.timeout": 0,
    "browser.shell.checkDefaultBrowser": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "app.update.disabledForTesting": True,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
}


def start_firefox(profile, mock_audio=True):
    """Headless Firefox ESR on a fresh profile; the process and a BidiPage on its one tab.
    Without mock_audio it plays to whatever output the machine has, if any."""
    prefs = dict(PREFS, **({} if mock_audio else {"media.cubeb.force_mock_context": False}))
    with open(os.path.join(profile, "user.js"), "w") as f:
        for name, value in prefs.items():
            f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    # Its scratch inside the profile, which the caller removes.
    scratch = os.path.join(profile, "tmp")
    os.makedirs(scratch, exist_ok=True)
    env = dict(os.environ, MOZ_WEBGL_FORCE_EGL="1", MOZ_HEADLESS_WIDTH="1024", MOZ_HEADLESS_HEIGHT="768", TMPDIR=scratch)
    process = subprocess.Popen(["firefox-esr", "--headless", "--no-remote", "--profile", profile,
                                "--remote-debugging-port=0", "--remote-allow-hosts=127.0.0.1", "about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    deadline = time.monotonic() + 60
    seen = b""
    while True:
        if time.monotonic() > deadline or process.poll() is not None:
            process.kill()
            raise RuntimeError("firefox did not open its WebDriver BiDi port: " + seen.decode(errors="replace")[-500:])
        ready, _, _ = select.select([process.stderr], [], [], 0.5)
        if ready:
            seen += os.read(process.stderr.fileno(), 65536)
            match = re.search(rb"WebDriver BiDi listening on (ws://[0-9.:]+)", seen)
            if match:
                break
    # Nobody reads Firefox's chatter from here on; a full pipe must not block it.
    subprocess.Popen(["cat"], stdin=process.stderr, stdout=subprocess.DEVNULL)
    return process, BidiPage(match.group(1).decode() + "/session")


def remote_value(value):
    """A BiDi remote value as Python data (the expressions hand back JSON text)."""
    kind = value.get("type")
    if kind in ("undefined", "null"):
        return None
    return value.get("value")


class BidiPage:
    # Headless Firefox refuses full screen ("Fullscreen request denied"), whatever the prefs.
    denies_full_screen = True

    def __init__(self, url):
        self.ws = cdp.WebSocket(url)
        self.next_id = 0
        self.events = []
        self.preload = {}
        self.send("session.new", capabilities={"alwaysMatch": {"acceptInsecureCerts": False}})
        self.context = self.send("browsingContext.getTree")["contexts"][0]["context"]
        self.send("session.subscribe", events=["log.entryAdded"])
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": 1024, "height": 768}, devicePixelRatio=1)

    def send(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})
            if message.get("type") == "event":
                self.take_event(message)

    def take_event(self, message):
        """Log entries kept as the DevTools events the tests read."""
        if message.get("method") != "log.entryAdded":
            return
        entry = message["params"]
        if entry.get("type") == "javascript":
            self.events.append({"method": "Runtime.exceptionThrown",
                                "params": {"exceptionDetails": {"text": entry.get("text", "")}}})
        elif entry.get("type") == "console":
            level = {"warn": "warning"}.get(entry.get("level"), entry.get("level"))
            self.events.append({"method": "Runtime.consoleAPICalled",
                                "params": {"type": level, "args": [{"value": entry.get("text", "")}]}})

    def navigate(self, url, timeout=30):
        self.events.clear()
        self.send("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def run(self, expression, await_promise=False):
        text = f"(async () => JSON.stringify(await ({expression})))()" if await_promise else \
            f"JSON.stringify(({expression}))"
        result = self.send("script.evaluate", expression=text, target={"context": self.context},
                           awaitPromise=await_promise, resultOwnership="none")
        if result.get("type") == "exception":
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        value = remote_value(result["result"])
        return None if value is None else json.loads(value)

    def evaluate(self, expression):
        return self.run(expression)

    def wait_for(self, expression, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise TimeoutError(f"{what}: not after {timeout} s")

    def command(self, method, **params):
        """The DevTools calls of the tests, in BiDi."""
        if method == "Runtime.evaluate":
            try:
                return {"result": {"value": self.run(params["expression"], params.get("awaitPromise", False))}}
            except RuntimeError as error:
                return {"exceptionDetails": str(error)}
        if method == "Input.dispatchMouseEvent":
            x, y = round(params["x"]), round(params["y"])
            steps = [{"type": "pointerMove", "x": x, "y": y}, {"type": "pointerDown", "button": 0}] \
                if params["type"] == "mousePressed" else [{"type": "pointerUp", "button": 0}]
            self.send("input.performActions", context=self.context,
                      actions=[{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                                "actions": steps}])
            return {}
        if method == "Input.dispatchTouchEvent":
            points = params.get("touchPoints") or []
            steps = [{"type": "pointerMove", "x": round(points[0]["x"]), "y": round(points[0]["y"])},
                     {"type": "pointerDown", "button": 0}] if params["type"] == "touchStart" \
                else [{"type": "pointerUp", "button": 0}]
            self.send("input.performActions", context=self.context,
                      actions=[{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                                "actions": steps}])
            return {}
        if method == "Input.dispatchKeyEvent":
            kind = "keyDown" if params["type"] in ("rawKeyDown", "keyDown") else "keyUp"
            self.send("input.performActions", context=self.context,
                      actions=[{"type": "key", "id": "keyboard", "actions": [{"type": kind, "value": KEYS[params["key"]]}]}])
            if kind == "keyUp":
                self.send("input.releaseActions", context=self.context)
            return {}
        if method == "Page.captureScreenshot":
            extra = {}
            if "clip" in params:
                clip = params["clip"]
                extra["clip"] = {"type": "box", "x": clip["x"], "y": clip["y"],
                                 "width": clip["width"], "height": clip["height"]}
            return {"data": self.send("browsingContext.captureScreenshot", context=self.context, **extra)["data"]}
        if method == "Page.addScriptToEvaluateOnNewDocument":
            script = self.send("script.addPreloadScript",
                               functionDeclaration="() => { " + params["source"] + " }")["script"]
            return {"identifier": script}
        if method == "Browser.setDownloadBehavior":
            self.send("browser.setDownloadBehavior",
                      downloadBehavior={"type": "allowed", "destinationFolder": params["downloadPath"]})
            return {}
        if method == "Page.removeScriptToEvaluateOnNewDocument":
            self.send("script.removePreloadScript", script=params["identifier"])
            return {}
        raise NotImplementedError(f"{method} has no BiDi counterpart here")

    def close(self):
        try:
            self.send("session.end")
        except (RuntimeError, ConnectionError, OSError):
            pass
        self.ws.close()
