"""A small client of Chromium's DevTools protocol, for the browser tests and
the bench: starts Debian's Chromium headless on a profile of its own, serves a
folder on 127.0.0.1, and speaks to one page over a WebSocket
(python3-websocket). Nothing is fetched from anywhere else."""
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = "/usr/bin/chromium"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                           ".js": "text/javascript", ".woff2": "font/woff2"})

    def log_message(self, *args):
        pass

    def log_request(self, code="-", size="-"):
        self.server.requests.append(self.path)

    def end_headers(self):
        # As a plain static server would: let the browser revalidate.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


class Server:
    """A static web server for one folder on 127.0.0.1, which can be stopped
    and started again on the same port. It keeps the path of every request
    it answers."""

    def __init__(self, folder, port=0):
        self.folder = folder
        self.port = port
        self.httpd = None
        self.requests = []

    def start(self):
        handler = functools.partial(QuietHandler, directory=self.folder)
        http.server.ThreadingHTTPServer.allow_reuse_address = True
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.httpd.requests = self.requests
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)


class HangingServer:
    """A server on 127.0.0.1 that takes every connection and never answers
    (a network that hangs, as a dead link or a captive portal may), on a
    port another server has just left."""

    def __init__(self, port):
        self.port = port
        self.listener = None
        self.connections = []

    def start(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", self.port))
        self.listener.listen(64)
        threading.Thread(target=self._accept, args=(self.listener,), daemon=True).start()
        return self

    def _accept(self, listener):
        while True:
            try:
                self.connections.append(listener.accept()[0])
            except OSError:  # closed by stop()
                return

    def stop(self):
        if self.listener:
            try:
                self.listener.shutdown(socket.SHUT_RDWR)  # wakes the accept
            except OSError:
                pass
            self.listener.close()
            self.listener = None
        for connection in self.connections:
            connection.close()
        self.connections = []

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)


class Browser:
    """Headless Chromium with one page, driven over the DevTools protocol, on
    a screen of `scale` device pixels to a CSS pixel. The scale is the
    screen's own, not only emulated: under emulation alone Chromium paints
    at the emulated ratio but reports the screen's in a ResizeObserver's
    devicePixelContentBoxSize."""

    def __init__(self, width=400, height=400, scale=1):
        self.profile = tempfile.mkdtemp(prefix="snoutsum-chromium-")
        args = [CHROMIUM, "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
                "--disable-gpu", "--disable-dev-shm-usage", "--disable-extensions", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--metrics-recording-only",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                "--force-device-scale-factor=%s" % scale,
                "--window-size=%d,%d" % (width, height), "about:blank"]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("Chromium did not start")
            time.sleep(0.05)
        port = int(open(port_file).read().split()[0])
        targets = json.loads(self._get(port, "/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.console = []  # (level, text) of every console message and exception
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=False)

    @staticmethod
    def _get(port, path):
        # No proxy: the browser is on this machine.
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        deadline = time.time() + 10
        while True:
            try:
                with opener.open("http://127.0.0.1:%d%s" % (port, path), timeout=10) as response:
                    return response.read().decode()
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.1)

    def _record(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.console.append(("exception", details.get("exception", {}).get("description", details["text"])))
        elif method == "Log.entryAdded":
            entry = params["entry"]
            self.console.append((entry["level"], entry["text"]))
        self.events.append(message)

    def send(self, method, timeout=None, **params):
        """The result of one command; with a timeout in seconds, a
        RuntimeError if it has none by then (a page held by a navigation
        that never ends may never answer)."""
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        end = time.time() + timeout if timeout else None
        try:
            while True:
                if end:
                    self.ws.settimeout(max(0.01, end - time.time()))
                try:
                    message = json.loads(self.ws.recv())
                except websocket.WebSocketTimeoutException:
                    if end:
                        raise RuntimeError("%s: no answer in %.1f s" % (method, timeout))
                    raise
                if message.get("id") == my_id:
                    if "error" in message:
                        raise RuntimeError("%s: %s" % (method, message["error"]))
                    return message.get("result", {})
                self._record(message)
        finally:
            if end:
                self.ws.settimeout(60)

    def pump(self, seconds):
        """Reads events for a while (console messages)."""
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    self._record(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(60)

    def evaluate(self, expression, await_promise=False, timeout=None):
        result = self.send("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=10, await_promise=False):
        end = time.time() + timeout
        while time.time() < end:
            value = self.evaluate(expression, await_promise)
            if value:
                return value
            time.sleep(0.02)
        raise RuntimeError("timed out waiting for " + expression)

    def navigate(self, url):
        self.events = []
        self.send("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete'")

    def key(self, key, code, key_code, text=None, repeat=False):
        params = dict(key=key, code=code, windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code,
                      autoRepeat=repeat)
        if text:
            self.send("Input.dispatchKeyEvent", type="keyDown", text=text, **params)
        else:
            self.send("Input.dispatchKeyEvent", type="rawKeyDown", **params)
        self.send("Input.dispatchKeyEvent", type="keyUp", **params)

    def screenshot(self, clip=None):
        """PNG bytes of the page, or of a clip {x, y, width, height} in CSS pixels."""
        params = dict(format="png", captureBeyondViewport=False, optimizeForSpeed=True)
        if clip:
            params["clip"] = dict(clip, scale=1)
        return base64.b64decode(self.send("Page.captureScreenshot", **params)["data"])

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
