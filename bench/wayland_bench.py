#!/usr/bin/env python3
"""Times desktop shots on Wayland, run inside scripts/with-wayland-stack.sh: the
running program answering `kapto desktop` (command to a complete PNG in its shot
folder), `kapto desktop --output` (the whole process), the same through the desktop
portal, and grim writing the same screen, interleaved round by round. Then the
overlay: the running program answering `kapto region` until sway maps the overlay's
window, beside `flameshot gui` (through the portal) until sway maps its window;
Escape closes each. Last, the editor: the running program restarted with the editor on,
a drag on its overlay by a virtual pointer, and the button's release until sway maps
the editor's window (a window is mapped with its first frame).

usage: wayland_bench.py KAPTO SHOT-CONFIG-TOOL RUNS WL-POINTER
"""
import os
import shutil
import statistics
import subprocess
import signal
import sys
import tempfile
import time

kapto, config_tool, runs, wl_pointer = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
work = tempfile.mkdtemp(prefix='kapto-wlbench.')
shots = os.path.join(work, 'shots') + '/'
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, 'config'),
           HOME=os.path.join(work, 'home'))
os.makedirs(env['HOME'])
env.pop('QT_QPA_PLATFORM', None)
config_file = os.path.join(env['XDG_CONFIG_HOME'], 'Kapto', 'config.dat')
subprocess.run([config_tool, config_file, shots], env=env, check=True)


def complete_pngs():
    done = set()
    for name in os.listdir(shots):
        try:
            with open(shots + name, 'rb') as f:
                f.seek(-12, os.SEEK_END)
                if f.read()[4:8] == b'IEND':
                    done.add(name)
        except OSError:
            pass
    return done


def resident_shot():
    before = complete_pngs()
    start = time.perf_counter()
    subprocess.run([kapto, 'desktop'], env=env, check=True)
    while True:
        new = complete_pngs() - before
        if new:
            return time.perf_counter() - start, os.path.getsize(shots + new.pop())
        if time.perf_counter() - start > 60:
            raise SystemExit('no shot from the running program')
        time.sleep(0.002)


def timed(cmd, out, extra_env=None):
    start = time.perf_counter()
    subprocess.run(cmd, env=dict(env, **(extra_env or {})), check=True)
    return time.perf_counter() - start, os.path.getsize(out)


