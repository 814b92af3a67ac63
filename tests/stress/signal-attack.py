#!/usr/bin/env python3
"""Interrupts every command that changes skins at random moments and counts what it leaves.

Each operation runs on a scratch copy of the release app folder (build/app/ by default), gets
SIGINT, SIGTERM or SIGKILL after a random delay of up to its own measured duration, and then the
next command (`paltrune-cli list`, and `device list` after a handheld operation) runs. What is
left is then judged:

  partial  a run after which a skin is neither wholly its old self nor wholly its new self
           (a file missing, a file too many, or old and new pages mixed), on the archive, on
           the handheld or in an export's zip;
  stray    a run after which anything lies in archive/, the staging folder, the handheld's
           folder or the export's folder that is no file of a whole skin (set-aside copies,
           hidden folders, ".part" files, temporary zips, a journal left behind).

A concurrency round follows: two imports of one skin at once, and an import racing a build.

Not a CTest test: it takes a minute or two and measures a property, not a case.
  tests/stress/signal-attack.py [--app build/app] [--runs 60] [--jobs 6] [--races 150]
With --no-next the leftovers are counted before any next command, to see what the recovery at
the next start has to settle. Exit status 1 when any run left a partial skin or a stray file.
"""

import argparse
import collections
import hashlib
import multiprocessing
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICTURES = {
    "old": os.path.join(REPO, "resources", "landscape.jpg"),
    "new": os.path.join(REPO, "resources", "intro130.bmp"),
    "third": os.path.join(REPO, "resources", "intro131.bmp"),
}
# Old and new differ in every file: another picture (pages, preview), another font colour (the
# page text files), another description (page 99's text).
VARIANTS = {
    "old": ("old", "10,20,30", "Old sky, as it was"),
    "new": ("new", "200,100,50", "New sky, as it became"),
    "third": ("third", "1,2,3", "A third sky, from a racing build"),
}
SKIN, RENAMED, BYSTANDER = "Sky", "Moon", "Autumn Lake"
DESCRIBED = "Described anew"
NAND = os.path.join("nand disk", "my documents", "skins")
CARD = os.path.join("storage card", "my documents", "skins")
SIGNALS = {"SIGINT": signal.SIGINT, "SIGTERM": signal.SIGTERM, "SIGKILL": signal.SIGKILL}


def skin_of(name, skins):
    """The skin among skins that a file name belongs to: the skin's name, two characters, '.',
    an extension without '.'."""
    for skin in skins:
        rest = name[len(skin):]
        if name.startswith(skin) and len(rest) >= 4 and rest[2] == "." and "." not in rest[3:]:
            return skin
    return None


def digest(data):
    return hashlib.sha1(data).hexdigest()[:12]


def read_files(folder):
    """{name: digest} of the regular files directly in folder."""
    out = {}
    if os.path.isdir(folder):
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    out[name] = digest(f.read())
    return out


def renamed(files, old, new):
    return {new + name[len(old):]: h for name, h in files.items()}


def on_device(files):
    """The files a transfer sends: every page whose number does not begin with '9'."""
    return {n: h for n, h in files.items() if n[-6] != "9"}


class Scratch:
    """One scratch app folder: the program, the templates, the archive and the handheld."""

    def __init__(self, root, app):
        self.root = root
        self.app = os.path.join(root, "app")
        os.makedirs(self.app, exist_ok=True)
        shutil.copy2(os.path.join(app, "paltrune-cli"), self.app)
        shutil.copytree(os.path.join(app, "templates"), os.path.join(self.app, "templates"))
        self.cli = os.path.join(self.app, "paltrune-cli")
        self.archive = os.path.join(self.app, "archive")
        self.staging = os.path.join(self.app, "temp123")
        self.device = os.path.join(root, "handheld")
        self.out = os.path.join(root, "out")
        self.home = os.path.join(root, "home")
        self.trash = os.path.join(self.home, ".local", "share", "Trash")
        os.makedirs(self.home, exist_ok=True)
        self.env = {
            "PATH": "/usr/bin:/bin",
            "HOME": self.home,
            "LANG": "C.UTF-8",
            "PALTRUNE_DEVICE": self.device,
        }

    def reset(self, archive, nand):
        """Empties every folder a run may touch, then writes the files given ({name: bytes})."""
        for folder in (self.archive, self.staging, self.device, self.out, self.trash):
            shutil.rmtree(folder, ignore_errors=True)
        for folder in (self.archive, self.out, os.path.join(self.device, NAND),
                       os.path.join(self.device, CARD)):
            os.makedirs(folder)
        for folder, files in ((self.archive, archive), (os.path.join(self.device, NAND), nand)):
            for name, data in files.items():
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data)

    def run(self, args, cwd=None):
        return subprocess.run([self.cli] + args, env=self.env, cwd=cwd or self.out,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)

    def start(self, args):
        return subprocess.Popen([self.cli] + args, env=self.env, cwd=self.out,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)


