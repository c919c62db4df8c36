"""Lighthouse, for make bench's browser page: npm's lighthouse (pinned by the
Makefile) run on Debian's Chromium against a page, under its mobile profile
(simulated slow 4G and a CPU four times slower) or its desktop preset, and
the scores and metrics of each run read from its JSON report."""
import json
import os
import subprocess
import tempfile

# The browser tests' client (tests/web/devtools.py, on web-bench's path)
# names the one Chromium both use.
from devtools import CHROMIUM
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
# The metrics the performance score is made of, by audit id, with the unit
# each is shown in.
METRICS = (
    ("first-contentful-paint", "FCP", "ms"),
    ("largest-contentful-paint", "LCP", "ms"),
    ("total-blocking-time", "TBT", "ms"),
    ("cumulative-layout-shift", "CLS", ""),
    ("speed-index", "SI", "ms"),
)
PROFILES = ("mobile", "desktop")


class Run:
    """One Lighthouse run: its category scores (0 to 1), its metrics, the
    longest main-thread tasks it saw, and the audits that errored, by id,
    with their message."""

    def __init__(self, report):
        self.version = report["lighthouseVersion"]
        self.scores = {c: report["categories"][c]["score"] for c in CATEGORIES}
        audits = report["audits"]
        self.metrics = {audit: audits[audit]["numericValue"] for audit, _, _ in METRICS}
        tasks = audits.get("long-tasks", {}).get("details", {}).get("items", [])
        self.long_tasks = sorted((task["duration"] for task in tasks), reverse=True)
        self.errors = {
            audit_id: audit.get("errorMessage", "")
            for audit_id, audit in audits.items()
            if audit.get("scoreDisplayMode") == "error"
        }


def run(lighthouse, url, profile):
    """One run of the Lighthouse command at `lighthouse` against `url`; a
    RuntimeError with its last lines if it fails."""
    with tempfile.TemporaryDirectory(prefix="snoutsum-lighthouse-") as folder:
        out = os.path.join(folder, "report.json")
        command = [lighthouse, url, "--output=json", "--output-path=" + out, "--quiet",
                   "--chrome-flags=--headless=new --no-sandbox"]
        if profile == "desktop":
            command.append("--preset=desktop")
        done = subprocess.run(command, env=dict(os.environ, CHROME_PATH=CHROMIUM), capture_output=True, text=True,
                              timeout=300)
        if done.returncode != 0 or not os.path.exists(out):
            tail = (done.stderr or done.stdout).strip().splitlines()[-5:]
            raise RuntimeError("lighthouse failed on %s (%s): %s" % (url, profile, " / ".join(tail)))
        with open(out) as f:
            return Run(json.load(f))
