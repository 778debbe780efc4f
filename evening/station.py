"""The stage of the evening: an X display with a window manager, a session bus with the
accessibility bus, a private PulseAudio server with a null sink, a MIDI keyboard (evening_keys.c)
and the real program on them.

Everything is started in a folder of its own and stopped when the stage closes, also on failure.
The program is driven only from outside: keys through XTEST, clicks at positions read from the
accessibility tree; it is seen in screenshots and heard through the sink's monitor.
"""
import collections
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import threading
import time

import numpy as np
from PIL import Image

RATE = 44100


class StepFailed(AssertionError):
    pass


def wait_for(what, condition, timeout=20.0, interval=0.1):
    """Polls condition until it returns a true value, which is returned; fails naming what."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = condition()
        except Exception as error:  # a window or a file that is not there yet
            value, last = None, error
        if value:
            return value
        if time.monotonic() > deadline:
            raise StepFailed(f'waited {timeout:.0f} s for {what}' + (f' ({last})' if last else ''))
        time.sleep(interval)


class Recorder:
    """The null sink's monitor, recorded all evening; a step reads what was heard since a mark."""

    def __init__(self, env, path):
        self.path = path
        self.file = open(path, 'wb')
        self.process = subprocess.Popen(
            ['parec', '-d', 'evening.monitor', '--format=s16le', f'--rate={RATE}', '--channels=2',
             '--raw', '--latency-msec=20'], stdout=subprocess.PIPE, env=env)
        self.lock = threading.Lock()
        self.size = 0
        # When each chunk arrived, by the frames heard until then: the recorder's timeline
        # held to the clock, so that a moment of the step finds its sound.
        self.arrivals = collections.deque(maxlen=2000)
        self.thread = threading.Thread(target=self._pump, daemon=True)
        self.thread.start()

    def _pump(self):
        while True:
            chunk = self.process.stdout.read1(65536)
            if not chunk:
                return
            with self.lock:
                self.file.write(chunk)
                self.file.flush()
                self.size += len(chunk)
                self.arrivals.append((time.monotonic(), self.size // 4))

    def mark(self):
        with self.lock:
            return self.size - self.size % 4

    def frame_at(self, moment):
        """The frame of the recording played at a moment of time.monotonic(): the null sink
        plays in real time, and the chunk that came soonest after its frames, of the last
        seconds, holds the least of the recorder's latency."""
        with self.lock:
            recent = list(self.arrivals)[-400:]
        if not recent:
            raise StepFailed('nothing recorded yet')
        start = min(t - frames / RATE for t, frames in recent)
        return int(round((moment - start) * RATE))

    def moment_of(self, frame):
        """The moment of time.monotonic() the frame of the recording was played at (see
        frame_at); a mark's moment is earlier than the mark by the recorder's latency."""
        with self.lock:
            recent = list(self.arrivals)[-400:]
        if not recent:
            raise StepFailed('nothing recorded yet')
        return min(t - frames / RATE for t, frames in recent) + frame / RATE

    def latency(self):
        """The median delay of the chunks past the soonest one, in seconds: the recorder's jitter."""
        with self.lock:
            recent = list(self.arrivals)[-400:]
        lags = [t - frames / RATE for t, frames in recent]
        return float(np.median(lags) - min(lags)) if lags else 0.0

    def _bytes_since(self, mark):
        with self.lock:
            end = self.size - self.size % 4
        with open(self.path, 'rb') as f:
            f.seek(mark)
            return f.read(end - mark)

    def sides_since(self, mark):
        """Float samples heard since mark, a row a frame: left, right."""
        return (np.frombuffer(self._bytes_since(mark), dtype='<i2').astype(np.float32) / 32768.0).reshape(-1, 2)

    def since(self, mark):
        """Mono float samples heard since mark."""
        return self.sides_since(mark).mean(axis=1)

    def save(self, mark, path):
        """What was heard since mark as a WAV beside a failed step's log."""
        import wave
        with wave.open(str(path), 'wb') as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(self._bytes_since(mark))

    def close(self):
        self.process.terminate()
        self.process.wait(5)
        self.thread.join(5)
        self.file.close()


def db(x):
    return 20 * np.log10(max(float(x), 1e-9))


def rms_db(samples):
    return db(np.sqrt(np.mean(samples ** 2))) if samples.size else -180.0


def peak_db(samples):
    return db(np.max(np.abs(samples))) if samples.size else -180.0


def pitch(samples):
    """The strongest frequency of a stretch of sound, by FFT with parabolic refinement."""
    n = len(samples)
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(n)))
    spectrum[:int(40 * n / RATE)] = 0
    k = int(np.argmax(spectrum))
    if 0 < k < len(spectrum) - 1:
        a, b, c = np.log(spectrum[k - 1:k + 2] + 1e-12)
        k = k + 0.5 * (a - c) / (a - 2 * b + c)
    return k * RATE / n