def everything_under(folder):
    """Every entry under folder, relative, folders ending in '/'."""
    out = []
    for top, dirs, files in os.walk(folder):
        rel = os.path.relpath(top, folder)
        for d in dirs:
            out.append(os.path.normpath(os.path.join(rel, d)) + "/")
        for f in files:
            out.append(os.path.normpath(os.path.join(rel, f)))
    return out


class Fixtures:
    """The skins' file sets, made once by the program itself."""

    def __init__(self, app, root):
        s = Scratch(os.path.join(root, "fixtures"), app)
        self.bystander_archive = {}
        for name in os.listdir(os.path.join(app, "archive")):
            if skin_of(name, [BYSTANDER]):
                with open(os.path.join(app, "archive", name), "rb") as f:
                    self.bystander_archive[name] = f.read()
        self.bystander_nand = on_device(self.bystander_archive)
        self.bytes = {}
        for variant, (picture, colour, description) in VARIANTS.items():
            s.reset({}, {})
            s.run(["build", "--template", "Classic", "--picture", PICTURES[picture], "--name", SKIN,
                   "--font-color", colour, "--description", description, "--yes"]).check_returncode()
            self.bytes[variant] = self.raw(s.archive)
        s.reset(self.bytes["new"], {})
        s.run(["export", SKIN, "-o", os.path.join(s.root, "new.zip")]).check_returncode()
        with open(os.path.join(s.root, "new.zip"), "rb") as f:
            self.zip = f.read()
        self.zip_path = os.path.join(root, "new.skin.zip")
        with open(self.zip_path, "wb") as f:
            f.write(self.zip)
        s.reset(self.bytes["old"], {})
        s.run(["describe", SKIN, DESCRIBED]).check_returncode()
        self.bytes["described"] = self.raw(s.archive)
        self.sets = {k: {n: digest(b) for n, b in v.items()} for k, v in self.bytes.items()}
        old, new, described = self.sets["old"], self.sets["new"], self.sets["described"]
        same = [n for n in old if new.get(n) == old[n]]
        same += [n for n in old if (described.get(n) == old[n]) != (n != SKIN + "99.txt")]
        if same or old.keys() != new.keys() or old.keys() != described.keys():
            raise SystemExit("fixtures: old and new skins share %s; the count would lie" % same)
        shutil.rmtree(s.root)

    @staticmethod
    def raw(folder):
        out = {}
        for name in os.listdir(folder):
            if skin_of(name, [SKIN]):
                with open(os.path.join(folder, name), "rb") as f:
                    out[name] = f.read()
        return out


def operations(fx):
    """name: (archive before, handheld before, command, next commands, whole outcomes).
    A whole outcome names every watched skin's file set on the archive and on the handheld."""
    old, new = fx.sets["old"], fx.sets["new"]
    ob, nb = fx.bytes["old"], fx.bytes["new"]
    arch = lambda sky=None, moon=None: ("archive", {SKIN: sky or {}, RENAMED: moon or {}})
    dev = lambda sky=None: ("nand", {SKIN: sky or {}, RENAMED: {}})
    table = {
        "build (replacing)": (ob, {}, ["build", "--template", "Classic", "--picture", PICTURES["new"],
                                       "--name", SKIN, "--font-color", VARIANTS["new"][1],
                                       "--description", VARIANTS["new"][2], "--yes"],
                              [arch(old), arch(new)]),
        "import (replacing)": (ob, {}, ["import", fx.zip_path, "--yes"], [arch(old), arch(new)]),
        "rename": (ob, {}, ["rename", SKIN, RENAMED],
                   [arch(old), arch(None, renamed(old, SKIN, RENAMED))]),
        "describe": (ob, {}, ["describe", SKIN, DESCRIBED], [arch(old), arch(fx.sets["described"])]),
        "delete": (ob, {}, ["delete", SKIN, "--yes"], [arch(old), arch()]),
        "delete --trash": (ob, {}, ["delete", "--trash", SKIN, "--yes"],
                           [arch(old), arch(), "trash-none", "trash-old"]),
        "export": (ob, {}, ["export", SKIN, "-o", "out.zip"], ["zip-absent", "zip-old"]),
        "device transfer (replacing)": (nb, on_device(ob), ["device", "transfer", SKIN],
                                        [dev(on_device(old)), dev(on_device(new)), arch(new)]),
        "device remove": (ob, on_device(ob), ["device", "remove", SKIN, "--yes"],
                          [dev(on_device(old)), dev(), arch(old)]),
    }
    # The other side stays as it was: the handheld through an archive change, and the reverse.
    for op, (archive, nand, command, outcomes) in table.items():
        if command[0] != "device" and outcomes[0] != "zip-absent":
            outcomes.append(dev())
    return table


