"""Headless Chromium driven through its DevTools protocol, and the pages
served from the web build, for the browser tests and the browser figures.

    with Site(site_dir) as site, Browser() as browser:
        page = browser.open(site.url("index.html"))
        page.wait_for("WebHost.frames > 0", timeout=20)
        page.key("KeyP", "p")
        page.click_canvas()
        page.frame()        # the 320 x 200 picture last shown, as a PIL image
        page.screenshot()   # the whole page as Chromium paints it
"""

import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # python3-websocket
from PIL import Image  # python3-pil

CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1280,1000", "--remote-debugging-port=0", "--remote-allow-origins=*"]


class Site:
    """The site directory served on 127.0.0.1 at a free port; 'extra' maps
    more paths of the site to files elsewhere."""

    def __init__(self, directory, extra=None):
        handler = functools.partial(QuietHandler, directory=directory, extra=extra or {})
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.server.server_address[1], path)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, extra, **kwargs):
        self.extra = extra
        super().__init__(*args, **kwargs)

    def translate_path(self, path):
        name = path.split("?", 1)[0].lstrip("/")
        return self.extra[name] if name in self.extra else super().translate_path(path)

    def log_message(self, *args):
        pass


class Browser:
    """One Chromium with a fresh profile; pages opened in it keep its storage.
    'cores' ("0,1") pins it and every process it starts to those processors."""

    def __init__(self, binary=None, cores=None):
        self.binary = binary or shutil.which("chromium") or shutil.which("chromium-browser")
        self.cores = cores
        self.profile = tempfile.mkdtemp(prefix="brambo-chromium-")
        self.process = None

    def __enter__(self):
        flags = CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        pinned = ["taskset", "-c", self.cores] if self.cores else []
        self.process = subprocess.Popen(pinned + [self.binary] + flags + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        end = time.time() + 30
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if time.time() > end or self.process.poll() is not None:
                raise RuntimeError("Chromium did not open its DevTools port")
            time.sleep(0.1)
        self.port = int(open(port_file).read().split()[0])
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port))
        page = next(t for t in targets if t["type"] == "page")
        return Page(page["webSocketDebuggerUrl"], url)

    def pids(self):
        """Chromium's processes: the browser and all its children."""
        found, todo = [], [self.process.pid]
        while todo:
            pid = todo.pop()
            found.append(pid)
            try:
                with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                    todo.extend(int(p) for p in f.read().split())
            except OSError:
                pass
        return found


class Page:
    def __init__(self, socket_url, url):
        self.socket = websocket.create_connection(socket_url, timeout=60)
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.navigate(url)

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                             for a in message["params"]["args"]))
            elif message.get("method") == "Runtime.exceptionThrown":
                self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"]))
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message["result"]

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def reload(self, ignore_cache=True):
        """A reload; one that ignores the caches passes the service worker by."""
        self.call("Page.reload", ignoreCache=ignore_cache)

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout):
        """Waits until the expression is true on the page; false on time-out."""
        end = time.time() + timeout
        while time.time() < end:
            try:
                if self.eval(expression):
                    return True
            except RuntimeError:
                pass  # the page is still loading
            time.sleep(0.1)
        return False

    def key(self, code, key, text=None, hold=0.1):
        """A key pressed and released, as KeyboardEvent.code and .key give it."""
        virtual = ord(key.upper()) if len(key) == 1 else {"Escape": 27, "Enter": 13}.get(key, 0)
        down = {"type": "keyDown", "code": code, "key": key, "windowsVirtualKeyCode": virtual}
        if text is not None or len(key) == 1:
            down["text"] = text if text is not None else key
        self.call("Input.dispatchKeyEvent", **down)
        time.sleep(hold)
        self.call("Input.dispatchKeyEvent", type="keyUp", code=code, key=key, windowsVirtualKeyCode=virtual)

    def canvas_box(self):
        return self.eval("(function(){var r=document.getElementById('screen').getBoundingClientRect();"
                         "return [r.left, r.top, r.width, r.height];})()")

    def at_picture(self, x, y):
        """Page coordinates of a pixel of the 320 x 200 picture."""
        left, top, width, height = self.canvas_box()
        return left + (x + 0.5) * width / 320, top + (y + 0.5) * height / 200

    def mouse(self, kind, x, y, button="left"):
        params = {"type": kind, "x": x, "y": y}
        if kind != "mouseMoved":
            params.update(button=button, clickCount=1)
        self.call("Input.dispatchMouseEvent", **params)

    def click_canvas(self, x=160, y=100):
        px, py = self.at_picture(x, y)
        self.mouse("mouseMoved", px, py)
        self.mouse("mousePressed", px, py)
        time.sleep(0.1)
        self.mouse("mouseReleased", px, py)

    def touch(self, kind, x=None, y=None):
        """touchStart, touchMove or touchEnd of one finger at page coordinates."""
        points = [{"x": x, "y": y}] if kind != "touchEnd" else []
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        time.sleep(0.05)
        self.touch("touchEnd")

    def element_centre(self, selector):
        return self.eval("(function(){var r=document.querySelector(%s).getBoundingClientRect();"
                         "return [r.left + r.width / 2, r.top + r.height / 2];})()" % json.dumps(selector))

    def frame(self):
        """The 320 x 200 picture last shown, as an RGB image."""
        data = self.eval("(function(){var c=document.getElementById('screen');var d=c.getContext('2d')"
                         ".getImageData(0,0,320,200).data;var s='';for(var i=0;i<d.length;i+=4)"
                         "s+=String.fromCharCode(d[i],d[i+1],d[i+2]);return btoa(s);})()")
        return Image.frombytes("RGB", (320, 200), base64.b64decode(data))

    def screenshot(self):
        """The page as Chromium paints it."""
        data = self.call("Page.captureScreenshot", format="png")["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def close(self):
        self.socket.close()