def onsets(samples, threshold_db=-30.0, gap=0.12):
    """Times in seconds where the sound rises past the threshold after a quiet gap."""
    hop = 220
    frames = samples[:len(samples) // hop * hop].reshape(-1, hop)
    level = 20 * np.log10(np.sqrt((frames ** 2).mean(axis=1)) + 1e-9)
    times, last = [], -1e9
    for i in range(1, len(level)):
        t = i * hop / RATE
        if level[i] > threshold_db and level[i - 1] <= threshold_db and t - last > gap:
            times.append(t)
            last = t
    return times


def strikes(samples, rise_db=9.0, floor_db=-50.0, gap=0.15, whole=False):
    """Times in seconds where a note strikes: the sound rises by rise_db within 20 ms to above
    the floor, also over the ringing tail of the note before. Samples that are a whole sound,
    a file, start from silence: a sound there at once strikes at 0."""
    hop = 110
    pad = 8 if whole else 0
    padded = np.concatenate([np.zeros(pad * hop, dtype=np.float32), samples])
    frames = padded[:len(padded) // hop * hop].reshape(-1, hop)
    level = 20 * np.log10(np.sqrt((frames ** 2).mean(axis=1)) + 1e-9)
    times, last = [], -1e9
    for i in range(8, len(level)):
        t = (i - pad) * hop / RATE
        if level[i] > floor_db and level[i] - level[i - 8:i - 3].min() > rise_db and t - last > gap:
            # The strike's start: the first hop of the rise.
            j = i
            while j > i - 8 and level[j - 1] < level[j] - 1:
                j -= 1
            times.append(max(0, j - pad) * hop / RATE)
            last = t
    return times


class Stage:
    def __init__(self, program, root, width, height):
        self.program = pathlib.Path(program).resolve()
        self.given = self.program  # the build's own, before the stage copies it
        self.root = pathlib.Path(root).resolve()
        self.width, self.height = width, height
        self.processes = []
        self.app = None
        self.app_log = None

    # --- the services ---------------------------------------------------------------------
    def _fresh_program_folder(self):
        """The build's program with its libraries and helper programs in a folder of its own:
        run from a writable folder the program keeps its database and files beside itself, so
        each evening starts from none of them, and the developer's own stay untouched."""
        source = self.program.parent
        folder = self.root / 'program'
        folder.mkdir()
        for entry in source.iterdir():
            name = entry.name
            if name.startswith('fuzz_') or name.endswith(('_tests', '_bench')):
                continue
            if name == 'res' or name.endswith('.tsf2'):  # shared data: the synth's banks read only
                (folder / name).symlink_to(entry.resolve())
            elif name == 'demosongs':
                shutil.copytree(entry, folder / name)
            elif entry.is_file() and os.access(entry, os.X_OK):
                shutil.copy2(entry, folder / name)
        self.program = folder / self.program.name

    def __enter__(self):
        shutil.rmtree(self.root, ignore_errors=True)
        self.home = self.root / 'home'
        self.runtime = self.root / 'runtime'
        for d in (self.home, self.runtime):
            d.mkdir(parents=True)
        self._fresh_program_folder()
        os.chmod(self.runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(('XDG_', 'DBUS_', 'PULSE_', 'QT_', 'DISPLAY', 'WAYLAND'))}
        env.update(HOME=str(self.home), XDG_RUNTIME_DIR=str(self.runtime), LANG='C.UTF-8',
                   LC_ALL='C.UTF-8')
        self.env = env
        try:
            self._start_display()
            self._start_bus()
            self._start_pulse()
            self._make_keys()
            self.recorder = Recorder(self.env, self.root / 'heard.raw')
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _spawn(self, name, argv, **kw):
        log = open(self.root / f'{name}.log', 'wb')
        p = subprocess.Popen(argv, env=kw.pop('env', self.env), stdout=kw.pop('stdout', log),
                             stderr=log, start_new_session=True, **kw)
        self.processes.append(p)
        return p

    def _start_display(self):
        r, w = os.pipe()
        self._spawn('xvfb', ['Xvfb', '-displayfd', str(w), '-screen', '0',
                             f'{self.width}x{self.height}x24', '-nolisten', 'tcp', '-noreset'],
                    pass_fds=(w,))
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise StepFailed('Xvfb did not start')
        self.env['DISPLAY'] = f':{number}'
        self.display = self.env['DISPLAY']

    def _start_bus(self):
        p = self._spawn('dbus', ['dbus-daemon', '--session', '--nofork', '--nopidfile',
                                 '--print-address=1'], stdout=subprocess.PIPE)
        address = p.stdout.readline().decode().strip()
        if not address:
            raise StepFailed('the session bus did not start')
        self.env['DBUS_SESSION_BUS_ADDRESS'] = address
        self._spawn('atspi', ['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'])
        self._spawn('openbox', ['openbox', '--sm-disable'])
        wait_for('the window manager', lambda: subprocess.run(
            ['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], env=self.env, capture_output=True,
            text=True).stdout.find('window id') >= 0)

    def _start_pulse(self):
        pulse = self.root / 'pulse'
        pulse.mkdir()
        sock = pulse / 'native'
        env = dict(self.env, PULSE_RUNTIME_PATH=str(pulse), PULSE_STATE_PATH=str(pulse))
        self._spawn('pulseaudio', [
            # Neither its CPU limiter nor realtime scheduling, whose time limit ends the server
            # on a loaded machine: the evening's two stages lost theirs at a load of 30.
            'pulseaudio', '-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
            '--disallow-exit', '--no-cpu-limit', '--realtime=no', '--high-priority=no', '-L', 'module-null-sink sink_name=evening rate=44100 channels=2',
            '-L', f'module-native-protocol-unix socket={sock} auth-anonymous=1',
            '-L', 'module-always-sink'], env=env)

        def accepts():
            s = socket.socket(socket.AF_UNIX)
            try:
                s.connect(str(sock))
                return True
            except OSError:
                return False
            finally:
                s.close()
        wait_for('the sound server', accepts)
        self.env['PULSE_SERVER'] = f'unix:{sock}'
        subprocess.run(['pactl', 'set-default-sink', 'evening'], env=self.env, check=True)

    def close(self):
        self.quit_program(kill=True)
        if getattr(self, 'recorder', None):
            self.recorder.close()
        for p in reversed(self.processes):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.processes):
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        self.processes.clear()

    def _make_keys(self):
        """The MIDI keyboard, built for the program's RtMidi to find first: its one input plays
        what play_keys writes into its FIFO."""
        folder = self.root / 'keys'
        folder.mkdir()
        subprocess.run(['gcc', '-shared', '-fPIC', '-O2', '-o', str(folder / 'librtmidi.so.6'),
                        str(pathlib.Path(__file__).with_name('evening_keys.c')), '-lpthread'], check=True)
        self.keys = folder / 'keys.fifo'
        os.mkfifo(self.keys)

    def play_keys(self, *messages):
        """MIDI messages of three bytes each played on the keyboard, as they are given."""
        fd = os.open(self.keys, os.O_WRONLY | os.O_NONBLOCK)
        try:
            os.write(fd, b''.join(bytes(m) for m in messages))
        finally:
            os.close(fd)

    # --- the program ------------------------------------------------------------------------
    def start_program(self, *args):
        env = dict(self.env, QT_QPA_PLATFORM='xcb', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1',
                   QT_ACCESSIBILITY='1', NO_AT_BRIDGE='0', EVENING_KEYS=str(self.keys),
                   LD_LIBRARY_PATH=str(self.keys.parent))
        if os.geteuid() == 0:
            env['QTWEBENGINE_DISABLE_SANDBOX'] = '1'
        self.app_log = self.root / 'program.log'
        log = open(self.app_log, 'ab')
        self.app = subprocess.Popen([str(self.program), *args], env=env, stdout=log, stderr=log,
                                    start_new_session=True, cwd=self.home)
        return self.app

    def run_second_start(self, *args, timeout=20):
        """A second start of the program, as a file manager starts it with a file; it hands its
        command line over to the running one and ends."""
        env = dict(self.env, QT_QPA_PLATFORM='xcb')
        with open(self.root / 'second-start.log', 'ab') as log:
            return subprocess.run([str(self.program), *args], env=env, stdout=log, stderr=log,
                                  timeout=timeout, cwd=self.home).returncode

    def program_running(self):
        return self.app is not None and self.app.poll() is None

    def quit_program(self, kill=False, timeout=20):
        if self.app is None:
            return None
        if self.app.poll() is None:
            if kill:
                os.killpg(self.app.pid, signal.SIGKILL)
            try:
                self.app.wait(timeout)
            except subprocess.TimeoutExpired:
                os.killpg(self.app.pid, signal.SIGKILL)
                self.app.wait()
                raise StepFailed(f'the program did not end within {timeout} s')
        code, self.app = self.app.returncode, None
        return code

    # --- seeing ---------------------------------------------------------------------------
    def screenshot(self, path=None):
        out = subprocess.run(['import', '-window', 'root', 'png:-'], env=self.env,
                             capture_output=True, check=True).stdout
        from io import BytesIO
        image = Image.open(BytesIO(out)).convert('RGB')
        if path:
            image.save(path)
        return image

    def grab(self, tries=20):
        """The screen and the moment it was taken, held within 60 ms: a grab the loaded machine
        drew out is taken again."""
        from PIL import ImageGrab
        for _ in range(tries):
            t0 = time.monotonic()
            image = ImageGrab.grab(xdisplay=self.display)
            t1 = time.monotonic()
            if t1 - t0 < 0.06:
                return image.convert('RGB'), (t0 + t1) / 2
        raise StepFailed(f'no screenshot taken within 60 ms in {tries} tries')

    def x(self, *argv, check=True):
        return subprocess.run(['xdotool', *argv], env=self.env, capture_output=True, text=True,
                              check=check).stdout

    def shown_windows(self):
        """The windows shown at the top of the display: the window manager's frames and the
        windows that pass it by."""
        return set(self.x('search', '--onlyvisible', '--maxdepth', '1', '--class', '', check=False).split())

    def is_popup(self, window):
        """Whether a window is a menu or a drop-down list: one the window manager passes by
        (override-redirect), and no tooltip, which does the same."""
        def told(*argv):
            return subprocess.run(argv, env=self.env, capture_output=True, text=True).stdout
        return ('Override Redirect State: yes' in told('xwininfo', '-id', window)
                and 'TOOLTIP' not in told('xprop', '-id', window, '_NET_WM_WINDOW_TYPE'))

    # --- doing ----------------------------------------------------------------------------
    def key(self, *keys):
        self.x('key', '--clearmodifiers', '--delay', '60', *keys)

    def type(self, text):
        self.x('type', '--delay', '40', text)

    def pointer(self):
        v = dict(kv.split(':') for kv in self.x('getmouselocation').split()[:2])
        return int(v['x']), int(v['y'])

    def click(self, x, y, button=1, double=False):
        # No --sync: it waits for a motion that never comes when the pointer is there already.
        x, y = int(x), int(y)
        self.x('mousemove', str(x), str(y))
        wait_for(f'the pointer at {x},{y}', lambda: self.pointer() == (x, y), timeout=5, interval=0.02)
        self.x('click', *(['--repeat', '2', '--delay', '120'] if double else []), str(button))


class Accessible:
    """The program's accessibility tree, read over AT-SPI; a control is clicked where it is
    drawn, as a person would click it."""

    def __init__(self, stage):
        os.environ['DBUS_SESSION_BUS_ADDRESS'] = stage.env['DBUS_SESSION_BUS_ADDRESS']
        os.environ['DISPLAY'] = stage.env['DISPLAY']
        import pyatspi  # binds to the bus of the environment above
        self.pyatspi = pyatspi
        self.stage = stage

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app and app.get_process_id() == self.stage.app.pid:
                    return app
            except Exception:
                continue
        return None

    def find_all(self, name=None, role=None, contains=None, showing=True, limit=2000, within=None):
        """Showing nodes of the program (or of the node within) by name, role or part of a name."""
        app = within if within is not None else self.application()
        found = []
        if app is None:
            return found
        states = self.pyatspi.STATE_SHOWING

        def walk(node, depth):
            if node is None or depth > 40 or len(found) >= limit:
                return
            try:
                # What is not showing hides its children too: the walk does not go down there.
                if showing and depth > 0 and not node.getState().contains(states):
                    return
                n, r = node.name or '', node.getRoleName()
                if ((name is None or n == name) and (role is None or r == role)
                        and (contains is None or contains in n)):
                    found.append(node)
                for i in range(node.childCount):
                    walk(node.getChildAtIndex(i), depth + 1)
            except Exception:
                return
        walk(app, 0)
        return found

    def find(self, what, timeout=15, **kw):
        return wait_for(what, lambda: (self.find_all(**kw) or [None])[0], timeout=timeout)

    def extents(self, node):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def extents_box(self, node):
        x, y, w, h = self.extents(node)
        return x, y, x + w, y + h

    def click(self, node, button=1, double=False):
        self.scroll_into_view(node)
        x, y, w, h = self.extents(node)
        self.stage.click(x + w // 2, y + h // 2, button=button, double=double)

    def scroll_into_view(self, node):
        """A row of a list or table scrolled out of its view is wheeled back into it first,
        as a person scrolls to what they want to click."""
        try:
            view = node.parent
            if view is None or view.getRoleName() not in ('list', 'table', 'tree', 'tree table'):
                return
            top, bottom = self.extents_box(view)[1], self.extents_box(view)[3]
        except Exception:
            return
        vx, vy, vw, vh = self.extents(view)
        for _ in range(60):
            x, y, w, h = self.extents(node)
            middle = y + h // 2
            if top < middle < bottom:
                return
            self.stage.click(vx + vw // 2, vy + vh // 2, button=4 if middle <= top else 5)
            wait_for(f'{node.name!r} moved by the wheel', lambda: self.extents(node)[1] != y, timeout=3, interval=0.02)
        raise StepFailed(f'{node.name!r} did not scroll into its view')

    def text(self, node):
        try:
            t = node.queryText()
            return t.getText(0, t.characterCount)
        except Exception:
            return node.name or ''