class Judge:
    """What a run left: the watched skins' file sets, and the stray entries."""

    def __init__(self, fx):
        self.fx = fx
        self.labels = {}
        for variant, files in fx.sets.items():
            for h in files.values():
                self.labels.setdefault(h, variant)

    def look(self, s):
        archive = read_files(s.archive)
        nand = read_files(os.path.join(s.device, NAND))
        watched = [SKIN, RENAMED, BYSTANDER]
        state = {
            "archive": {k: {n: h for n, h in archive.items() if skin_of(n, [k]) == k}
                        for k in watched},
            "nand": {k: {n: h for n, h in nand.items() if skin_of(n, [k]) == k} for k in watched},
        }
        stray = []
        for entry in everything_under(s.archive):
            if entry.endswith("/") or skin_of(entry, watched) is None or "/" in entry \
                    or os.path.islink(os.path.join(s.archive, entry)):
                stray.append("archive/" + entry)
        if os.path.lexists(s.staging):
            stray += ["temp123/" + e for e in everything_under(s.staging)]
        tree = {os.path.join(*f.split(os.sep)[:n]) + "/" for f in (NAND, CARD) for n in (1, 2, 3)}
        for entry in everything_under(s.device):
            if entry in tree:
                continue
            folder, name = os.path.split(entry)
            if folder in (NAND, CARD) and skin_of(name, watched) and not entry.endswith("/"):
                continue
            stray.append("handheld/" + entry)
        for entry in everything_under(s.out):
            if entry != "out.zip":
                stray.append("out/" + entry)
        return state, stray

    def whole(self, state, outcomes, s):
        """Whether the state is one of the whole outcomes, and a short account when not."""
        by_place = collections.defaultdict(list)
        zip_outcomes = [o for o in outcomes if isinstance(o, str) and o.startswith("zip-")]
        trash_outcomes = [o for o in outcomes if isinstance(o, str) and o.startswith("trash-")]
        for o in outcomes:
            if not isinstance(o, str):
                by_place[o[0]].append(o[1])
        bystander_archive = {n: digest(b) for n, b in self.fx.bystander_archive.items()}
        bystander_nand = on_device(bystander_archive)
        problems = []
        if state["archive"][BYSTANDER] != bystander_archive:
            problems.append("archive: " + BYSTANDER + " changed")
        if state["nand"][BYSTANDER] != bystander_nand:
            problems.append("handheld: " + BYSTANDER + " changed")
        for place in ("archive", "nand"):
            if place not in by_place:
                continue
            got = {k: v for k, v in state[place].items() if k != BYSTANDER}
            if not any(got == want for want in by_place[place]):
                problems.append(place + ": " + self.describe(got))
        if zip_outcomes:
            zip_path = os.path.join(s.out, "out.zip")
            if os.path.lexists(zip_path):
                try:
                    with zipfile.ZipFile(zip_path) as z:
                        got = {i.filename: digest(z.read(i)) for i in z.infolist()}
                    if got != self.fx.sets["old"]:
                        problems.append("out.zip: " + self.describe({SKIN: got}))
                except (zipfile.BadZipFile, OSError, EOFError) as e:
                    problems.append("out.zip unreadable: " + str(e))
        if trash_outcomes:
            # The skin is wholly in the archive and not in the trash, or the other way round.
            got = {n: h for n, h in read_files(os.path.join(s.trash, "files")).items()
                   if skin_of(n, [SKIN]) == SKIN}
            infos = {n for n in os.listdir(os.path.join(s.trash, "info"))} \
                if os.path.isdir(os.path.join(s.trash, "info")) else set()
            archived = state["archive"][SKIN]
            if not ((got == {} and archived == self.fx.sets["old"])
                    or (got == self.fx.sets["old"] and archived == {})):
                problems.append("trash: " + self.describe({SKIN: got}))
            elif infos != {n + ".trashinfo" for n in got}:
                problems.append("trash: .trashinfo files %s" % sorted(infos))
        return problems

    def describe(self, skins):
        """Each skin's files by the variant their bytes come from: "Sky: new 00.bmp 00.txt,
        old 01.bmp 01.txt 99.bmp 99.txt" (page numbers and extensions after the skin's name)."""
        parts = []
        for skin, files in sorted(skins.items()):
            if files:
                by = collections.defaultdict(list)
                for name, h in sorted(files.items()):
                    by[self.labels.get(h, "other")].append(name[len(skin):])
                parts.append("%s: %s" % (skin, ", ".join(
                    "%s %s" % (label, " ".join(names)) for label, names in sorted(by.items()))))
        return "; ".join(parts) or "no file"