out = os.path.join(work, 'out.png')
ways = {
    'kapto desktop (running program, command to complete PNG)': resident_shot,
    'kapto desktop --output (whole process)': lambda: timed([kapto, 'desktop', '--output', out], out),
    'kapto desktop --output through the portal': lambda: timed(
        [kapto, 'desktop', '--output', out], out, {'KAPTO_WAYLAND_CAPTURE': 'portal'}),
    'grim': lambda: timed(['grim', out], out),
}
# A keyboard for the whole run: the headless seat has none, and a client makes its own
# only when the seat's first one appears (Escape closes each overlay).
keyboard = subprocess.Popen(['wtype', '-s', '3600000', '-k', 'Shift_L'], env=env)
resident = subprocess.Popen([kapto], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for way in ways.values():  # warm-up: the program started, the portal activated
        way()
    times = {name: [] for name in ways}
    sizes = {}
    for _ in range(runs):
        for name, way in ways.items():
            seconds, size = way()
            times[name].append(seconds)
            sizes[name] = size
    grim = statistics.median(times['grim'])
    for name in ways:
        median = statistics.median(times[name])
        print(f'{name:60s} median {median * 1000:8.1f} ms  ({median / grim:4.2f} x grim)  '
              f'file {sizes[name] / 1e6:6.2f} MB')

    def window_shown(cmd, title):
        """Seconds from starting cmd to sway mapping a window whose title holds title."""
        events = subprocess.Popen(['swaymsg', '-t', 'subscribe', '-m', '["window"]'],
                                  stdout=subprocess.PIPE, text=True)
        time.sleep(0.05)  # subscribed
        start = time.perf_counter()
        started = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            for line in events.stdout:
                # Mapped ("new"), or named just after.
                if ('"change": "new"' in line or '"change": "title"' in line) and title in line:
                    return time.perf_counter() - start
            raise SystemExit(f'no window from {cmd}')
        finally:
            events.kill()
            events.wait()
            time.sleep(0.2)
            subprocess.run(['wtype', '-k', 'Escape'], env=env)
            try:
                started.wait(timeout=10)
            except subprocess.TimeoutExpired:
                started.kill()
            time.sleep(0.3)

    overlays = {'kapto region (running program, command to overlay shown)':
                lambda: window_shown([kapto, 'region'], 'Kapto Screen Capture')}
    if shutil.which('flameshot'):
        overlays['flameshot gui (portal, command to window shown)'] = \
            lambda: window_shown(['flameshot', 'gui'], 'flameshot')
    else:
        print('flameshot is not installed: no comparison')
    for way in overlays.values():
        way()
    overlay_times = {name: [] for name in overlays}
    for _ in range(runs):
        for name, way in overlays.items():
            overlay_times[name].append(way())
    for name in overlays:
        print(f'{name:60s} median {statistics.median(overlay_times[name]) * 1000:8.1f} ms')

    subprocess.run([kapto, 'quit'], env=env)
    resident.wait(timeout=30)
    subprocess.run([config_tool, config_file, shots, '--editor'], env=env, check=True)
    resident = subprocess.Popen([kapto], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
    pointer = subprocess.Popen([wl_pointer], env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)

    def act(actions):
        pointer.stdin.write(actions + '\n')
        pointer.stdin.flush()
        if pointer.stdout.readline().strip() != 'ok':
            raise SystemExit(f'wl-pointer failed: {actions}')

    def wait_for_window(events, title):
        for line in events.stdout:
            if ('"change": "new"' in line or '"change": "title"' in line) and title in line:
                return
        raise SystemExit(f'no window {title}')

    def lost(*_):
        raise SystemExit('no editor within a minute')
    signal.signal(signal.SIGALRM, lost)

    def editor_shown():
        """Seconds from the overlay's button release to sway mapping the editor."""
        events = subprocess.Popen(['swaymsg', '-t', 'subscribe', '-m', '["window"]'],
                                  stdout=subprocess.PIPE, text=True)
        signal.alarm(60)  # a lost window ends the run (lost)
        try:
            time.sleep(0.05)  # subscribed
            subprocess.run([kapto, 'region'], env=env, check=True)
            wait_for_window(events, 'Kapto Screen Capture')
            time.sleep(0.3)  # placed by sway: its input arrives
            act('move 200 200 down left glide 1400 900 4')
            start = time.perf_counter()
            act('up left')
            wait_for_window(events, 'Kapto - Annotation Editor')
            return time.perf_counter() - start
        finally:
            signal.alarm(0)
            events.kill()
            events.wait()
            subprocess.run(['swaymsg', '[title="^Kapto - Annotation Editor$"] kill'],
                           stdout=subprocess.DEVNULL)
            while 'Kapto - Annotation Editor' in subprocess.run(
                    ['swaymsg', '-t', 'get_tree'], stdout=subprocess.PIPE, text=True).stdout:
                time.sleep(0.05)

    try:
        act('extent 3840 2160 move 100 100')
        editor_shown()  # warm-up
        editor_times = [editor_shown() for _ in range(runs)]
        print(f'{"kapto region: overlay release to editor shown":60s} median '
              f'{statistics.median(editor_times) * 1000:8.1f} ms  '
              f'(min {min(editor_times) * 1000:.1f}, max {max(editor_times) * 1000:.1f})')
    finally:
        pointer.stdin.close()
        pointer.wait(timeout=10)
finally:
    subprocess.run([kapto, 'quit'], env=env)
    resident.wait(timeout=30)
    keyboard.kill()
    keyboard.wait()