WORKER = {}


def worker_init(app, root, fx, run_next):
    s = Scratch(os.path.join(root, "w%d" % os.getpid()), app)
    WORKER.update(scratch=s, fx=fx, ops=operations(fx), judge=Judge(fx), next=run_next)


def reset_for(archive, nand):
    fx = WORKER["fx"]
    WORKER["scratch"].reset({**fx.bystander_archive, **archive}, {**fx.bystander_nand, **nand})


def attack(task):
    op, signame, delay = task
    s, judge = WORKER["scratch"], WORKER["judge"]
    archive, nand, command, outcomes = WORKER["ops"][op]
    reset_for(archive, nand)
    p = s.start(command)
    time.sleep(delay)
    hit = p.poll() is None
    if hit:
        try:
            os.kill(p.pid, SIGNALS[signame])
        except ProcessLookupError:
            hit = False
    _, err = p.communicate()
    after = []
    if WORKER["next"]:
        after.append(s.run(["list"]))
        if command[0] == "device":
            after.append(s.run(["device", "list"]))
    state, stray = judge.look(s)
    problems = judge.whole(state, outcomes, s)
    said = b" | ".join(r.stderr.strip() for r in after if r.stderr.strip()).decode("utf-8", "replace")
    return dict(op=op, signal=signame, hit=hit, code=p.returncode, problems=problems, stray=stray,
                next_ok=all(r.returncode == 0 for r in after), next_said=said[:200],
                err=err.decode("utf-8", "replace").strip()[:200])


def measure(op):
    s = WORKER["scratch"]
    times = []
    archive, nand, command, _ = WORKER["ops"][op]
    for _ in range(5):
        reset_for(archive, nand)
        # From the moment the signal could first be sent: the program runs once start returns.
        p = s.start(command)
        t = time.perf_counter()
        p.wait()
        times.append(time.perf_counter() - t)
    return op, statistics.median(times)


def race(task):
    kind, _ = task
    s, fx, judge = WORKER["scratch"], WORKER["fx"], WORKER["judge"]
    reset_for(fx.bytes["old"], {})
    imp = ["import", fx.zip_path, "--yes"]
    other = imp if kind == "two imports" else [
        "build", "--template", "Classic", "--picture", PICTURES["third"], "--name", SKIN,
        "--font-color", VARIANTS["third"][1], "--description", VARIANTS["third"][2], "--yes"]
    a, b = s.start(imp), s.start(other)
    a.communicate()
    b.communicate()
    s.run(["list"])
    state, stray = judge.look(s)
    whole = [fx.sets["old"], fx.sets["new"]] + ([fx.sets["third"]] if kind != "two imports" else [])
    sky = state["archive"][SKIN]
    problems = [] if sky in whole and not state["archive"][RENAMED] else [judge.describe({SKIN: sky})]
    lost = sum(1 for n in fx.sets["old"] if n not in sky) if problems else 0
    return dict(op=kind, problems=problems, stray=stray, lost=lost, codes=(a.returncode, b.returncode))


def shorten(entry):
    """A leftover's name with its random part folded, so that like ones count together."""
    entry = re.sub(r"(?<=[.-])(?=[A-Za-z]*[0-9])[A-Za-z0-9]{6,}", "*", entry)
    return re.sub(r"(?<=\.)[A-Za-z0-9]{6}$", "*", entry)  # a mkstemp suffix


def table(rows, header):
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "  ".join(str(c).ljust(w) if i == 0 else str(c).rjust(w)
                               for i, (c, w) in enumerate(zip(r, widths)))
    print(line(header))
    print("  ".join("-" * w for w in widths))
    for r in rows:
        print(line(r))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--app", default=os.path.join(REPO, "build", "app"), help="the release app folder")
    ap.add_argument("--runs", type=int, default=60, help="signals per operation and kind")
    ap.add_argument("--races", type=int, default=150, help="rounds of each concurrency race")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--only", action="append", help="run only this operation (repeatable)")
    ap.add_argument("--details", type=int, default=4, help="examples of leftovers per row")
    ap.add_argument("--no-next", action="store_true",
                    help="judge what the interrupted command left before any next command runs")
    args = ap.parse_args()
    if not os.access(os.path.join(args.app, "paltrune-cli"), os.X_OK):
        sys.exit("no %s: build the release preset first" % os.path.join(args.app, "paltrune-cli"))
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    base = "/dev/shm" if os.path.isdir("/dev/shm") else None
    root = tempfile.mkdtemp(prefix="paltrune-attack-", dir=base)
    try:
        fx = Fixtures(args.app, root)
        ops = [o for o in operations(fx) if not args.only or o in args.only]
        with multiprocessing.Pool(args.jobs, worker_init,
                                  (args.app, root, fx, not args.no_next)) as pool:
            durations = dict(pool.map(measure, ops))
            tasks = [(op, sig, rng.uniform(0, durations[op]))
                     for op in ops for sig in SIGNALS for _ in range(args.runs)]
            rng.shuffle(tasks)
            results = pool.map(attack, tasks, chunksize=4)
            races = []
            if args.races and not args.only:
                races = pool.map(race, [(k, i) for k in ("two imports", "import racing a build")
                                        for i in range(args.races)], chunksize=4)
        commit = subprocess.run(["git", "-C", REPO, "log", "-1", "--format=%h %s"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        print("seed %d, %d runs per row, app %s, %s" % (seed, args.runs, args.app,
                                                      commit.stdout.strip() or "no git"))
        print("stopped: runs the signal reached before the command had finished (it did not "
              "exit 0); partial, stray: runs that left such; next failed: runs whose next "
              "command failed")
        rows, notes = [], []
        for op in ops:
            for sig in SIGNALS:
                rs = [r for r in results if r["op"] == op and r["signal"] == sig]
                partial = [r for r in rs if r["problems"]]
                stray = [r for r in rs if r["stray"]]
                rows.append(["%s (%.0f ms)" % (op, durations[op] * 1000), sig,
                             sum(r["hit"] and r["code"] != 0 for r in rs), len(partial),
                             len(stray), sum(not r["next_ok"] for r in rs)])
                if partial or stray:
                    p = collections.Counter(x for r in partial for x in r["problems"])
                    st = collections.Counter(shorten(x) for r in stray for x in r["stray"])
                    notes.append("%s, %s:" % (op, sig))
                    for what, n in p.most_common(args.details):
                        notes.append("  partial x%d: %s" % (n, what))
                    for what, n in st.most_common(args.details):
                        notes.append("  stray x%d: %s" % (n, what))
        table(rows, ["operation", "signal", "stopped", "partial", "stray", "next failed"])
        if races:
            print()
            rrows = []
            for kind in ("two imports", "import racing a build"):
                rs = [r for r in races if r["op"] == kind]
                lost = [r["lost"] for r in rs if r["lost"]]
                rrows.append([kind, len(rs), sum(bool(r["problems"]) for r in rs),
                              sum(bool(r["stray"]) for r in rs), len(lost),
                              "%d-%d" % (min(lost), max(lost)) if lost else "-"])
                p = collections.Counter(x for r in rs for x in r["problems"])
                st = collections.Counter(shorten(x) for r in rs for x in r["stray"])
                if p or st:
                    notes.append("%s:" % kind)
                    for what, n in p.most_common(args.details):
                        notes.append("  partial x%d: %s" % (n, what))
                    for what, n in st.most_common(args.details):
                        notes.append("  stray x%d: %s" % (n, what))
            table(rrows, ["race", "rounds", "partial", "stray", "lost files", "files lost"])
        if notes:
            print("\nleftovers (most frequent first):")
            print("\n".join(notes))
        bad = any(r[3] or r[4] for r in rows) or any(r["problems"] or r["stray"] for r in races)
        return 1 if bad else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
